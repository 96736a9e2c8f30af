#pragma once
// The host's command line: every option in one table, so that parsing and
// --help cannot drift apart.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "central_sim/Generator.h"

namespace InventoryHost {

struct HostOptionsStruct {
    std::string configFile;              // JSON of docs/configuration.md
    std::string serverUrl;               // scheme://host[:port]
    std::string userName;                // empty: the configuration's, else "admin"
    std::string passwordFile;
    std::string caFile;
    bool insecureSkipTlsVerify = false;
    std::string logConfigFile;
    bool verbose = false;                // the library's lines on stderr too
    std::string dataDir;
    std::optional<unsigned int> timeoutMs;
    unsigned int downloadTimeoutMs = 120000;
    std::string libraryPath;             // empty: beside the program
    // The embedded server's inventory; `generatorGiven` notes whether any of
    // its options appeared, since they mean nothing with another server.
    CentralSim::GeneratorOptionsStruct generator = DefaultGenerator();
    bool generatorGiven = false;
    bool help = false;

    // Small enough to download in a few seconds, large enough to show trees.
    static CentralSim::GeneratorOptionsStruct DefaultGenerator();
    // How many areas the default inventory has, every site's.
    static int DefaultAreaCount();
};

struct HostOptionStruct {
    std::string name;   // without the leading "--"
    std::string value;  // the value's name in the help; empty for a flag
    std::string help;
    bool embeddedOnly = false;  // sizes of the embedded server's inventory
};

// Every option, in the order --help lists them.
std::vector<HostOptionStruct> HostOptionTable();

// Parses argv (without checking files). False with a one-line reason.
bool ParseHostCommandLine(int argc, const char* const* argv, HostOptionsStruct& options, std::string& error);

void PrintHostHelp(std::ostream& out);

}  // namespace InventoryHost
