#pragma once
// What the benchmarks share: the simulated central server in this process
// with one central and two remote sites, the client configured for it and
// logged in.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Keystone/Keystone.h"
#include "Keystone/LoginManager.h"
#include "WrenBase/Error.h"
#include "central_sim/Server.h"

namespace BenchCentral {

inline constexpr const char* kUser = "operator";
inline constexpr const char* kPassword = "bench-central-pw";

// 3 sites x (root areas x (1 + 9 children)) areas; 13 device-backed elements
// per area (10 cameras, 2 doors, 1 alarm input), 26 channels per device.
inline CentralSim::ServerOptionsStruct Options(int remoteRootAreas, int centralRootAreas) {
    CentralSim::ServerOptionsStruct options;
    options.users = {{kUser, kPassword, 7, {"10"}}};
    options.ioThreads = 2;
    options.maxBodyBytes = 64 * 1024 * 1024;
    options.journalCapacity = 1000000;
    CentralSim::GeneratorOptionsStruct& g = options.generator;
    g.remoteSites = 2;
    g.rootAreas = remoteRootAreas;
    g.centralRootAreas = centralRootAreas;
    g.areaDepth = 2;
    g.areaFanOut = 9;
    g.camerasPerArea = 10;
    g.doorsPerArea = 2;
    g.alarmInputsPerArea = 1;
    g.channelsPerDevice = 26;
    return options;
}

// The client's configuration for the listeners `sites` (the central site's
// id is 0).
inline std::string ClientConfig(const std::vector<CentralSim::SiteAddressStruct>& sites) {
    std::string remotes;
    std::uint16_t centralPort = 0;
    for (const CentralSim::SiteAddressStruct& site : sites) {
        if (site.siteId == 0) {
            centralPort = site.port;
        } else {
            remotes += std::string(remotes.empty() ? "" : ",") + R"({"SiteID":)" + std::to_string(site.siteId) +
                       R"(,"Scheme":"http","Host":"127.0.0.1","Port":)" + std::to_string(site.port) + "}";
        }
    }
    return R"({"Server":{"Scheme":"http","Host":"127.0.0.1","Port":)" + std::to_string(centralPort) +
           R"(},"UserName":")" + kUser + R"(","Password":")" + kPassword + R"(","Sites":[)" + remotes + "]}";
}

// The client configured for `sites` and logged in; false (with the reason on
// stderr) otherwise.
inline bool LogIn(const std::vector<CentralSim::SiteAddressStruct>& sites) {
    if (!Keystone::InitKeystone(nullptr, ClientConfig(sites))) {
        std::fprintf(stderr, "the client refused the configuration\n");
        return false;
    }
    Wren::Base::Error::ErrorCode loginError;
    if (!Keystone::CLoginManager::Instance().Login(loginError)) {
        std::fprintf(stderr, "login failed: %s\n", loginError.ToString().c_str());
        return false;
    }
    return true;
}

// The server started and the client logged in to it; null (with the reason
// on stderr) otherwise.
inline std::unique_ptr<CentralSim::CServer> StartAndLogIn(const CentralSim::ServerOptionsStruct& options) {
    auto server = std::make_unique<CentralSim::CServer>(options);
    std::string error;
    if (!server->Start(&error)) {
        std::fprintf(stderr, "central-sim did not start: %s\n", error.c_str());
        return nullptr;
    }
    return LogIn(server->Sites()) ? std::move(server) : nullptr;
}

}  // namespace BenchCentral
