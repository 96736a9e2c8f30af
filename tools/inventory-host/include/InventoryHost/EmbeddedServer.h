#pragma once
// CEmbeddedServer: a simulated central server inside the host, for runs that
// name no server: plain HTTP on an ephemeral 127.0.0.1 port, a generated
// inventory, and one user with a random password.
//
// The password never leaves the process except through a temporary file of
// mode 0600 (PasswordFile()), which is removed with this object; it is not
// printed, logged or put on a command line.

#include <cstddef>
#include <memory>
#include <string>

#include "InventoryHost/TemporarySecretFile.h"
#include "central_sim/Generator.h"

namespace CentralSim {
class CServer;
}

namespace InventoryHost {

class CEmbeddedServer {
public:
    CEmbeddedServer();
    ~CEmbeddedServer();  // stops the server and removes the password file
    CEmbeddedServer(const CEmbeddedServer&) = delete;
    CEmbeddedServer& operator=(const CEmbeddedServer&) = delete;

    bool Start(const CentralSim::GeneratorOptionsStruct& generator, const std::string& userName, std::string& error);
    void Stop();

    // "http://127.0.0.1:<port>".
    std::string Url() const;
    std::string Host() const;
    int Port() const;
    const std::string& UserName() const { return m_userName; }
    const std::string& PasswordFile() const { return m_passwordFile.Path(); }

    // How many records of a resource type code the central site serves.
    std::size_t RecordCount(int type) const;
    // The remote sites, each on its own listener.
    std::size_t RemoteSiteCount() const;

private:
    std::unique_ptr<CentralSim::CServer> m_server;
    CTemporarySecretFile m_passwordFile;
    std::string m_userName;
};

}  // namespace InventoryHost
