// The host program end to end: a simulated central server over real HTTP on
// loopback, the built inventory-host and libInventory.so, as a user runs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "central_sim/Endpoints.h"

namespace HostTest {
namespace {

// Each fragment is found in `text` after the one before it.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& fragments) {
    std::size_t at = 0;
    for (const std::string& fragment : fragments) {
        const std::size_t found = text.find(fragment, at);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "\"" << fragment << "\" missing or out of order in:\n" << text;
        }
        at = found + fragment.size();
    }
    return ::testing::AssertionSuccess();
}

using HostRunTest = HostFixture;

TEST_F(HostRunTest, RunsTheLifecycleToASummaryAndExitsZero) {
    const HostRunStruct run = Run(ServerArguments(Path("password")));

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    EXPECT_TRUE(InOrder(run.out, {"Init: ok", "Start: ok", "login as \"operator\" at " + ServerUrl() + ": ok",
                                  "UpdateFrame(0): ok", "Inventory summary", "StopWorking(0): ok", "UnInit: ok"}));
    bool loggedIn = false;
    for (const CentralSim::JournalEntryStruct& entry : m_server->Journal().ForPath(CentralSim::Paths::kLogin)) {
        loggedIn = loggedIn || entry.httpStatus == 200;
    }
    EXPECT_TRUE(loggedIn) << "the server saw no successful login";
}

TEST_F(HostRunTest, WithoutAServerItRunsAnEmbeddedOneAndRemovesItsPasswordFile) {
    const HostRunStruct run = Run({"--sites", "0", "--area-depth", "2", "--area-fan-out", "2"});

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    EXPECT_TRUE(InOrder(run.out, {"embedded central-sim at http://127.0.0.1:", "serving 3 areas", "Init: ok",
                                  "login as \"admin\"", "Inventory summary", "UnInit: ok"}));
    // The temporary password folder lived in TMPDIR, the fixture's folder.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        EXPECT_EQ(entry.path().filename().string().rfind("inventory-host-", 0), std::string::npos)
            << entry.path() << " was left behind";
    }
}

// Three sites of four areas each (one root, three children); every area holds
// every device-backed kind, the central areas also external-platform elements,
// e-maps, and the central site its icons, record settings and deploy groups.
TEST_F(HostRunTest, PrintsEveryKindOfEverySiteAsTheEmbeddedServerGeneratedIt) {
    const HostRunStruct run =
        Run({"--sites", "2", "--area-depth", "2", "--area-fan-out", "3", "--cameras-per-area", "5",
             "--doors-per-area", "1", "--alarm-inputs-per-area", "2", "--elevators-per-area", "1",
             "--radars-per-area", "1", "--others-per-area", "1", "--third-party-per-area", "1"});

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    EXPECT_TRUE(InOrder(run.out, {"sites: 3\n", "areas: 12\n", "cameras: 60\n", "doors: 12\n", "alarm inputs: 24\n",
                                  "elevators: 12\n", "radars: 12\n", "third-party elements: 4\n",
                                  "other elements: 12\n", "e-maps: 4\n", "record servers: 1\n", "icons: 4\n",
                                  "record settings: 20\n", "deploy-control groups: 3\n"}))
        << run.out;
}

TEST_F(HostRunTest, AWrongPasswordIsRefusedWithOneClearLine) {
    const HostRunStruct run = Run(ServerArguments(Path("wrong-password")));

    EXPECT_EQ(run.exitCode, 1) << run.Transcript();
    EXPECT_NE(run.ErrLineWith("inventory-host: login refused for user \"operator\" at " + ServerUrl() +
                              ": wrong user name or password"),
              "")
        << run.Transcript();
    EXPECT_EQ(run.out.find("Inventory summary"), std::string::npos);
    // The library is shut down on the way out all the same.
    EXPECT_TRUE(InOrder(run.out, {"Init: ok", "login as", "failed", "StopWorking(0): ok", "UnInit: ok"}));
}

TEST_F(HostRunTest, AnUnreachableServerFailsWithOneClearLine) {
    const std::string url = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    std::vector<std::string> arguments = ServerArguments(Path("password"));
    arguments[1] = url;

    const HostRunStruct run = Run(arguments);

    EXPECT_EQ(run.exitCode, 1) << run.Transcript();
    EXPECT_NE(run.ErrLineWith("inventory-host: cannot reach the server at " + url), "") << run.Transcript();
    EXPECT_EQ(run.out.find("Inventory summary"), std::string::npos);
}

TEST_F(HostRunTest, SkippingTheTlsCheckWarns) {
    std::vector<std::string> arguments = ServerArguments(Path("password"));
    arguments[1] = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    arguments.push_back("--insecure-skip-tls-verify");

    const HostRunStruct run = Run(arguments);

    EXPECT_NE(run.ErrLineWith("inventory-host: warning: the server's certificate and host name are not checked"), "")
        << run.Transcript();
}

TEST_F(HostRunTest, NoPasswordReachesTheOutputOrTheLog) {
    for (const char* passwordFile : {"password", "wrong-password"}) {
        SCOPED_TRACE(passwordFile);
        std::filesystem::remove(Path("host.log"));

        const HostRunStruct run = Run(ServerArguments(Path(passwordFile)));
        const std::string log = ReadLog();

        EXPECT_NE(log.find("CommLayer"), std::string::npos) << "the log captured nothing:\n" << log;
        for (const std::string& secret : {m_password, m_wrongPassword}) {
            EXPECT_EQ(run.out.find(secret), std::string::npos) << run.Transcript();
            EXPECT_EQ(run.err.find(secret), std::string::npos) << run.Transcript();
            EXPECT_EQ(log.find(secret), std::string::npos) << log;
        }
    }
}

}  // namespace
}  // namespace HostTest
