// central-sim: the simulated central management server as a program, for the
// demo and for trying the client by hand. Runs until SIGINT or SIGTERM.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <pthread.h>

#include "central_sim/Config.h"
#include "central_sim/Server.h"
#include "central_sim/Sessions.h"

namespace {

using CentralSim::ServerOptionsStruct;

struct CommandLineStruct {
    ServerOptionsStruct options;
    std::string configFile;
    std::string userName = "admin";
    std::string passwordFile;
    std::vector<std::string> permissions = {"10"};
    bool help = false;
};

bool ParseInt(const std::string& text, long low, long high, long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

template <class T>
std::function<bool(const std::string&)> IntSetter(T& target, long low, long high) {
    return [&target, low, high](const std::string& text) {
        long value = 0;
        if (!ParseInt(text, low, high, value)) {
            return false;
        }
        target = static_cast<T>(value);
        return true;
    };
}

std::function<bool(const std::string&)> TextSetter(std::string& target) {
    return [&target](const std::string& text) {
        target = text;
        return !text.empty();
    };
}

struct OptionStruct {
    std::string name;   // without the leading "--"
    std::string value;  // the value's name in the help, empty for a flag
    std::string help;
    std::function<bool(const std::string&)> apply;
};

std::vector<OptionStruct> Options(CommandLineStruct& cl) {
    auto& o = cl.options;
    auto& g = o.generator;
    std::vector<OptionStruct> options = {
        {"help", "", "print this help and exit", [&cl](const std::string&) { return cl.help = true; }},
        {"port", "N", "port of the central listener on 127.0.0.1 (default 0: any free port)", IntSetter(o.port, 0, 65535)},
        {"cert", "FILE", "PEM certificate: serve TLS only (needs --key)", TextSetter(o.certFile)},
        {"key", "FILE", "PEM private key of the certificate", TextSetter(o.keyFile)},
        {"config", "FILE", "JSON configuration (users, limits, generator sizes); options given on the command line win",
         TextSetter(cl.configFile)},
        {"fixture", "FILE", "load the inventory from a JSON fixture instead of generating it", TextSetter(o.fixtureFile)},
        {"seed", "N", "seed of the generated inventory (default 1): the same seed gives the same data",
         IntSetter(g.seed, 0, 0xFFFFFFFFL)},
        {"areas", "DEPTH/FANOUT", "shape of each site's area tree, e.g. 3/4 (default 2/3)",
         [&g](const std::string& text) {
             const auto slash = text.find('/');
             long depth = 0;
             long fanOut = 0;
             if (slash == std::string::npos || !ParseInt(text.substr(0, slash), 1, 12, depth) ||
                 !ParseInt(text.substr(slash + 1), 0, 10000, fanOut)) {
                 return false;
             }
             g.areaDepth = static_cast<int>(depth);
             g.areaFanOut = static_cast<int>(fanOut);
             return true;
         }},
        {"keep-answers", "", "serve each answer again to the same request while the inventory does not change",
         [&o](const std::string&) { return o.keepAnswers = true; }},
        {"io-threads", "N", "I/O threads serving all listeners (default 2)", IntSetter(o.ioThreads, 1, 64)},
        {"max-body-bytes", "N", "largest request body; larger ones get HTTP 413 (default 8 MiB)",
         IntSetter(o.maxBodyBytes, 1, 1L << 32)},
        {"user", "NAME", "the user that may log in (default admin)", TextSetter(cl.userName)},
        {"password-file", "FILE",
         "file whose first line is the user's password; without it a random password is made and printed once",
         TextSetter(cl.passwordFile)},
        {"permissions", "LIST", "the user's permission items, comma-separated (default 10)",
         [&cl](const std::string& text) {
             cl.permissions.clear();
             std::size_t start = 0;
             while (start <= text.size()) {
                 const auto comma = std::min(text.find(',', start), text.size());
                 if (comma > start) {
                     cl.permissions.push_back(text.substr(start, comma - start));
                 }
                 start = comma + 1;
             }
             return true;
         }},
    };
    for (const CentralSim::GeneratorSettingStruct& setting : CentralSim::GeneratorSettings()) {
        options.push_back({setting.option, "N", setting.help, IntSetter(g.*setting.field, 0, 1000000)});
    }
    return options;
}

void PrintHelp(const std::vector<OptionStruct>& options) {
    std::cout << "Usage: central-sim [options]\n\n"
                 "A simulated central management server on 127.0.0.1: the central site's listener and one\n"
                 "listener per remote site, each with its own generated (or loaded) inventory, users and\n"
                 "session tokens. Prints the listening addresses and runs until SIGINT or SIGTERM.\n\n"
                 "Options:\n";
    for (const OptionStruct& option : options) {
        std::string left = "  --" + option.name + (option.value.empty() ? "" : " " + option.value);
        left.resize(std::max<std::size_t>(left.size() + 2, 32), ' ');
        std::cout << left << option.help << "\n";
    }
}

// Parses argv into `cl`, the configuration file first so that the command
// line overrides it. False with a message on any bad option.
bool ParseCommandLine(int argc, char** argv, CommandLineStruct& cl, std::string& error) {
    std::vector<std::pair<const OptionStruct*, std::string>> given;
    const std::vector<OptionStruct> options = Options(cl);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument " + arg;
            return false;
        }
        arg.erase(0, 2);
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        const OptionStruct* option = nullptr;
        for (const OptionStruct& candidate : options) {
            if (candidate.name == arg) {
                option = &candidate;
            }
        }
        if (!option) {
            error = "unknown option --" + arg;
            return false;
        }
        if (!option->value.empty() && !hasValue) {
            if (i + 1 >= argc) {
                error = "--" + arg + " needs " + option->value;
                return false;
            }
            value = argv[++i];
        }
        given.emplace_back(option, value);
    }
    for (const auto& [option, value] : given) {
        if (option->name == "config" && !option->apply(value)) {
            error = "bad value for --config";
            return false;
        }
    }
    if (!cl.configFile.empty() && !CentralSim::LoadServerConfig(cl.configFile, cl.options, &error)) {
        return false;
    }
    for (const auto& [option, value] : given) {
        if (option->name != "config" && !option->apply(value)) {
            error = "bad value for --" + option->name + ": " + value;
            return false;
        }
    }
    if (cl.help) {
        PrintHelp(options);
    }
    return true;
}

// The login account: from --password-file, else the configuration's users,
// else a random password shown once on the console of whoever started us.
bool SetUpUsers(CommandLineStruct& cl, std::string& error) {
    if (cl.passwordFile.empty() && !cl.options.users.empty()) {
        return true;
    }
    CentralSim::UserStruct user;
    user.name = cl.userName;
    user.permissionItems = cl.permissions;
    if (!cl.passwordFile.empty()) {
        if (!CentralSim::ReadSecretFile(cl.passwordFile, user.password, &error)) {
            return false;
        }
    } else {
        unsigned char bytes[12];
        if (!CentralSim::RandomBytes(bytes, sizeof bytes)) {
            error = "no randomness for a password";
            return false;
        }
        user.password = CentralSim::HexText(bytes, sizeof bytes);
        std::cout << "central-sim user " << user.name << " password " << user.password << std::endl;
    }
    cl.options.users.push_back(std::move(user));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineStruct cl;
    std::string error;
    if (!ParseCommandLine(argc, argv, cl, error)) {
        std::cerr << "central-sim: " << error << "\n(see --help)\n";
        return 2;
    }
    if (cl.help) {
        return 0;
    }
    if (!SetUpUsers(cl, error)) {
        std::cerr << "central-sim: " << error << "\n";
        return 2;
    }

    // Block the stop signals before any thread starts, so that every thread
    // inherits the mask and only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CentralSim::CServer server(cl.options);
    if (!server.Start(&error)) {
        std::cerr << "central-sim: " << error << "\n";
        return 1;
    }
    for (const CentralSim::SiteAddressStruct& site : server.Sites()) {
        if (site.siteId == 0) {
            std::cout << "central-sim listening on " << site.address << ":" << site.port << "\n";
        } else {
            std::cout << "central-sim site " << site.siteId << " listening on " << site.address << ":" << site.port << "\n";
        }
    }
    std::cout << std::flush;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    std::cout << "central-sim stopped" << std::endl;
    return 0;
}
