#pragma once
// A simulated central server over real HTTP on loopback, with one remote site
// of its own, three areas a site, and one known user,
// and a private folder with the files a host run needs: the right and a
// wrong password file (mode 0600) and a log4cxx file that writes every line
// of every logger to host.log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "central_sim/Server.h"

namespace HostTest {

class HostFixture : public ::testing::Test {
protected:
    static constexpr const char* kUser = "operator";

    void SetUp() override;
    void TearDown() override;

    std::string ServerUrl() const;
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    std::string ReadLog() const;

    // Runs the host with its temporary files and default data folder kept
    // in the fixture's folder.
    HostRunStruct Run(const std::vector<std::string>& arguments) const;
    // The arguments that log in to the fixture's server with `passwordFile`,
    // the library's lines going to host.log through a log4cxx file.
    std::vector<std::string> ServerArguments(const std::string& passwordFile) const;
    // The same with the host's own log: inventory-host.log in the fixture's
    // folder (DefaultLogPath()).
    std::vector<std::string> ServerArgumentsWithDefaultLog(const std::string& passwordFile) const;
    std::string DefaultLogPath() const { return Path("inventory-host.log"); }

    std::string m_folder;
    std::string m_password;
    std::string m_wrongPassword;
    std::unique_ptr<CentralSim::CServer> m_server;
};

// A 127.0.0.1 port on which nothing listens (bound, then released).
int UnusedLoopbackPort();

}  // namespace HostTest
