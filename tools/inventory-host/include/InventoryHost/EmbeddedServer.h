#pragma once
// CEmbeddedServer: a simulated central server inside the host, for runs that
// name no server: HTTPS on an ephemeral 127.0.0.1 port with a certificate
// made for the run (CRunCertificate, trusted by this host alone), a
// generated inventory, and one user with a random password.
//
// The password never leaves the process except through a temporary file of
// mode 0600 (PasswordFile()), which is removed with this object; it is not
// printed, logged or put on a command line.

#include <cstddef>
#include <memory>
#include <string>

#include "InventoryHost/RunCertificate.h"
#include "InventoryHost/TemporarySecretFile.h"
#include "central_sim/Generator.h"

namespace CentralSim {
class CServer;
}

namespace InventoryHost {

class CEmbeddedServer {
public:
    CEmbeddedServer();
    ~CEmbeddedServer();  // stops the server and removes the password and certificate files
    CEmbeddedServer(const CEmbeddedServer&) = delete;
    CEmbeddedServer& operator=(const CEmbeddedServer&) = delete;

    bool Start(const CentralSim::GeneratorOptionsStruct& generator, const std::string& userName, std::string& error);
    void Stop();
    bool Running() const { return m_server != nullptr; }

    // "https://127.0.0.1:<port>".
    std::string Url() const;
    std::string Host() const;
    int Port() const;
    const std::string& UserName() const { return m_userName; }
    const std::string& PasswordFile() const { return m_passwordFile.Path(); }
    // The PEM file that trusts the server's certificate.
    const std::string& CaFile() const { return m_certificate.CertificateFile(); }

    // How many records of a resource type code the central server holds:
    // all sites', and the central site's own.
    struct ServedCountStruct {
        std::size_t total = 0;
        std::size_t centralSite = 0;
    };
    std::size_t RecordCount(int type) const;
    ServedCountStruct ServedCount(int type) const;
    // The remote sites, each on its own listener.
    std::size_t RemoteSiteCount() const;

private:
    std::unique_ptr<CentralSim::CServer> m_server;
    CTemporarySecretFile m_passwordFile;
    CRunCertificate m_certificate;
    std::string m_userName;
};

}  // namespace InventoryHost
