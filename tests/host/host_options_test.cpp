// The host's command line and configuration: what is refused before any
// library is loaded, and what --help tells.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "InventoryHost/HostConfiguration.h"
#include "InventoryHost/HostOptions.h"
#include "central_sim/Generator.h"
#include "central_sim/Model.h"

namespace HostTest {
namespace {

TEST(HostHelpTest, ListsEveryOptionWithExamples) {
    const HostRunStruct run = RunHostProgram({"--help"});

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    for (const InventoryHost::HostOptionStruct& option : InventoryHost::HostOptionTable()) {
        EXPECT_NE(run.out.find("--" + option.name + (option.value.empty() ? "" : " " + option.value)),
                  std::string::npos)
            << "--" << option.name << " is not explained";
    }
    EXPECT_NE(run.out.find("Examples:"), std::string::npos);
    EXPECT_NE(run.out.find("Exit status:"), std::string::npos);
}

// The help's example count is the one a run without options prints.
TEST(HostHelpTest, TheExampleCountIsTheDefaultInventorys) {
    rapidjson::Document fixture;
    ASSERT_TRUE(CentralSim::GenerateFixture(InventoryHost::HostOptionsStruct::DefaultGenerator(), fixture));
    const std::size_t areas = fixture["Records"][std::to_string(CentralSim::ResourceTypes::kArea).c_str()].Size();

    const HostRunStruct run = RunHostProgram({"--help"});

    EXPECT_NE(run.out.find("\"areas: " + std::to_string(areas) + "\" with the default inventory"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(std::to_string(areas) + " areas in all"), std::string::npos) << run.out;
}

struct UsageCaseStruct {
    const char* name;
    std::vector<std::string> arguments;  // "@URL" and "@PW" stand for the fixture's server and password file
    const char* message;
};

using HostUsageTest = HostFixture;

TEST_F(HostUsageTest, BadOptionsExitWithTwoAndOneClearLine) {
    const std::vector<UsageCaseStruct> cases = {
        {"unknown option", {"--bogus"}, "unknown option --bogus"},
        {"missing value", {"--server"}, "--server needs URL"},
        {"flag with a value", {"--insecure-skip-tls-verify=yes"}, "takes no value"},
        {"bad number", {"--timeout-ms", "0"}, "bad value for --timeout-ms"},
        {"bad scheme", {"--server", "ftp://127.0.0.1:21", "--password-file", "@PW"}, "scheme must be http or https"},
        {"path in URL", {"--server", "https://example.org/cms", "--password-file", "@PW"}, "without user, path"},
        {"bad port", {"--server", "https://example.org:99999", "--password-file", "@PW"}, "port must be 1..65535"},
        {"no password", {"--server", "@URL"}, "no password to log in with"},
        {"sizes with a server", {"--server", "@URL", "--password-file", "@PW", "--seed", "3"}, "embedded server only"},
        {"password file without a server", {"--password-file", "@PW"}, "--password-file needs --server"},
        {"unreadable config", {"--config", "/nonexistent/client.json"}, "cannot read --config"},
        {"verbose with a log configuration", {"--verbose", "--log-config", "@PW"}, "--verbose applies to the host's"},
    };
    for (const UsageCaseStruct& usage : cases) {
        SCOPED_TRACE(usage.name);
        std::vector<std::string> arguments = usage.arguments;
        for (std::string& argument : arguments) {
            argument = argument == "@URL" ? ServerUrl() : argument == "@PW" ? Path("password") : argument;
        }
        const HostRunStruct run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.Transcript();
        EXPECT_NE(run.ErrLineWith(usage.message), "") << run.Transcript();
        EXPECT_EQ(run.out.find("Init"), std::string::npos) << "the library was started";
    }
}

struct UrlCaseStruct {
    const char* url;
    bool valid;
    const char* scheme;
    const char* host;
    int port;
};

TEST(HostServerUrlTest, ReadsSchemeHostAndPort) {
    const UrlCaseStruct cases[] = {
        {"https://cms.example.org", true, "https", "cms.example.org", 443},
        {"http://127.0.0.1:8080/", true, "http", "127.0.0.1", 8080},
        {"HTTPS://[::1]:8443", true, "https", "::1", 8443},
        {"http://cms.example.org", true, "http", "cms.example.org", 80},
        {"cms.example.org:443", false, "", "", 0},
        {"https://user@cms.example.org", false, "", "", 0},
        {"https://cms.example.org:", false, "", "", 0},
        {"https://cms.example.org:0", false, "", "", 0},
        {"https://[::1", false, "", "", 0},
        {"https://", false, "", "", 0},
        {"https://bad host", false, "", "", 0},
    };
    for (const UrlCaseStruct& c : cases) {
        SCOPED_TRACE(c.url);
        Keystone::SiteEndpointStruct endpoint;
        std::string error;
        ASSERT_EQ(InventoryHost::ParseServerUrl(c.url, endpoint, error), c.valid) << error;
        if (c.valid) {
            EXPECT_EQ(endpoint.scheme, c.scheme);
            EXPECT_EQ(endpoint.host, c.host);
            EXPECT_EQ(endpoint.port, c.port);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(HostConfigurationTest, OptionsOverrideTheFileAndTheEmbeddedServerReplacesItsCredentials) {
    InventoryHost::HostOptionsStruct options;
    options.userName = "operator";
    options.timeoutMs = 1234;
    InventoryHost::CHostConfiguration config;
    std::string error;
    ASSERT_TRUE(config.Load(options, error)) << error;
    ASSERT_TRUE(config.NeedsEmbeddedServer());

    config.UseEmbeddedServer("127.0.0.1", 4321, "/tmp/x/password", "/tmp/x/certificate.pem");
    std::vector<std::string> problems;
    ASSERT_TRUE(config.Validate(problems)) << problems.front();

    const Keystone::CKeystoneConfig& parsed = config.Parsed();
    EXPECT_EQ(parsed.server.BaseUrl(), "https://127.0.0.1:4321");
    EXPECT_EQ(parsed.caFile, "/tmp/x/certificate.pem") << "the embedded server's own certificate is the one trusted";
    EXPECT_FALSE(parsed.insecureSkipTlsVerify);
    EXPECT_EQ(parsed.userName, "operator");
    EXPECT_EQ(parsed.passwordFile, "/tmp/x/password");
    EXPECT_EQ(parsed.defaultTimeoutMs, 1234u);
}

using HostConfigurationFileTest = HostFixture;

TEST_F(HostConfigurationFileTest, KeepsTheFileKeysTheOptionsDoNotName) {
    {
        std::ofstream(Path("client.json"))
            << R"({"Server":{"Scheme":"https","Host":"old.example.org","Port":8443},"UserName":"filer",)"
            << R"("Password":"from-file","DefaultTimeoutMs":777,"ClientDataFolder":"/data"})";
    }
    InventoryHost::HostOptionsStruct options;
    options.configFile = Path("client.json");
    options.serverUrl = "https://new.example.org";
    options.passwordFile = Path("password");
    InventoryHost::CHostConfiguration config;
    std::string error;
    ASSERT_TRUE(config.Load(options, error)) << error;
    EXPECT_FALSE(config.NeedsEmbeddedServer());
    std::vector<std::string> problems;
    ASSERT_TRUE(config.Validate(problems)) << problems.front();

    const Keystone::CKeystoneConfig& parsed = config.Parsed();
    EXPECT_EQ(parsed.server.BaseUrl(), "https://new.example.org:443");
    EXPECT_EQ(parsed.userName, "filer");
    EXPECT_EQ(parsed.password, "") << "a password file given on the command line replaces the file's password";
    EXPECT_EQ(parsed.passwordFile, Path("password"));
    EXPECT_EQ(parsed.defaultTimeoutMs, 777u);
    EXPECT_EQ(parsed.clientDataFolder, "/data");
}

}  // namespace
}  // namespace HostTest
