// TLS with a self-signed certificate made for the test.

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SimFixture.h"

namespace SimTest {
namespace {

namespace fs = std::filesystem;

// A throw-away certificate for 127.0.0.1 made with the openssl command; empty
// paths when the command is not there or fails.
class CTempCertificate {
public:
    CTempCertificate() {
        std::error_code ec;
        // The process id keeps test runs that go on at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path(ec) / ("central-sim-tls-" + std::to_string(::getpid()));
        fs::create_directories(dir_, ec);
        const std::string cert = (dir_ / "cert.pem").string();
        const std::string key = (dir_ / "key.pem").string();
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1";
        // The paths are set only when the command succeeded and both files exist, so testing
        // Cert() for empty is enough to know whether there is a key too.
        if (!ec && std::system(command.c_str()) == 0 && fs::exists(cert) && fs::exists(key)) {
            cert_ = cert;
            key_ = key;
        }
    }
    ~CTempCertificate() {
        std::error_code ec;
        // Uses the overload with an error code, since a destructor must not throw; a failed
        // removal is ignored.
        fs::remove_all(dir_, ec);
    }
    const std::string& Cert() const { return cert_; }
    const std::string& Key() const { return key_; }

private:
    fs::path dir_;
    std::string cert_;
    std::string key_;
};

TEST(ServerTls, ServesLoginAndListsOverTls) {
    CTempCertificate certificate;
    if (certificate.Cert().empty()) {
        GTEST_SKIP() << "no openssl command to make a test certificate";
    }
    CentralSim::ServerOptionsStruct options = SmallServerOptions();
    options.certFile = certificate.Cert();
    options.keyFile = certificate.Key();
    // One remote site gives two listeners, so the loop below checks TLS on both.
    options.generator.remoteSites = 1;
    CentralSim::CServer server(options);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    EXPECT_TRUE(server.Tls());

    for (const auto& site : server.Sites()) {
        CSimClient client("127.0.0.1", site.port, certificate.Cert());
        ASSERT_TRUE(client.Login(kUser, kPassword)) << "site " << site.siteId;
        const ResponseStruct answer = client.Send("GET", CentralSim::Paths::kAreas, AreaPageBody(1, 3));
        EXPECT_EQ(answer.status, 200u);
        EXPECT_EQ(IdsAt(answer, "AreaList/Area").size(), 3u);
        // The login and the list shared one connection, so TLS connections are kept alive too.
        EXPECT_EQ(client.Connections(), 1);
    }

    // A plain-text client gets no HTTP answer from a TLS listener.
    CSimClient plain("127.0.0.1", server.Port());
    // The short timeout bounds the wait in case the listener just stays silent.
    EXPECT_FALSE(plain.Send("GET", CentralSim::Paths::kAreas, {}, {}, std::chrono::milliseconds(2000)).received);
    server.Stop();
}

TEST(ServerTls, AKeyThatDoesNotLoadFailsTheStart) {
    CTempCertificate certificate;
    if (certificate.Cert().empty()) {
        GTEST_SKIP() << "no openssl command to make a test certificate";
    }
    CentralSim::ServerOptionsStruct options = SmallServerOptions();
    options.certFile = certificate.Cert();
    options.keyFile = certificate.Cert();  // a certificate is not a key
    CentralSim::CServer server(options);
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace SimTest
