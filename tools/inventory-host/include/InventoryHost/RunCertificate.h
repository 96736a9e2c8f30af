#pragma once
// CRunCertificate: a TLS certificate and key made for one run of the
// embedded server, so that its default road is HTTPS with full checks.
//
// The certificate is self-signed for one IP address (its subject alternative
// name), valid for two days, with a fresh P-256 key. Both files live in a
// private folder (mode 0700, the key 0600) that is removed with this object;
// the certificate file is also the authority file the host alone trusts.

#include <string>

#include "InventoryHost/PrivateFolder.h"

namespace InventoryHost {

class CRunCertificate {
public:
    // False with a reason (no randomness, OpenSSL refused, no folder).
    bool Create(const std::string& ipAddress, std::string& error);
    void Remove();

    const std::string& CertificateFile() const { return m_certificateFile; }
    const std::string& KeyFile() const { return m_keyFile; }

private:
    CPrivateFolder m_folder;
    std::string m_certificateFile;
    std::string m_keyFile;
};

// The PEM texts of a self-signed certificate for `ipAddress` and of its key.
bool MakeSelfSignedCertificate(const std::string& ipAddress, std::string& certificatePem, std::string& keyPem,
                               std::string& error);

}  // namespace InventoryHost
