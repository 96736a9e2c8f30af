#pragma once
// CHostLog: where the library's log lines go during a run of the host.
//
// The library writes its start-up, download and stop progress at error
// level, so a terminal that showed them would look like a failing run. By
// default the host therefore sends every logger, from INFO up, to one file
// in the client's data folder, made new at each run, and keeps the terminal
// for its own steps, the summary and real failures. Verbose runs also copy
// the library's lines from WARN up to stderr.
//
// A log configuration of the user's (--log-config, "LogConfigFile") is left
// in force instead; the business library applies it at its start.

#include <string>

namespace InventoryHost {

class CHostLog {
public:
    static constexpr const char* kFileName = "inventory-host.log";

    // Points the framework logger at <dataFolder>/inventory-host.log (the
    // folder is made when missing). False with a reason; the default
    // console logging then stays in force.
    bool Open(const std::string& dataFolder, bool verbose, std::string& error);

    // The log file, or "" when the host did not choose one.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The log4cxx properties that send every logger from INFO up to `logFile`
// (truncated first) and, with `verbose`, from WARN up to stderr as well.
std::string HostLogProperties(const std::string& logFile, bool verbose);

}  // namespace InventoryHost
