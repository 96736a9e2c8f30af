#pragma once
// The host's whole run, as the program's main calls it:
//   options -> configuration -> (embedded server) -> the log -> dlopen
//   libInventory and the view -> InitKeystone -> login -> Init (the initial
//   download starts) -> Start -> wait for the download -> summary ->
//   StopWorking(0) -> UnInit.
//
// The steps go to `out` line by line, failures to `err` as one line
// "inventory-host: <what failed> (log: <file>)". Once Init has run, every
// way out passes through StopWorking(0) and UnInit, as the framework's would.
// The exit status is kFailed when the download's outcome is a failure, also
// after the summary was printed.

#include <ostream>

namespace InventoryHost {

namespace ExitCode {
constexpr int kOk = 0;
constexpr int kFailed = 1;       // unreachable server, refused login, failed library or download
constexpr int kUsage = 2;        // bad options or configuration
constexpr int kInterrupted = 130;
}  // namespace ExitCode

struct HostConsoleStruct {
    std::ostream& out;
    std::ostream& err;
    bool interactive = false;  // stdout is a terminal: show the progress line
};

int RunHost(int argc, const char* const* argv, const HostConsoleStruct& console);

}  // namespace InventoryHost
