// HTTPS: the peer is checked by default, a CA file makes a private
// certificate acceptable, and switching the checks off is never silent.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Keystone/Keystone.h"
#include "Keystone/NetCommManager.h"
#include "NetFixture.h"
#include "TestCertificate.h"
#include "TestHttpServer.h"
#include "support/LogCapture.h"

namespace KeystoneNetTest {
namespace {

using Keystone::TransportError::kTlsFailure;

// Creates a certificate for each test and starts a TLS server with it. Init then decides through
// the configuration whether the client accepts that certificate.
class HttpsTransportTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        if (!MakeSelfSignedCertificate(folder, certificate)) {
            // The skip leaves SetUp before the server is created. TearDown still runs, which is
            // why it checks the pointer.
            GTEST_SKIP() << "the openssl command could not make a test certificate";
        }
        // The server needs the certificate files when it is constructed, so it is created here and
        // not as a plain member.
        server = std::make_unique<CTestHttpServer>(CTestHttpServer::Handler(), certificate.certFile,
                                                   certificate.keyFile);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        if (server) {
            server->Stop();
        }
        NetTest::TearDown();
    }

    bool Init(const std::string& more = "", const std::string& host = "127.0.0.1") {
        std::string config = ConfigFor(server->Port(), more, "https");
        if (host != "127.0.0.1") {
            config.replace(config.find("127.0.0.1"), 9, host);
        }
        return Keystone::InitKeystone(nullptr, config);
    }
    std::string CaFileMember() const { return R"("CaFile":")" + certificate.certFile + R"(")"; }

    CTempFolder folder;
    TestCertificateStruct certificate;
    std::unique_ptr<CTestHttpServer> server;
};

TEST_F(HttpsTransportTest, SelfSignedCertificateIsRefusedByDefault) {
    ASSERT_TRUE(Init());
    EXPECT_TRUE(IsTransportFailure(Send(RequestStruct()), kTlsFailure));
    // The handshake fails before any HTTP is exchanged, so the server has no request to record.
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(HttpsTransportTest, ConfiguredCaFileMakesItAcceptable) {
    ASSERT_TRUE(Init(CaFileMember()));
    const ResultStruct result = Send(RequestStruct());
    ASSERT_TRUE(result.answered);
    EXPECT_EQ(result.recv->GetVal_Http_Status(), 200);
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(server->Requests()[0].target, kTestPath);
}

TEST_F(HttpsTransportTest, HostNameNotInTheCertificateIsRefused) {
    // The certificate names 127.0.0.1 only; "localhost" reaches the same
    // server but is not a name the certificate vouches for.
    ASSERT_TRUE(Init(CaFileMember(), "localhost"));
    EXPECT_TRUE(IsTransportFailure(Send(RequestStruct()), kTlsFailure));
}

TEST_F(HttpsTransportTest, UnreadableCaFileIsATlsFailure) {
    // Initialization succeeds although the file is missing; the problem appears when a request is
    // sent.
    ASSERT_TRUE(Init(R"("CaFile":")" + folder.File("missing.pem") + R"(")"));
    EXPECT_TRUE(IsTransportFailure(Send(RequestStruct()), kTlsFailure));
}

TEST_F(HttpsTransportTest, SkippingVerificationWorksAndWarnsOncePerHost) {
    // Capturing starts before Init, so a warning is counted whether it is logged there or while
    // sending.
    InventoryTest::LogCapture capture;
    ASSERT_TRUE(Init(R"("InsecureSkipTlsVerify":true)"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Send(RequestStruct()).answered);
    }
    EXPECT_EQ(capture.CountContaining("TLS verification disabled for 127.0.0.1"), 1u);
    EXPECT_TRUE(capture.Contains("CommLayer", "TLS verification disabled for 127.0.0.1"));
}

TEST_F(HttpsTransportTest, PlainHttpClientIsNotServed) {
    // Speaks plain HTTP to the TLS port.
    ASSERT_TRUE(Keystone::InitKeystone(nullptr, ConfigFor(server->Port(), "", "http")));
    const ResultStruct result = Send(RequestStruct());
    EXPECT_FALSE(result.answered);
    // The exact error is left open; the test only requires that some transport error is set.
    EXPECT_NE(result.SubError(), 0);
    EXPECT_TRUE(server->Requests().empty());
}

}  // namespace
}  // namespace KeystoneNetTest
