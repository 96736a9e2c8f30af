/*
 * Parses the host's command line and prints its help from a single table, so an option is accepted
 * exactly when it is documented. Each table entry joins the printed description with a function
 * that checks a value and stores it in the options. The fixed entries come first, followed by one
 * for each setting the embedded server's generator offers, and the table is built once on first
 * use. Parsing looks each argument up by name and stops at the first error; help walks the same
 * table twice, once for each group of options.
 */
#include "InventoryHost/HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "central_sim/Config.h"

namespace InventoryHost {
namespace {

using ApplyFunction = std::function<bool(HostOptionsStruct&, const std::string&)>;

// One row of the table: info is what the help shows and what the parser goes by to decide whether
// a value is expected, apply stores the value and returns false to refuse it.
struct OptionDefinitionStruct {
    HostOptionStruct info;
    ApplyFunction apply;
};

// Reads a whole decimal number within low and high, both included. On failure value is left
// untouched, so "12x", "" and a number out of range change nothing.
bool ParseUnsigned(const std::string& text, unsigned long low, unsigned long high, unsigned long& value) {
    // strtoul accepts a minus sign and wraps the result, so "-1" would turn into the largest
    // unsigned long.
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 10);
    // errno catches a number too large for unsigned long, which strtoul otherwise reports as the
    // maximum; the check of end refuses trailing characters such as the "s" in "30s".
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// Makes the apply function for a text option. An empty value is refused, which is how "--user="
// ends as an error.
ApplyFunction Text(std::string HostOptionsStruct::*field) {
    return [field](HostOptionsStruct& options, const std::string& text) {
        options.*field = text;
        return !text.empty();
    };
}

ApplyFunction Flag(bool HostOptionsStruct::*field) {
    // The assignment's own value, true, is the return value, so a flag is never refused; the text
    // is ignored because the parser lets no value through to a flag.
    return [field](HostOptionsStruct& options, const std::string&) { return options.*field = true; };
}

// Makes the apply function for one of the generator's int settings. The limit of 1000000 keeps the
// cast to int from overflowing.
ApplyFunction GeneratorSize(int CentralSim::GeneratorOptionsStruct::*field) {
    return [field](HostOptionsStruct& options, const std::string& text) {
        unsigned long value = 0;
        if (!ParseUnsigned(text, 0, 1000000, value)) {
            return false;
        }
        options.generator.*field = static_cast<int>(value);
        // Records that a generator option was given at all, which the value can't show when it
        // equals the default.
        options.generatorGiven = true;
        return true;
    };
}

// Builds the table in the order the help prints it. An empty second text marks an option without a
// value, and a trailing true marks one for the embedded server only.
std::vector<OptionDefinitionStruct> BuildDefinitions() {
    std::vector<OptionDefinitionStruct> definitions = {
        {{"help", "", "print this help and exit"}, Flag(&HostOptionsStruct::help)},
        {{"config", "FILE",
          "the library's JSON configuration (docs/configuration.md); the options below override its keys"},
         Text(&HostOptionsStruct::configFile)},
        {{"server", "URL",
          "the central server, scheme://host[:port], e.g. https://cms.example.org:8443; without it (and "
          "without \"Server\" in --config) an embedded central-sim is started"},
         Text(&HostOptionsStruct::serverUrl)},
        {{"user", "NAME", "the user to log in as (default: \"UserName\" of --config, else admin)"},
         Text(&HostOptionsStruct::userName)},
        {{"password-file", "FILE", "file whose first line is the password (keep it mode 0600)"},
         Text(&HostOptionsStruct::passwordFile)},
        {{"ca-file", "FILE", "PEM bundle of the certificate authorities to trust instead of the system's"},
         Text(&HostOptionsStruct::caFile)},
        {{"insecure-skip-tls-verify", "",
          "do not check the server's certificate or host name (test servers only; warns at every run)"},
         Flag(&HostOptionsStruct::insecureSkipTlsVerify)},
        {{"log-config", "FILE",
          "log4cxx properties file for the library's loggers (default: every line to inventory-host.log in the "
          "data folder)"},
         Text(&HostOptionsStruct::logConfigFile)},
        {{"verbose", "", "also show the library's log lines from WARN up on stderr (not with --log-config)"},
         Flag(&HostOptionsStruct::verbose)},
        {{"data-dir", "DIR", "the client's data folder, where the local databases live"},
         Text(&HostOptionsStruct::dataDir)},
        {{"timeout-ms", "N", "default time-out of each request in milliseconds (default 30000)"},
         [](HostOptionsStruct& options, const std::string& text) {
             unsigned long value = 0;
             // The upper limit is one day, 86400000 ms, which fits a 32-bit unsigned int; 0 is
             // refused.
             if (!ParseUnsigned(text, 1, 24ul * 60 * 60 * 1000, value)) {
                 return false;
             }
             options.timeoutMs = static_cast<unsigned int>(value);
             return true;
         }},
        {{"download-timeout-ms", "N", "longest wait for the initial download in milliseconds (default 120000)"},
         [](HostOptionsStruct& options, const std::string& text) {
             unsigned long value = 0;
             if (!ParseUnsigned(text, 1, 24ul * 60 * 60 * 1000, value)) {
                 return false;
             }
             options.downloadTimeoutMs = static_cast<unsigned int>(value);
             return true;
         }},
        {{"library", "PATH", "the libInventory.so to load (default: ../lib/libInventory.so beside this program)"},
         Text(&HostOptionsStruct::libraryPath)},
        {{"seed", "N", "seed of the embedded server's generated inventory: the same seed gives the same data",
          true},
         [](HostOptionsStruct& options, const std::string& text) {
             unsigned long value = 0;
             // The range is exactly that of a 32-bit unsigned number, so the cast below loses
             // nothing.
             if (!ParseUnsigned(text, 0, 0xFFFFFFFFul, value)) {
                 return false;
             }
             options.generator.seed = static_cast<std::uint32_t>(value);
             options.generatorGiven = true;
             return true;
         }},
    };
    // The generator's settings bring their own option names and help. The default shown is read
    // through the same member pointer that the option later writes through, so text and field
    // can't drift apart.
    const CentralSim::GeneratorOptionsStruct defaults = HostOptionsStruct::DefaultGenerator();
    for (const CentralSim::GeneratorSettingStruct& setting : CentralSim::GeneratorSettings()) {
        std::string help = std::string(setting.help) + " (default " + std::to_string(defaults.*setting.field) + ")";
        definitions.push_back({{setting.option, "N", std::move(help), true}, GeneratorSize(setting.field)});
    }
    return definitions;
}

// The vector is built on the first call and never changed afterwards, so pointers into it stay
// valid until the program ends.
const std::vector<OptionDefinitionStruct>& Definitions() {
    static const std::vector<OptionDefinitionStruct> definitions = BuildDefinitions();
    return definitions;
}

// Names must match in full, without the leading dashes; an abbreviation such as "verb" finds
// nothing and gives null.
const OptionDefinitionStruct* FindDefinition(const std::string& name) {
    const auto& definitions = Definitions();
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [&name](const OptionDefinitionStruct& d) { return d.info.name == name; });
    return found == definitions.end() ? nullptr : &*found;
}

// Column where the help text starts, and the longest line the wrapping aims for, both in
// characters.
constexpr std::size_t kHelpIndent = 30;
constexpr std::size_t kHelpWidth = 100;

// The option's name in a left column, its help wrapped at word ends beside it.
void PrintOption(std::ostream& out, const HostOptionStruct& option) {
    std::string left = "  --" + option.name + (option.value.empty() ? "" : " " + option.value);
    // At least two spaces must separate name and help. "  --insecure-skip-tls-verify" has 28
    // characters and just fits the 30; a longer one gets a line to itself, and the help starts on
    // the next.
    if (left.size() + 2 > kHelpIndent) {
        out << left << "\n";
        left.clear();
    }
    // Pads the name to the help column, or makes a blank column when the name was printed above.
    left.resize(kHelpIndent, ' ');
    std::string line = left;
    std::size_t start = 0;
    const std::string& help = option.help;
    while (start < help.size()) {
        std::size_t end = help.find(' ', start);
        if (end == std::string::npos) {
            end = help.size();
        }
        const std::string word = help.substr(start, end - start);
        // The first test is true once the line holds a word, so a word too long for the column is
        // printed as it is instead of leaving an empty line before it. The 1 is the joining space:
        // after 95 characters a word of 4 still fits, one of 5 wraps.
        if (line.size() > kHelpIndent && line.size() + 1 + word.size() > kHelpWidth) {
            out << line << "\n";
            line = std::string(kHelpIndent, ' ');
        }
        line += (line.size() > kHelpIndent ? " " : "") + word;
        // Steps over the space. After the last word start is one past the size, which ends the
        // loop.
        start = end + 1;
    }
    out << line << "\n";
}

}  // namespace

// The inventory served when no generator option is given. The help prints these numbers and the
// area count derived from them, so a change here shows up there too.
CentralSim::GeneratorOptionsStruct HostOptionsStruct::DefaultGenerator() {
    CentralSim::GeneratorOptionsStruct generator;
    generator.seed = 1;
    generator.remoteSites = 2;
    generator.rootAreas = 1;
    generator.areaDepth = 4;
    generator.areaFanOut = 10;
    generator.camerasPerArea = 5;
    generator.emapsPerArea = 1;
    generator.icons = 4;
    generator.recordSettings = 20;
    generator.deployControlGroups = 3;
    return generator;
}

// Counts the areas of the default inventory: each root is a tree of areaDepth levels in which
// every area above the last level has areaFanOut children.
int HostOptionsStruct::DefaultAreaCount() {
    const CentralSim::GeneratorOptionsStruct generator = DefaultGenerator();
    int perRoot = 0;
    int level = 1;
    // With depth 4 and fan-out 10 the levels add 1, 10, 100 and 1000, so perRoot becomes 1111.
    for (int depth = 0; depth < generator.areaDepth; ++depth) {
        perRoot += level;
        level *= generator.areaFanOut;
    }
    // The central site is counted beside the remote ones: 1111 * 1 * (2 + 1) = 3333 areas.
    return perRoot * generator.rootAreas * (generator.remoteSites + 1);
}

// Gives out copies of the descriptions alone, leaving the apply functions private to this code.
std::vector<HostOptionStruct> HostOptionTable() {
    std::vector<HostOptionStruct> table;
    for (const OptionDefinitionStruct& definition : Definitions()) {
        table.push_back(definition.info);
    }
    return table;
}

// Applies the arguments from left to right, so a repeated option keeps its last value. On an error
// the options already applied stay in place, and error says what was wrong.
bool ParseHostCommandLine(int argc, const char* const* argv, HostOptionsStruct& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // rfind with position 0 is a prefix test. Plain words, single-dash forms such as "-v" and
        // a bare "--" are all refused here.
        if (name.rfind("--", 0) != 0 || name.size() == 2) {
            error = "unexpected argument \"" + name + "\"";
            return false;
        }
        name.erase(0, 2);
        std::string value;
        bool hasValue = false;
        // Only the first equals sign splits, so "--data-dir=/a=b" gives the value "/a=b".
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            // Kept apart from the value itself, because "--user=" has an empty value whereas
            // "--user" takes the next argument.
            hasValue = true;
        }
        const OptionDefinitionStruct* definition = FindDefinition(name);
        if (definition == nullptr) {
            error = "unknown option --" + name;
            return false;
        }
        // A flag refuses even an empty value: "--verbose=" is an error as much as "--verbose=1".
        if (definition->info.value.empty()) {
            if (hasValue) {
                error = "--" + name + " takes no value";
                return false;
            }
        } else if (!hasValue) {
            if (i + 1 >= argc) {
                error = "--" + name + " needs " + definition->info.value;
                return false;
            }
            // The next argument is consumed whatever it looks like, and the increment keeps the
            // loop from reading it again as an option.
            value = argv[++i];
        }
        if (!definition->apply(options, value)) {
            // The value is not echoed: it may be a path or text the user
            // would rather not see repeated, and the option names the field.
            error = "bad value for --" + name + " (expects " +
                    (definition->info.value.empty() ? std::string("no value") : definition->info.value) + ")";
            return false;
        }
    }
    return true;
}

void PrintHostHelp(std::ostream& out) {
    const CentralSim::GeneratorOptionsStruct defaults = HostOptionsStruct::DefaultGenerator();
    // Worked out from the defaults, so the counts in the examples below follow them: 3 sites and
    // 3333 areas.
    const std::string areas = std::to_string(HostOptionsStruct::DefaultAreaCount());
    out << "Usage: inventory-host [options]\n"
           "\n"
           "Runs libInventory.so the way the client framework does: initialises the business library\n"
           "with the configuration text and logs in through it, then loads the plug-in, calls Init (which\n"
           "starts the initial download) and Start, waits for the download, prints what the model holds,\n"
           "then StopWorking(0) and UnInit. UpdateFrame is what the framework calls after a later login or\n"
           "a site switch; a run of the host has neither.\n"
           "\n"
           "Without --server it starts an embedded central-sim on 127.0.0.1 that speaks HTTPS with a\n"
           "certificate made for the run, which only this host trusts, serving a generated inventory\n"
           "with a random password, handed to the library through a temporary file of mode 0600.\n"
           "\n"
           "Options:\n";
    // Two passes over one table split the options into the general group and the embedded
    // server's, each in table order.
    for (const OptionDefinitionStruct& definition : Definitions()) {
        if (!definition.info.embeddedOnly) {
            PrintOption(out, definition.info);
        }
    }
    out << "\nEmbedded server only (not with --server):\n";
    for (const OptionDefinitionStruct& definition : Definitions()) {
        if (definition.info.embeddedOnly) {
            PrintOption(out, definition.info);
        }
    }
    out << "\n"
           "Examples:\n"
           "  inventory-host\n"
           "      an embedded server with the default inventory: "
        << defaults.remoteSites + 1 << " sites, " << areas << " areas in all\n"
        << "  inventory-host --sites 0 --area-depth 2 --area-fan-out 3\n"
           "      a small one: one site of 4 areas\n"
           "  inventory-host --area-depth 4 --area-fan-out 10 --cameras-per-area 20 --seed 7\n"
           "      more cameras\n"
           "  inventory-host --server https://cms.example.org:8443 --user operator \\\n"
           "                 --password-file ~/.cms-password --ca-file cms-ca.pem\n"
           "      a real server, trusting its own certificate authority\n"
           "  inventory-host --config client.json --timeout-ms 10000 --log-config log4cxx.properties\n"
           "      the settings of a configuration file, with a shorter request time-out\n"
           "\n"
           "Output: the steps of the run, then the summary, whose last lines read \"kind: count\"\n"
           "(e.g. \"areas: "
        << areas
        << "\" with the default inventory). With the embedded server a count that differs\n"
           "from what the server holds is followed by a note of why, e.g.\n"
           "\"e-maps: N  (server holds M: only the central site's e-maps are downloaded at start)\".\n"
           "A progress line is shown only when stdout is a terminal. The library's own log lines (its\n"
           "start-up and stop progress is logged at ERROR level) go to inventory-host.log in the data\n"
           "folder, whose path the run prints once; --verbose shows them on stderr too.\n"
           "\n"
           "Exit status: 0 on success; 1 when the server cannot be reached, the login is refused, or\n"
           "the library or its download fails (also after the summary was printed); 2 for bad options\n"
           "or configuration.\n";
}

}  // namespace InventoryHost
