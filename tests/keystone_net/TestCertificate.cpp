#include "TestCertificate.h"

#include <cstdlib>
#include <filesystem>

namespace KeystoneNetTest {

bool MakeSelfSignedCertificate(const CTempFolder& folder, TestCertificateStruct& certificate) {
    if (!folder.Valid()) {
        return false;
    }
    certificate.certFile = folder.File("cert.pem");
    certificate.keyFile = folder.File("key.pem");
    // The paths come from mkdtemp and hold no shell characters.
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
                                " -keyout '" + certificate.keyFile + "' -out '" + certificate.certFile +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(certificate.certFile) &&
           std::filesystem::exists(certificate.keyFile);
}

}  // namespace KeystoneNetTest
