#pragma once
// A self-signed certificate for the TLS tests, made when the test runs.

#include <string>

#include "TempFolder.h"

namespace KeystoneNetTest {

struct TestCertificateStruct {
    std::string certFile;  // PEM; also the CA file that trusts it
    std::string keyFile;   // PEM, unencrypted
};

// A P-256 certificate for the IP address 127.0.0.1 (and nothing else),
// written into `folder` with the openssl command. False when the command is
// missing or failed; the caller then skips.
bool MakeSelfSignedCertificate(const CTempFolder& folder, TestCertificateStruct& certificate);

}  // namespace KeystoneNetTest
