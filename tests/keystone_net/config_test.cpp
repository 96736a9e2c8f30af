// The configuration text: a full text read whole, and bad texts or values
// giving the defaults with a named problem, never a crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Keystone/DestroyEntityTask.h"
#include "Keystone/FrameSystemConfigMgr.h"
#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/PrivateEncrypt.h"
#include "NetFixture.h"
#include "TempFolder.h"
#include "support/LogCapture.h"

namespace KeystoneNetTest {
namespace {

using Keystone::CKeystoneConfig;
using Keystone::ParseKeystoneConfig;

bool AnyProblemStartsWith(const std::vector<std::string>& problems, const std::string& prefix) {
    for (const std::string& problem : problems) {
        if (problem.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

TEST(KeystoneConfigParse, FullTextIsReadWhole) {
    const std::string text = R"({
        "Server": {"Scheme": "HTTPS", "Host": "CMS.example.org", "Port": 8443},
        "CaFile": "/etc/keystone/ca.pem",
        "InsecureSkipTlsVerify": false,
        "DefaultTimeoutMs": 45000,
        "MaxResponseBytes": 1048576,
        "UserName": "operator",
        "PasswordFile": "/run/secrets/keystone-password",
        "FieldCipher": "VisibleFake",
        "Sites": [{"SiteID": 2, "Host": "10.0.0.2"},
                  {"SiteID": 3, "Scheme": "http", "Host": "site3.example.org", "Port": 8080}],
        "ClientDataFolder": "/var/lib/client",
        "LogConfigFile": "/etc/keystone/log4cxx.properties",
        "DestroyEntityDelayMs": 250
    })";
    CKeystoneConfig config;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseKeystoneConfig(text, config, problems)) << problems.front();
    EXPECT_EQ(config.server.BaseUrl(), "https://cms.example.org:8443");
    EXPECT_EQ(config.caFile, "/etc/keystone/ca.pem");
    EXPECT_FALSE(config.insecureSkipTlsVerify);
    EXPECT_EQ(config.defaultTimeoutMs, 45000u);
    EXPECT_EQ(config.maxResponseBytes, 1048576u);
    EXPECT_EQ(config.userName, "operator");
    EXPECT_EQ(config.passwordFile, "/run/secrets/keystone-password");
    EXPECT_TRUE(config.password.empty());
    EXPECT_EQ(config.fieldCipher, CKeystoneConfig::FieldCipher::kVisibleFake);
    ASSERT_EQ(config.sites.size(), 2u);
    EXPECT_EQ(config.sites[0].site, 2u);
    EXPECT_EQ(config.sites[0].endpoint.BaseUrl(), "https://10.0.0.2:443");
    EXPECT_EQ(config.sites[1].endpoint.BaseUrl(), "http://site3.example.org:8080");
    EXPECT_EQ(config.clientDataFolder, "/var/lib/client");
    EXPECT_EQ(config.logConfigFile, "/etc/keystone/log4cxx.properties");
    EXPECT_EQ(config.destroyEntityDelayMs, 250u);
}

struct BadConfigRow {
    const char* name;
    std::string text;
    std::string problemPrefix;  // what the problem list names
};

TEST(KeystoneConfigParse, BadTextsAndValuesKeepTheDefaults) {
    const BadConfigRow rows[] = {
        {"empty text", "", "text: not JSON"},
        {"not JSON", "Server=cms", "text: not JSON"},
        {"trailing garbage", R"({"Server":{"Host":"a.example"}} x)", "text: not JSON"},
        {"array", "[1,2]", "text: not a JSON object"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "text: not a JSON object"},
        {"no server", "{}", "Server: missing"},
        {"server not an object", R"({"Server":"cms.example.org"})", "Server: not an object"},
        {"server without host", R"({"Server":{"Port":443}})", "Server.Host: missing"},
        {"port as text", R"({"Server":{"Host":"a.example","Port":"443"}})", "Server.Port"},
        {"port out of range", R"({"Server":{"Host":"a.example","Port":70000}})", "Server.Port"},
        {"host with a path", R"({"Server":{"Host":"a.example/x"}})", "Server: host is not"},
        {"scheme ftp", R"({"Server":{"Scheme":"ftp","Host":"a.example"}})", "Server: scheme"},
        {"timeout zero", R"({"Server":{"Host":"a.example"},"DefaultTimeoutMs":0})", "DefaultTimeoutMs"},
        {"timeout negative", R"({"Server":{"Host":"a.example"},"DefaultTimeoutMs":-5})", "DefaultTimeoutMs"},
        {"max bytes zero", R"({"Server":{"Host":"a.example"},"MaxResponseBytes":0})", "MaxResponseBytes"},
        {"insecure as text", R"({"Server":{"Host":"a.example"},"InsecureSkipTlsVerify":"yes"})",
         "InsecureSkipTlsVerify"},
        {"user as number", R"({"Server":{"Host":"a.example"},"UserName":7})", "UserName: not a text"},
        {"token with line break", R"({"Server":{"Host":"a.example"},"Token":"t\r\nX: 1"})", "Token"},
        {"unknown cipher", R"({"Server":{"Host":"a.example"},"FieldCipher":"Rot13"})", "FieldCipher"},
        {"sites not an array", R"({"Server":{"Host":"a.example"},"Sites":{}})", "Sites: not an array"},
        {"site without id", R"({"Server":{"Host":"a.example"},"Sites":[{"Host":"b.example"}]})",
         "Sites[0].SiteID: missing"},
        {"site 0", R"({"Server":{"Host":"a.example"},"Sites":[{"SiteID":0,"Host":"b.example"}]})",
         "Sites[0].SiteID"},
        {"site with userinfo", R"({"Server":{"Host":"a.example"},"Sites":[{"SiteID":4,"Host":"u@b.example"}]})",
         "Sites[0]: host is not"},
        {"delay negative", R"({"Server":{"Host":"a.example"},"DestroyEntityDelayMs":-1})", "DestroyEntityDelayMs"},
    };
    const CKeystoneConfig defaults;
    for (const BadConfigRow& row : rows) {
        SCOPED_TRACE(row.name);
        CKeystoneConfig config;
        std::vector<std::string> problems;
        EXPECT_FALSE(ParseKeystoneConfig(row.text, config, problems));
        EXPECT_TRUE(AnyProblemStartsWith(problems, row.problemPrefix)) << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(config.defaultTimeoutMs, defaults.defaultTimeoutMs);
        EXPECT_EQ(config.maxResponseBytes, defaults.maxResponseBytes);
        EXPECT_FALSE(config.insecureSkipTlsVerify);
        EXPECT_TRUE(config.token.empty());
        EXPECT_TRUE(config.sites.empty());
    }
}

TEST(KeystoneConfigParse, OneBadValueCostsNothingElse) {
    CKeystoneConfig config;
    std::vector<std::string> problems;
    EXPECT_FALSE(ParseKeystoneConfig(
        R"({"Server":{"Host":"a.example","Port":"x"},"UserName":"operator","DefaultTimeoutMs":true,
            "Sites":[{"SiteID":2,"Host":"bad host"},{"SiteID":3,"Host":"c.example"}]})",
        config, problems));
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(config.server.host, "a.example");
    EXPECT_EQ(config.server.port, 443);
    EXPECT_EQ(config.userName, "operator");
    ASSERT_EQ(config.sites.size(), 1u);
    EXPECT_EQ(config.sites[0].site, 3u);
}

TEST(KeystoneConfigParse, ProblemsNeverEchoTheValues) {
    CKeystoneConfig config;
    std::vector<std::string> problems;
    ParseKeystoneConfig(R"({"Server":{"Host":"secret-host-77/x"},"Password":12,"Token":"tok-88\n"})", config,
                        problems);
    ASSERT_FALSE(problems.empty());
    for (const std::string& problem : problems) {
        EXPECT_EQ(problem.find("secret-host-77"), std::string::npos) << problem;
        EXPECT_EQ(problem.find("tok-88"), std::string::npos) << problem;
    }
}

class InitKeystoneTest : public NetTest {};

TEST_F(InitKeystoneTest, BadConfigurationIsLoggedAndTheLibraryStaysUsable) {
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Keystone::InitKeystone(nullptr, "{not json"));
    EXPECT_TRUE(capture.Contains("Keystone", "configuration: text: not JSON"));
    EXPECT_EQ(Keystone::GetKeystoneConfig()->defaultTimeoutMs, CKeystoneConfig::kDefaultTimeoutMs);
    EXPECT_TRUE(IsTransportFailure(Send(RequestStruct()), Keystone::TransportError::kNoRoute));
}

TEST_F(InitKeystoneTest, LocalSettingsAreApplied) {
    CTempFolder folder;
    ASSERT_TRUE(folder.Valid());
    const std::uint32_t previousDelay = Keystone::CDestroyEntityTask::GetDelayMs();
    const std::string previousFolder = Keystone::CFrameSystemConfigMgr::Instance().GetClientDataPublicPath();
    const std::string text = R"({"Server":{"Host":"a.example"},"ClientDataFolder":")" + folder.Path() +
                             R"(","DestroyEntityDelayMs":5,"FieldCipher":"VisibleFake",)" +
                             R"("EncryptKey":"q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA="})";
    EXPECT_TRUE(Keystone::InitKeystone(nullptr, text));
    EXPECT_EQ(Keystone::CFrameSystemConfigMgr::Instance().GetClientDataPublicPath(), folder.Path());
    EXPECT_EQ(Keystone::CDestroyEntityTask::GetDelayMs(), 5u);
    EXPECT_EQ(Keystone::PrivateEncrypt::GetSelectedCipher(), Keystone::PrivateEncrypt::CipherKind::kVisibleFake);
    EXPECT_TRUE(Keystone::PrivateEncrypt::HasSessionKey());

    Keystone::CDestroyEntityTask::SetDelayMs(previousDelay);
    Keystone::CFrameSystemConfigMgr::Instance().SetClientDataPublicPath(previousFolder);
}

TEST_F(InitKeystoneTest, UnusableLogConfigurationFileKeepsTheDefaultLogging) {
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Keystone::InitKeystone(
        nullptr, R"({"Server":{"Host":"a.example"},"LogConfigFile":"/nonexistent/log4cxx.properties"})"));
    EXPECT_TRUE(capture.Contains("Keystone", "LogConfigFile: not usable"));
}

}  // namespace
}  // namespace KeystoneNetTest
