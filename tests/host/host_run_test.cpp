// The host program end to end: a simulated central server over real HTTP on
// loopback, the built inventory-host and libInventory.so, as a user runs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A clean run shows no line of the library's: nothing at a log level.
void ExpectNoLevelWords(const std::string& text) {
    for (const char* level : {"ERROR", "WARN"}) {
        EXPECT_EQ(text.find(level), std::string::npos) << level << " in:\n" << text;
    }
}

using HostRunTest = HostFixture;

TEST_F(HostRunTest, LogsInBeforeInitAndNoRequestGoesWithoutASession) {
    const HostRunStruct run = Run(ServerArguments(Path("password")));

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    EXPECT_TRUE(InOrder(run.out, {"business library: ok", "login as \"operator\" at " + ServerUrl() + ": ok",
                                  "Init: ok", "Start: ok", "initial download: finished", "Inventory summary",
                                  "StopWorking(0): ok", "UnInit: ok"}));
    // Init starts the initial download at once: anything it asks before the
    // login would be refused for want of a session.
    const std::vector<CentralSim::JournalEntryStruct> journal = m_server->Journal().Snapshot();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().path, CentralSim::Paths::kLogin);
    for (const CentralSim::JournalEntryStruct& entry : journal) {
        if (entry.path == CentralSim::Paths::kLogin) {
            EXPECT_EQ(entry.httpStatus, 200u);
            continue;
        }
        EXPECT_TRUE(entry.tokenValid) << entry.method << " " << entry.path << " (site " << entry.listenerSiteId
                                      << ") went without a valid session";
    }
}

TEST_F(HostRunTest, WithoutAServerItRunsAQuietHttpsOneAndRemovesItsFiles) {
    const HostRunStruct run =
        Run({"--sites", "0", "--area-depth", "2", "--area-fan-out", "2", "--data-dir", m_folder});

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    EXPECT_TRUE(InOrder(run.out, {"embedded central-sim at https://127.0.0.1:", "serving 3 areas",
                                  "library log: " + DefaultLogPath() + "\n", "login as \"admin\" at https://",
                                  "Init: ok", "Inventory summary", "UnInit: ok"}));
    EXPECT_EQ(run.err, "") << "a clean run writes nothing on stderr";
    ExpectNoLevelWords(run.out);
    // The library's lines went to the log, and none of them tells of a
    // failed or refused request.
    const std::string log = ReadFile(DefaultLogPath());
    EXPECT_NE(log.find("[InitInventory]resource plugin start init."), std::string::npos) << log;
    for (const char* failure : {"failed", "refused", "[SubError:"}) {
        EXPECT_EQ(log.find(failure), std::string::npos) << failure << " in the log:\n" << log;
    }
    // The password and certificate folders lived in TMPDIR, the fixture's folder.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        EXPECT_EQ(entry.path().filename().string().rfind("inventory-host-", 0), std::string::npos)
            << entry.path() << " was left behind";
    }
}

TEST_F(HostRunTest, VerboseRunsShowTheLibraryLinesToo) {
    const HostRunStruct run =
        Run({"--sites", "0", "--area-depth", "1", "--verbose", "--data-dir", m_folder});

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    EXPECT_NE(run.ErrLineWith("ERROR [" ), "") << run.Transcript();
    EXPECT_NE(run.ErrLineWith("[InitInventory]resource plugin start init."), "") << run.Transcript();
    EXPECT_NE(ReadFile(DefaultLogPath()).find("[InitInventory]resource plugin start init."), std::string::npos);
}

// Every count that differs from what the embedded server holds says why.
TEST_F(HostRunTest, EachCountThatDiffersFromTheServerSaysWhy) {
    const HostRunStruct run = Run({"--sites", "1", "--area-depth", "2", "--area-fan-out", "2", "--emaps-per-area",
                                   "1", "--data-dir", m_folder});

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    // 3 areas a site, one e-map and 3 devices (5 cameras, 1 door and 1 alarm
    // input an area on 8 channels a device) each.
    EXPECT_TRUE(InOrder(run.out, {"\nareas: 6\n", "cameras: 30\n",
                                  "e-maps: 3  (server holds 6: only the central site's e-maps are downloaded at "
                                  "start)\n",
                                  "devices: 3  (server holds 6: only the central site's devices are downloaded at "
                                  "start)\n",
                                  "stream-media servers: 0  (server holds 1: stream-media servers come only with "
                                  "change synchronisation)\n"}))
        << run.out;
}

// Three sites of four areas each (one root, three children); every area holds
// every device-backed kind and an e-map, the central areas also
// external-platform elements, and the central site its icons, record settings
// and deploy groups. Only the central site's e-maps are downloaded.
TEST_F(HostRunTest, PrintsEveryKindOfEverySiteAsTheEmbeddedServerGeneratedIt) {
    const HostRunStruct run =
        Run({"--sites", "2", "--area-depth", "2", "--area-fan-out", "3", "--cameras-per-area", "5",
             "--doors-per-area", "1", "--alarm-inputs-per-area", "2", "--elevators-per-area", "1",
             "--radars-per-area", "1", "--others-per-area", "1", "--third-party-per-area", "1"});

    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    EXPECT_TRUE(InOrder(run.out, {"sites: 3\n", "areas: 12\n", "cameras: 60\n", "doors: 12\n", "alarm inputs: 24\n",
                                  "elevators: 12\n", "radars: 12\n", "third-party elements: 4\n",
                                  "other elements: 12\n",
                                  "e-maps: 4  (server holds 12: only the central site's e-maps are downloaded at "
                                  "start)\n",
                                  "record servers: 1\n", "icons: 4\n",
                                  "record settings: 20\n", "deploy-control groups: 3\n"}))
        << run.out;
}

// A server that refuses the login, or answers everything with HTTP 500:
// one line on stderr with the reason and the log, and the plug-in is never
// started, since the framework starts it only after a login.
TEST_F(HostRunTest, AFailedLoginGivesOneLineThatNamesTheLog) {
    struct CaseStruct {
        const char* name;
        const char* passwordFile;
        bool answer500;
        std::string reason;  // the line without "inventory-host: " and the log
    };
    const std::string who = "\"operator\" at " + ServerUrl();
    const CaseStruct cases[] = {
        {"refused", "wrong-password", false, "login refused for user " + who + ": wrong user name or password"},
        {"HTTP 500", "password", true, "login as " + who + " failed (the server answered with HTTP status 500"},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->Faults().Clear();
        if (c.answer500) {
            CentralSim::FaultStruct fault;
            fault.kind = CentralSim::FaultKind::kHttpStatus;
            fault.httpStatus = 500;
            fault.persistent = true;
            m_server->Faults().Add(fault);
        }

        const HostRunStruct run = Run(ServerArgumentsWithDefaultLog(Path(c.passwordFile)));

        EXPECT_EQ(run.exitCode, 1) << run.Transcript();
        const std::string prefix = "inventory-host: " + c.reason;
        const std::string suffix = "(log: " + DefaultLogPath() + ")\n";
        EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.Transcript();
        ASSERT_GE(run.err.size(), suffix.size()) << run.Transcript();
        EXPECT_EQ(run.err.substr(run.err.size() - suffix.size()), suffix) << run.Transcript();
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line only:\n" << run.err;
        EXPECT_EQ(run.out.find("Inventory summary"), std::string::npos);
        EXPECT_EQ(run.out.find("Init"), std::string::npos) << run.Transcript();
        EXPECT_TRUE(std::filesystem::exists(DefaultLogPath()));
    }
}

// The host site's lists fail, or only the remote site's, after the host
// site's download reported success: a failure either way.
TEST_F(HostRunTest, AFailedDownloadExitsNonZeroAfterTheSummary) {
    struct CaseStruct {
        const char* name;
        std::int64_t failingSite;  // the site whose area list fails; -1: every one
        const char* areas;         // the summary's line
    };
    const CaseStruct cases[] = {
        {"every site", -1, "\nareas: 0\n"},
        {"the remote site", 1, "\nareas: 3\n"},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->Faults().Clear();
        CentralSim::FaultStruct fault;
        fault.kind = CentralSim::FaultKind::kErrorEnvelope;
        fault.path = CentralSim::Paths::kAreas;
        fault.bodySiteId = c.failingSite;
        fault.persistent = true;
        m_server->Faults().Add(fault);

        const HostRunStruct run = Run(ServerArgumentsWithDefaultLog(Path("password")));

        EXPECT_EQ(run.exitCode, 1) << run.Transcript();
        EXPECT_TRUE(InOrder(run.out, {"Init: ok", "initial download: failed", "Inventory summary", c.areas,
                                      "StopWorking(0): ok", "UnInit: ok"}))
            << run.Transcript();
        const std::string line = run.ErrLineWith("inventory-host: the initial download failed (");
        EXPECT_NE(line, "") << run.Transcript();
        EXPECT_NE(line.find("(log: " + DefaultLogPath() + ")"), std::string::npos) << line;
    }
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
