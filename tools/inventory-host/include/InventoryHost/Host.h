#pragma once
// The host's whole run, as the program's main calls it:
//   options -> configuration -> (embedded server) -> dlopen libInventory and
//   the view -> Init -> Start -> login -> UpdateFrame(0) -> wait for the
//   initial download -> summary -> StopWorking(0) -> UnInit.
//
// The lifecycle goes to `out` line by line, failures to `err` as one line
// "inventory-host: <what failed>". Once Init has run, every way out passes
// through StopWorking(0) and UnInit, as the framework's would.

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
