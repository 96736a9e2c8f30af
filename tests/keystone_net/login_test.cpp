// Login against a local server: what is sent, what is kept, how refusals
// and unusable answers are reported, lazy remote logins, and that no secret
// ever reaches a log line.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneAuthManager.h"
#include "Keystone/LoginManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "Keystone/StandInPaths.h"
#include "Keystone/UserCommonManager.h"
#include "NetFixture.h"
#include "TempFolder.h"
#include "TestHttpServer.h"
#include "support/LogCapture.h"

namespace KeystoneNetTest {
namespace {

using Keystone::CLoginManager;
using Keystone::AuthData::ControlPermission::ControlPermissionType;

// The tests put these values into the configuration and LoginServer compares against them or hands
// them out. The log test also searches for them, so they should stay distinctive texts.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "pw-7f3a-secret";
constexpr const char* kCentralToken = "tok-central-91be";
// base64 of 32 bytes
constexpr const char* kEncryptKey = "q89iDbKLfIAisw2TNVU5bSxX0pM1MwmPa33wTfGIcPW=";

// A null pointer or a value that is not a string becomes an empty text, which then fails the
// comparison with the expected name or password.
std::string Text(const rapidjson::Value* value) {
    return value != nullptr && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : "";
}

// A server that knows one user. Each site answers with its own token.
ServerReplyStruct LoginServer(const ServerRequestStruct& request) {
    // Requests other than logins get the default reply, which Send counts as answered.
    if (request.target != Keystone::StandInPaths::kLogin) {
        return ServerReplyStruct();
    }
    rapidjson::Document body;
    body.Parse(request.body.c_str());
    // RapidJSON requires a member to exist before it is read with [], so HasMember comes first. An
    // unparsable body is no object and ends up as an unknown user.
    const rapidjson::Value* login = body.IsObject() && body.HasMember("LoginRequest") ? &body["LoginRequest"] : nullptr;
    // The order of the conditions matters: evaluation stops at the first false one, so the lookups
    // by name run only on an object that has both members.
    const bool known = login != nullptr && login->IsObject() && login->HasMember("UserName") &&
                       login->HasMember("Password") && Text(&(*login)["UserName"]) == kUser &&
                       Text(&(*login)["Password"]) == kPassword;
    if (!known) {
        return ServerReplyStruct{401, R"({"ResponseStatus":{"ErrorModule":20,"ErrorCode":4001,"Data":{}}})"};
    }
    const std::string site = request.Header("x-site-id");
    // A token that names its site shows which login a later request relies on: site 5 receives
    // "tok-site-5".
    const std::string token = site == "0" ? kCentralToken : "tok-site-" + site;
    // The permissions arrive as texts, and the third is not a number. It must be passed over
    // without spoiling the other two or the login.
    return ServerReplyStruct{200, R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"Token":")" + token +
                                      R"(","UserID":42,"PermissionItems":["10","7","not-a-number"],"EncryptKey":")" +
                                      kEncryptKey + R"("}}})"};
}

// Runs the client against LoginServer, with the password supplied through a temporary file. Tests
// choose the credentials through Init and then call Login, or let a request to a remote site
// trigger one. What was exchanged is read back from the server's record.
class LoginTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(folder.Valid());
        // The handler is in place before the server starts, so no request can meet a different
        // one.
        server.SetHandler(&LoginServer);
        ASSERT_TRUE(server.Start());
        // The file ends with a line break that is not part of the password, so the client has to
        // strip it for the login to succeed.
        passwordFile = folder.Write("password", std::string(kPassword) + "\n");
    }
    void TearDown() override {
        server.Stop();
        NetTest::TearDown();
    }

    bool Init(const std::string& credentials) {
        return Keystone::InitKeystone(nullptr, ConfigFor(server.Port(), credentials));
    }
    // Returns bare JSON members, so that a caller can append more after a comma, as the tests with
    // remote sites do.
    std::string FileCredentials() const {
        return std::string(R"("UserName":")") + kUser + R"(","PasswordFile":")" + passwordFile + R"(")";
    }
    // Picks the logins out of everything the server recorded and keeps their order of arrival.
    std::vector<ServerRequestStruct> LoginsSeen() const {
        std::vector<ServerRequestStruct> logins;
        for (const ServerRequestStruct& request : server.Requests()) {
            if (request.target == Keystone::StandInPaths::kLogin) {
                logins.push_back(request);
            }
        }
        return logins;
    }

    CTempFolder folder;
    CTestHttpServer server;
    std::string passwordFile;
};

TEST_F(LoginTest, LoginKeepsTheSessionAndLaterRequestsCarryTheToken) {
    ASSERT_TRUE(Init(FileCredentials()));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CLoginManager::Instance().Login(error)) << error.ToString();
    EXPECT_TRUE(error.IsSuccess());

    ASSERT_EQ(LoginsSeen().size(), 1u);
    const ServerRequestStruct login = LoginsSeen()[0];
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.Header("x-body-setter"), "send_data");
    // No session exists yet, so the login itself must travel without a token.
    EXPECT_FALSE(login.HasHeader("x-session-token"));

    CLoginManager& manager = CLoginManager::Instance();
    EXPECT_TRUE(manager.IsLoggedIn());
    EXPECT_EQ(manager.GetUserID(), 42);
    EXPECT_EQ(manager.GetHeldToken(0), kCentralToken);
    const Keystone::LoginInfoStruct info = Keystone::CUserCommonManager::Instance().GetLoginInfo();
    EXPECT_EQ(info.user_name, kUser);
    EXPECT_EQ(info.user_id, 42);
    // The server granted 10 and 7, so 11 must stay disabled.
    const Keystone::CKeystoneAuthManager& auth = Keystone::CKeystoneAuthManager::Instance();
    EXPECT_TRUE(auth.EnableControlPermissionItem(Keystone::AuthData::ControlPermission::kEmapControl));
    EXPECT_TRUE(auth.EnableControlPermissionItem(static_cast<ControlPermissionType>(7)));
    EXPECT_FALSE(auth.EnableControlPermissionItem(static_cast<ControlPermissionType>(11)));
    EXPECT_TRUE(Keystone::PrivateEncrypt::HasSessionKey());

    ASSERT_TRUE(Send(RequestStruct()).answered);
    // The login was recorded earlier, so the last entry is the request just sent.
    EXPECT_EQ(server.Requests().back().Header("x-session-token"), kCentralToken);
}

TEST_F(LoginTest, WrongPasswordGivesTheServersEnvelope) {
    const std::string wrongFile = folder.Write("wrong", "not-the-password\n");
    ASSERT_TRUE(Init(std::string(R"("UserName":")") + kUser + R"(","PasswordFile":")" + wrongFile + R"(")"));
    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(CLoginManager::Instance().Login(error));
    // The main and sub error are the ErrorModule and ErrorCode from the server's reply. Subsystem
    // 1 marks an error reported by the server, while the client's own login errors below carry a
    // 2.
    EXPECT_EQ(error.GetSubSystemErrorCode(), 1);
    EXPECT_EQ(error.GetMainError(), 20);
    EXPECT_EQ(error.GetSubError(), 4001);
    EXPECT_FALSE(CLoginManager::Instance().IsLoggedIn());
    EXPECT_TRUE(CLoginManager::Instance().GetHeldToken(0).empty());
}

TEST_F(LoginTest, AFailedLoginEndsThePreviousSession) {
    ASSERT_TRUE(Init(FileCredentials()));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CLoginManager::Instance().Login(error));
    // With the server gone, the second login fails for lack of a connection. The session from the
    // first one must not survive that, even though its token was never refused.
    server.Stop();
    EXPECT_FALSE(CLoginManager::Instance().Login(error));
    EXPECT_EQ(error.GetSubError(), Keystone::TransportError::kNoConnection);
    EXPECT_FALSE(CLoginManager::Instance().IsLoggedIn());
    EXPECT_FALSE(Keystone::PrivateEncrypt::HasSessionKey());
    EXPECT_TRUE(Keystone::CUserCommonManager::Instance().GetLoginInfo().user_name.empty());
}

TEST_F(LoginTest, CredentialsThatCannotBeUsedAreReportedWithoutAnExchange) {
    struct Row {
        const char* name;
        std::string credentials;
    };
    // Each row lacks a usable name or password for a different reason. The file with just a line
    // break counts as empty once that is stripped, and the last row names a folder where a file is
    // expected.
    const Row rows[] = {
        {"no user name", R"("PasswordFile":")" + passwordFile + R"(")"},
        {"no password", std::string(R"("UserName":")") + kUser + R"(")"},
        {"missing file", std::string(R"("UserName":")") + kUser + R"(","PasswordFile":")" + folder.File("none") +
                             R"(")"},
        {"empty file", std::string(R"("UserName":")") + kUser + R"(","PasswordFile":")" +
                           folder.Write("empty", "\n") + R"(")"},
        {"folder as file", std::string(R"("UserName":")") + kUser + R"(","PasswordFile":")" + folder.Path() +
                               R"(")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The result is ignored because the test is about what Login reports.
        Init(row.credentials);
        Wren::Base::Error::ErrorCode error;
        EXPECT_FALSE(CLoginManager::Instance().Login(error));
        // The text form is subsystem, main error and sub error, joined by colons.
        EXPECT_EQ(error.ToString(), "2:20:3007");
    }
    // Checked after the loop, so it covers all rows: unusable credentials are noticed before
    // anything is sent.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(LoginTest, PasswordFromTheTextOrFromAFileWithWindowsLineEnd) {
    // Only the first line counts, and both characters of the Windows line end must go. A remaining
    // carriage return would make the password wrong.
    const std::string crlfFile = folder.Write("crlf", std::string(kPassword) + "\r\nsecond line\n");
    for (const std::string& credentials :
         {std::string(R"("UserName":")") + kUser + R"(","Password":")" + kPassword + R"(")",
          std::string(R"("UserName":")") + kUser + R"(","PasswordFile":")" + crlfFile + R"(")"}) {
        // Each pass initializes again, which replaces the credentials of the previous one.
        Init(credentials);
        Wren::Base::Error::ErrorCode error;
        EXPECT_TRUE(CLoginManager::Instance().Login(error)) << credentials << ": " << error.ToString();
    }
}

TEST_F(LoginTest, AnswersThatCannotBeUsedAreBadAnswers) {
    ASSERT_TRUE(Init(FileCredentials()));
    // All of these come with status 200, so the body alone decides. A token later travels as a
    // header value, so one with a space or a line break is refused. The \r\n in the last row is a
    // JSON escape that turns into a real line break when parsed.
    const std::string answers[] = {
        "",
        "<html>proxy error</html>",
        R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"UserID":42}}})",
        R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"Token":"two words"}}})",
        R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"Token":"tok\r\nX-Injected: 1"}}})",
    };
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        server.SetHandler([answer](const ServerRequestStruct&) { return ServerReplyStruct{200, answer}; });
        Wren::Base::Error::ErrorCode error;
        EXPECT_FALSE(CLoginManager::Instance().Login(error));
        EXPECT_EQ(error.ToString(), "2:20:3008");
        // No partial session may remain, not even where the answer contained a user ID.
        EXPECT_FALSE(CLoginManager::Instance().IsLoggedIn());
    }
    // An envelope without ErrorCode is a refusal with sub error -1.
    server.SetHandler([](const ServerRequestStruct&) { return ServerReplyStruct{200, R"({"ResponseStatus":{}})"}; });
    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(CLoginManager::Instance().Login(error));
    // Both ErrorModule and ErrorCode are missing here, and each is reported as -1.
    EXPECT_EQ(error.ToString(), "1:-1:-1");
}

TEST_F(LoginTest, AConfiguredTokenIsAdoptedWithoutAnExchange) {
    ASSERT_TRUE(Init(R"("UserName":"viewer","Token":"tok-from-config")"));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CLoginManager::Instance().Login(error));
    // The configured token makes a password unnecessary, and the server sees no login at all.
    EXPECT_TRUE(LoginsSeen().empty());
    EXPECT_EQ(Keystone::CUserCommonManager::Instance().GetLoginInfo().user_name, "viewer");
    ASSERT_TRUE(Send(RequestStruct()).answered);
    EXPECT_EQ(server.Requests().back().Header("x-session-token"), "tok-from-config");
}

TEST_F(LoginTest, RemoteSiteLogsInOnFirstUseWithItsOwnToken) {
    // Site 5 points to the same local server as the central site, so the two are told apart by the
    // x-site-id header.
    const std::string sites = R"("Sites":[{"SiteID":5,"Scheme":"http","Host":"127.0.0.1","Port":)" +
                              std::to_string(server.Port()) + "}]";
    ASSERT_TRUE(Init(FileCredentials() + "," + sites));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CLoginManager::Instance().Login(error));

    RequestStruct request;
    request.site = 5;
    ASSERT_TRUE(Send(request).answered);
    // The second request must use the token kept from the first, which the count of logins below
    // confirms.
    ASSERT_TRUE(Send(request).answered);

    const std::vector<ServerRequestStruct> logins = LoginsSeen();
    ASSERT_EQ(logins.size(), 2u);  // the central one, then site 5 once
    EXPECT_EQ(logins[1].Header("x-site-id"), "5");
    // The central token must not be passed on when logging in to another site.
    EXPECT_FALSE(logins[1].HasHeader("x-session-token"));
    const std::vector<ServerRequestStruct> all = server.Requests();
    EXPECT_EQ(all.back().Header("x-session-token"), "tok-site-5");
    EXPECT_EQ(all.back().Header("x-site-id"), "5");
    // The remote login adds a token for its own site and leaves the central one as it was.
    EXPECT_EQ(CLoginManager::Instance().GetHeldToken(0), kCentralToken);

    Keystone::UninitKeystone();
    // Uninit drops the tokens of remote sites too, not just the central one.
    EXPECT_TRUE(CLoginManager::Instance().GetHeldToken(5).empty());
}

TEST_F(LoginTest, ARefusedRemoteLoginStillSendsAndTriesAgainNextTime) {
    const std::string sites = R"("Sites":[{"SiteID":5,"Scheme":"http","Host":"127.0.0.1","Port":)" +
                              std::to_string(server.Port()) + "}]";
    const std::string wrongFile = folder.Write("wrong", "not-the-password\n");
    ASSERT_TRUE(Init(std::string(R"("UserName":")") + kUser + R"(","PasswordFile":")" + wrongFile + R"(",)" + sites));
    RequestStruct request;
    request.site = 5;
    // Login is never called here; the request itself triggers the attempt. The refusal does not
    // stop the request, which goes out without a token.
    ASSERT_TRUE(Send(request).answered);
    EXPECT_FALSE(server.Requests().back().HasHeader("x-session-token"));
    ASSERT_TRUE(Send(request).answered);
    // Two requests caused two attempts, so a refusal is not remembered.
    EXPECT_EQ(LoginsSeen().size(), 2u);
}

TEST_F(LoginTest, SessionKeyFromTheLoginDecryptsTheServersTexts) {
    // Uses the key that LoginServer hands out, so the sealed text is one the key from a login can
    // open.
    ASSERT_TRUE(Keystone::PrivateEncrypt::SetSessionKeyBase64(kEncryptKey));
    std::string sealed;
    ASSERT_TRUE(Keystone::PrivateEncrypt::EncryptForSite(sealed, "device-password", 3));
    // Without this the key set by hand would still be there, and decryption would prove nothing
    // about the login.
    Keystone::PrivateEncrypt::ClearSessionKey();

    ASSERT_TRUE(Init(FileCredentials()));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CLoginManager::Instance().Login(error));
    std::string plain;
    // The 3 must match the one used for sealing.
    EXPECT_TRUE(Keystone::PrivateEncrypt::PrivateAESDecryptUseSHA(plain, sealed, 3, false));
    EXPECT_EQ(plain, "device-password");
}

TEST_F(LoginTest, NoSecretReachesALogLine) {
    // Capturing begins before Init, so lines written during initialization and login are searched
    // too.
    InventoryTest::LogCapture capture;
    const std::string sites = R"("Sites":[{"SiteID":5,"Scheme":"http","Host":"127.0.0.1","Port":)" +
                              std::to_string(server.Port()) + "}]";
    ASSERT_TRUE(Init(FileCredentials() + "," + sites));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CLoginManager::Instance().Login(error));
    RequestStruct request;
    request.setter = RequestStruct::Setter::kRequestData;
    request.body = R"({"Query":1})";
    ASSERT_TRUE(Send(request).answered);
    request.site = 5;
    // This request also triggers the remote login, which brings the token of site 5 into play.
    ASSERT_TRUE(Send(request).answered);
    // a refused login too
    Init(std::string(R"("UserName":")") + kUser + R"(","Password":"wrong-pw-0c41")");
    EXPECT_FALSE(CLoginManager::Instance().Login(error));

    // With no captured lines the searches below would succeed without having examined anything.
    EXPECT_GT(capture.Records().size(), 0u);
    for (const std::string& secret :
         {std::string(kPassword), std::string(kCentralToken), std::string("tok-site-5"), std::string(kEncryptKey),
          std::string("wrong-pw-0c41")}) {
        EXPECT_TRUE(capture.NoLineContains(secret));
    }
}

}  // namespace
}  // namespace KeystoneNetTest
