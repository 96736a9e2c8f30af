// The NVR sub-system token request, and the NVR sub-system login built on
// it: the token is deciphered into the password, the session is the user
// name, a refused password fetches a fresh token once, and a token that
// does not decipher is never sent.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsNvrServerLoginParam.h"
#include "LoginFixture.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "support/CentralSimSession.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace DeviceLoginTest {
namespace {

using InventoryTest::FakeAnswer;
using Inventory::CmsNvrServerLoginParam;

constexpr const char* kTokenPath = "/OPCAL/Hornbeam/Platform/V0/SAM/NVRSubSystem/Token";
constexpr const char* kNvrPassword = "nvr-token-plain";

std::string TokenData(const std::string& token, const std::string& session) {
    return R"({"NVRSubSysToken":{"Token":")" + token + R"(","Session":")" + session + R"("}})";
}

class NvrTokenRequestTest : public ::testing::Test {
protected:
    InventoryTest::ScopedFakeTransport fake;
};

TEST_F(NvrTokenRequestTest, TheRequestCarriesTheServerIdAndTheAnswerIsKeptAsItCame) {
    fake->On(0, "GET", kTokenPath).Reply(FakeAnswer::Ok(TokenData("ENC[0]:x", "nvr-session")));
    InventoryTest::LogCapture capture;
    CmsNvrServerLoginParam param;
    param.server_id = 12;
    ASSERT_TRUE(CmsNvrServerLoginParam::GetCmsNvrServerLoginParam(param));
    EXPECT_EQ(param.login.strUserPwd, "ENC[0]:x");
    EXPECT_EQ(param.login.strUserName, "nvr-session");

    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].site, 0u);
    EXPECT_EQ(requests[0].bodySetter, "request_data");
    EXPECT_EQ(requests[0].timeoutMs, 60000u);
    EXPECT_FALSE(requests[0].pattern.has_value());
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(requests[0].body, R"({"NVRSubInfoReq":{"ID":12}})"));
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo", "[GetCmsNvrServerLoginParam]get success"));
    EXPECT_TRUE(capture.NoLineContains("ENC[0]:x"));
}

TEST_F(NvrTokenRequestTest, AnUnsetIdGoesOutAsMinusOne) {
    fake->On(0, "GET", kTokenPath).Reply(FakeAnswer::Ok());
    CmsNvrServerLoginParam param;
    ASSERT_TRUE(CmsNvrServerLoginParam::GetCmsNvrServerLoginParam(param)) << "no token block: empty token and session";
    EXPECT_TRUE(param.login.strUserPwd.empty());
    EXPECT_TRUE(param.login.strUserName.empty());
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(fake->Requests().at(0).body, R"({"NVRSubInfoReq":{"ID":-1}})"));
}

TEST_F(NvrTokenRequestTest, FailedAnswers) {
    struct Case {
        const char* what;
        FakeAnswer answer;
        Wren::Base::Error::ErrorCode error;
        const char* logged;
    };
    Wren::Base::Error::ErrorCode serverError(1, 17, 1);
    const std::vector<Case> cases = {
        {"server error", FakeAnswer::Envelope(17, 1), serverError,
         "[GetCmsNvrServerLoginParam]failed, [MainError: 17],[SubError: 1]"},
        {"empty answer", FakeAnswer::Empty(), {}, "failed, strRawData empty"},
        {"no exchange", FakeAnswer::Failure(3002), {2, 20, 3002}, "failed, [MainError: 20],[SubError: 3002]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->Reset();
        fake->On(0, "GET", kTokenPath).Reply(c.answer);
        InventoryTest::LogCapture capture;
        CmsNvrServerLoginParam param;
        param.server_id = 3;
        EXPECT_FALSE(CmsNvrServerLoginParam::GetCmsNvrServerLoginParam(param));
        EXPECT_EQ(param.error.GetMainError(), c.error.GetMainError());
        EXPECT_EQ(param.error.GetSubError(), c.error.GetSubError());
        EXPECT_EQ(param.error.GetSubSystemErrorCode(), c.error.GetSubSystemErrorCode());
        EXPECT_TRUE(capture.Contains("ClientInventoryError", c.logged));
    }
}

class NvrLoginTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        auto nvr = SimDevice();
        nvr.userName = "nvr-session";
        nvr.password = kNvrPassword;
        Sim().SetDevice("10.0.0.8", kPort, nvr);
    }

    static CStorageServer::Ref Nvr(ID id) {
        Inventory::StorageServerStruct record;
        record.id = id;
        record.workstation_id = Inventory::kHostWorkstationID;
        record.record_server_type = Inventory::RECORD_SERVER_NVR_SUBSYSTEM;
        record.struLoginParam.strLoginAddress = "10.0.0.8";
        record.struLoginParam.uLoginPort = kPort;
        return Servers().CreateStorageServer(record);
    }

    CScopedFakeCipher cipher;
    InventoryTest::ScopedFakeTransport fake;
};

TEST_F(NvrLoginTest, TheTokenIsDecipheredIntoThePasswordAndTheSessionIsTheUser) {
    fake->On(0, "GET", kTokenPath)
        .Reply(FakeAnswer::Ok(TokenData(Keystone::PrivateEncrypt::FakeCipherText(kNvrPassword, 0), "nvr-session")));
    InventoryTest::LogCapture capture;
    const CStorageServer::Ref server = Nvr(5);
    Wren::Base::Error::ErrorCode err;
    EXPECT_EQ(server->Login(err), 0);
    EXPECT_TRUE(err.IsSuccess());
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(fake->Requests().at(0).body, R"({"NVRSubInfoReq":{"ID":5}})"));
    EXPECT_TRUE(capture.NoLineContains(kNvrPassword));
}

TEST_F(NvrLoginTest, WithoutASessionTheClientsOwnUserNameLogsIn) {
    Keystone::CUserCommonManager::Instance().SetLoginInfo({"nvr-session", 7});
    fake->On(0, "GET", kTokenPath)
        .Reply(FakeAnswer::Ok(TokenData(Keystone::PrivateEncrypt::FakeCipherText(kNvrPassword, 0), "")));
    Wren::Base::Error::ErrorCode err;
    EXPECT_EQ(Nvr(5)->Login(err), 0);
    EXPECT_EQ(Sim().LoginAttempts().at(0).userName, "nvr-session");
}

TEST_F(NvrLoginTest, ARefusedPasswordFetchesAFreshTokenOnceOtherFailuresDoNot) {
    struct Case {
        const char* what;
        std::uint32_t forcedError;
        std::size_t tokenRequests;
    };
    for (const Case& c : {Case{"wrong password", 1, 2}, Case{"refused user", 47, 2}, Case{"locked user", 153, 1}}) {
        SCOPED_TRACE(c.what);
        Sim().Reset();
        auto refusing = SimDevice();
        refusing.forcedLoginError = c.forcedError;
        Sim().SetDevice("10.0.0.8", kPort, refusing);
        fake->Reset();
        fake->On(0, "GET", kTokenPath)
            .Reply(FakeAnswer::Ok(TokenData(Keystone::PrivateEncrypt::FakeCipherText(kNvrPassword, 0), "s")));
        Wren::Base::Error::ErrorCode err;
        EXPECT_EQ(Nvr(5 + c.forcedError)->Login(err), -1);
        EXPECT_EQ(err, Wren::Base::Error::ErrorCode(2, 1, static_cast<int>(c.forcedError)));
        EXPECT_EQ(fake->Requests().size(), c.tokenRequests);
        EXPECT_EQ(Sim().LoginAttempts().size(), c.tokenRequests);
    }
}

TEST_F(NvrLoginTest, ATokenThatDoesNotDecipherOrCannotBeFetchedIsNeverSent) {
    struct Case {
        const char* what;
        FakeAnswer answer;
        bool decryptFails;
        Wren::Base::Error::ErrorCode err;
    };
    const std::vector<Case> cases = {
        {"not deciphered", FakeAnswer::Ok(TokenData("garbage", "s")), false, {2, 20, 2121}},
        {"cipher refuses", FakeAnswer::Ok(TokenData(Keystone::PrivateEncrypt::FakeCipherText(kNvrPassword, 0), "s")),
         true, {2, 20, 2121}},
        {"server error", FakeAnswer::Envelope(17, 9), false, {2, 17, 9}},
        {"empty answer", FakeAnswer::Empty(), false, {2, 20, 3}},
    };
    ID id = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->Reset();
        fake->On(0, "GET", kTokenPath).Reply(c.answer);
        Keystone::PrivateEncrypt::SetFakeDecryptFailure(c.decryptFails);
        InventoryTest::LogCapture capture;
        Wren::Base::Error::ErrorCode err;
        EXPECT_EQ(Nvr(++id)->Login(err), -1);
        EXPECT_EQ(err, c.err);
        EXPECT_TRUE(Sim().LoginAttempts().empty());
        if (c.err.GetSubError() == 2121) {
            EXPECT_TRUE(capture.Contains("ClientWarningAndMore", "Password AES Decrypt failed. device ip:10.0.0.8"));
            EXPECT_TRUE(capture.NoLineContains("garbage"));
        }
        Keystone::PrivateEncrypt::SetFakeDecryptFailure(false);
    }
}

// The whole road: the simulated central server keeps the token in the NVR
// sub-system's record, enciphered with the session's key.
TEST(NvrLoginEndToEndTest, TheSimulatedServersTokenLogsTheNvrSubSystemIn) {
    ResetLoginWorld();
    InventoryTest::CCentralSimSession session;
    ASSERT_TRUE(session.Start(InventoryTest::CCentralSimSession::BareOptions())) << session.LastError();
    std::string sealed;
    ASSERT_TRUE(Keystone::PrivateEncrypt::EncryptForSite(sealed, kNvrPassword, 0));
    rapidjson::Document record;
    ASSERT_TRUE(CentralSim::ParseJson(R"({"ID":21,"Name":"nvr","Type":10,"NVRSubSysToken":{"Token":")" + sealed +
                                          R"(","Session":"nvr-session"}})",
                                      record));
    ASSERT_TRUE(session.Server().Model(0)->Add(CentralSim::ResourceTypes::kRecordServer, 21, std::move(record)));

    auto nvr = SimDevice();
    nvr.userName = "nvr-session";
    nvr.password = kNvrPassword;
    Sim().SetDevice("10.0.0.8", kPort, nvr);
    Inventory::StorageServerStruct description;
    description.id = 21;
    description.workstation_id = Inventory::kHostWorkstationID;
    description.record_server_type = Inventory::RECORD_SERVER_NVR_SUBSYSTEM;
    description.struLoginParam.strLoginAddress = "10.0.0.8";
    description.struLoginParam.uLoginPort = kPort;
    const CStorageServer::Ref server = Servers().CreateStorageServer(description);

    InventoryTest::LogCapture capture;
    Wren::Base::Error::ErrorCode err;
    EXPECT_EQ(server->Login(err), 0) << err.ToString();
    EXPECT_TRUE(capture.NoLineContains(kNvrPassword));
    EXPECT_TRUE(capture.NoLineContains(sealed));

    CmsNvrServerLoginParam unknown;
    unknown.server_id = 99;
    EXPECT_FALSE(CmsNvrServerLoginParam::GetCmsNvrServerLoginParam(unknown));
    session.Stop();
    ResetLoginWorld();
}

}  // namespace
}  // namespace DeviceLoginTest
