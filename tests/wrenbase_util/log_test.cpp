/*
 * The log macros and CLog are tested from the call to the finished record. LogCapture collects the
 * lines that pass the configured levels while it is alive, and the tests compare their logger,
 * level and text. CLog is one shared instance, so tests that change its configuration or console
 * mute put it back. Further tests cover cutting and splitting of long text, writing from several
 * threads, and CLogLineHold, which keeps one thread's lines back until their owner writes them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "WrenBase/Log.h"
#include "WrenBase/LogHold.h"
#include "support/LogCapture.h"

namespace {

using InventoryTest::LogCapture;
using Wren::Base::LogLevel;
using Wren::Base::LogRecord;
using Wren::Base::details::CLog;
namespace LoggerName = Wren::Base::LoggerName;

// Named like the library's operation so that its prefix is the real one.
void ModifyArea() { INVENTORY_LOG_ERROR("[CAreaManager::ModifyArea] failed\xA3\xAC" "area is null"); }

// The macro takes the prefix from the function it stands in, so the helper's name is part of the
// expected text.
void InitInventory() { INVENTORY_LOG_ERROR("resource plugin start init."); }

TEST(Log, LinesCarryThePlainFunctionNameAndRawBytes) {
    LogCapture capture;
    ModifyArea();
    InitInventory();
    EXPECT_EQ(capture.Texts(LoggerName::kInventoryError),
              (std::vector<std::string>{"[ModifyArea][CAreaManager::ModifyArea] failed\xA3\xAC" "area is null",
                                        "[InitInventory]resource plugin start init."}));
}

// What a record must show: its logger, its level and the complete line.
struct Routed {
    const char* logger;
    LogLevel level;
    std::string text;
};

// The calls stand in the same order as the expected table in the next test, which compares them by
// index; a new call needs a row at the same place.
void LogThroughEveryMacro() {
    INVENTORY_LOG_INFO("info %d", 1);
    INVENTORY_LOG_ERROR("error %d", 2);
    INVENTORY_LOG_WARN("warn %d", 3);
    INVENTORY_LOG_WEBSOCKET("websocket %d", 4);
    INVENTORY_LOG_INFO_NARROW("narrow info");
    INVENTORY_LOG_ERROR_NARROW("narrow error");
    INVENTORY_LOG_WARN_NARROW("narrow warn");
    WREN_LOG(Warn, LoggerName::kCommLayer, "failed, [MainError: %d],[SubError: %d]", 20, 3001);
    WREN_LOG(Error, LoggerName::kWarningAndMore, "Deploy Control group download failed: %d", 5);
    WREN_LOG(Info, LoggerName::kKeystone, "keystone");
    WREN_LOG(Info, LoggerName::kHostDeck, "hostdeck");
    // This form is given the function name, so the line starts with [Exec] and not with the
    // enclosing function.
    WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, LoggerName::kInventoryInfo, "Exec", "named %s", "explicitly");
}

TEST(Log, EachMacroWritesToItsLoggerAtItsLevel) {
    LogCapture capture;
    LogThroughEveryMacro();

    const std::vector<Routed> expected = {
        {LoggerName::kInventoryInfo, LogLevel::Info, "[LogThroughEveryMacro]info 1"},
        {LoggerName::kInventoryError, LogLevel::Error, "[LogThroughEveryMacro]error 2"},
        {LoggerName::kWarningAndMore, LogLevel::Warn, "[LogThroughEveryMacro]warn 3"},
        {LoggerName::kInventoryWebsocket, LogLevel::Info, "[LogThroughEveryMacro]websocket 4"},
        {LoggerName::kInventoryInfo, LogLevel::Info, "[LogThroughEveryMacro]narrow info"},
        {LoggerName::kInventoryError, LogLevel::Error, "[LogThroughEveryMacro]narrow error"},
        {LoggerName::kWarningAndMore, LogLevel::Warn, "[LogThroughEveryMacro]narrow warn"},
        {LoggerName::kCommLayer, LogLevel::Warn, "[LogThroughEveryMacro]failed, [MainError: 20],[SubError: 3001]"},
        {LoggerName::kWarningAndMore, LogLevel::Error, "[LogThroughEveryMacro]Deploy Control group download failed: 5"},
        {LoggerName::kKeystone, LogLevel::Info, "[LogThroughEveryMacro]keystone"},
        {"hostdeck", LogLevel::Info, "[LogThroughEveryMacro]hostdeck"},
        {LoggerName::kInventoryInfo, LogLevel::Info, "[Exec]named explicitly"},
    };
    const std::vector<LogRecord> records = capture.Records();
    // Must stop the test on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i].logger, expected[i].logger) << i;
        EXPECT_EQ(records[i].level, expected[i].level) << i;
        EXPECT_EQ(records[i].text, expected[i].text) << i;
    }
}

// The same body goes through both variants, so the two lines differ only by their limit.
void LogLong(const std::string& body) {
    INVENTORY_LOG_INFO("send info:%s", body.c_str());
    INVENTORY_LOG_INFO_NARROW("send info:%s", body.c_str());
}

TEST(Log, StandardAndNarrowMacrosCutAtTheirOwnLimits) {
    LogCapture capture;
    LogLong(std::string(2000, 'b'));
    const std::vector<std::string> texts = capture.Texts(LoggerName::kInventoryInfo);
    ASSERT_EQ(texts.size(), 2u);
    const std::string prefix = "[LogLong]send info:";
    // "send info:" uses 10 of the 959 message characters, which leaves 949 for the body. The
    // [LogLong] prefix does not count against the message limit, and the line stays below its own.
    EXPECT_EQ(texts[0], prefix + std::string(959 - 10, 'b'));
    EXPECT_EQ(texts[1], prefix + std::string(958 - 10, 'b'));
}

// The macro splits the body and writes a line for each piece, repeating the prefix and the fixed
// text; the limits are passed in so that both cases below share one function name.
void GetCmsAreaList(const std::string& body, const Wren::Base::LogLimits& limits) {
    WREN_LOG_PIECES_AS(Info, limits, LoggerName::kInventoryInfo, "GetCmsAreaList raw data %s", body);
}

TEST(Log, LongBodiesGoOutInPiecesEachThroughItsOwnLine) {
    std::string body(2500, ' ');
    // Repeating digits make a lost, repeated or shifted stretch visible in the comparison.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('0' + i % 10);

    LogCapture capture;
    // Limits of 4096 are well above a 1024-character piece with its heading, so only the splitting
    // shows: 1024, 1024 and 452 characters.
    GetCmsAreaList(body, Wren::Base::LogLimits{4096, 4096});
    const std::string prefix = "[GetCmsAreaList]GetCmsAreaList raw data ";
    EXPECT_EQ(capture.Texts(LoggerName::kInventoryInfo),
              (std::vector<std::string>{prefix + body.substr(0, 1024), prefix + body.substr(1024, 1024),
                                        prefix + body.substr(2048)}));

    capture.Clear();
    GetCmsAreaList(body, Wren::Base::kNarrowLogLimits);
    const std::vector<std::string> cut = capture.Texts(LoggerName::kInventoryInfo);
    ASSERT_EQ(cut.size(), 3u);
    // The heading inside the message is 24 characters, so a full piece makes 1048 and is cut to
    // 958, keeping 934 of the body. Splitting does not take the line limits into account.
    EXPECT_EQ(cut[0].size(), prefix.size() + 958 - std::string("GetCmsAreaList raw data ").size());
    // The last piece needs only 24 + 452 = 476 characters and stays complete.
    EXPECT_EQ(cut[2], prefix + body.substr(2048));
}

TEST(Log, DirectCallsUseTheStandardLimits) {
    LogCapture capture;
    const std::string body(3000, 'c');
    CLog::Instance().Info(LoggerName::kInventoryInfo, "GetPersonByID", LOG4CXX_LOCATION, "%s", body.c_str());
    CLog::Instance().Warn(LoggerName::kCommLayer, "Parse", LOG4CXX_LOCATION, "w");
    CLog::Instance().Error(LoggerName::kInventoryError, "Run", LOG4CXX_LOCATION, "e%d", 9);
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 3u);
    // The message is the body alone, so all 959 characters go to it; with the 15-character prefix
    // the line is 974 long, below the line limit.
    EXPECT_EQ(records[0].text, "[GetPersonByID]" + std::string(959, 'c'));
    EXPECT_EQ(records[1].level, LogLevel::Warn);
    EXPECT_EQ(records[1].text, "[Parse]w");
    EXPECT_EQ(records[2].text, "[Run]e9");
}

TEST(LogCaptureHelper, FindsAndRejectsFragments) {
    LogCapture capture;
    INVENTORY_LOG_INFO("login user %s", "operator");
    EXPECT_TRUE(capture.Contains(LoggerName::kInventoryInfo, "user operator"));
    EXPECT_FALSE(capture.Contains(LoggerName::kInventoryError, "user operator"));
    EXPECT_EQ(capture.CountContaining("operator"), 1u);
    EXPECT_TRUE(capture.NoLineContains("s3cret"));
    // The result is kept, not asserted, because this check is meant to fail and its message is
    // examined next.
    const ::testing::AssertionResult found = capture.NoLineContains("operator");
    EXPECT_FALSE(found);
    // The failure text has to name the logger, so that a failing test tells where the forbidden
    // text was written.
    EXPECT_NE(std::string(found.message()).find("ClientInventoryInfo"), std::string::npos);
}

TEST(LogCaptureHelper, CapturesOnlyWhileAlive) {
    CLog::Instance().PushConsoleMute();  // the last line has no capture to silence it
    std::vector<std::string> outer;
    {
        LogCapture first;
        {
            // Captures can overlap: a line written now reaches both of them.
            LogCapture second;
            INVENTORY_LOG_ERROR("both");
            EXPECT_EQ(second.Texts(LoggerName::kInventoryError).size(), 1u);
        }
        INVENTORY_LOG_ERROR("first only");
        // The texts are copied out here because the capture ends with this block, while the
        // comparison comes after the last line is written.
        outer = first.Texts(LoggerName::kInventoryError);
    }
    INVENTORY_LOG_ERROR("nobody");
    // Balances the push at the top; without it the console would stay muted for later tests.
    CLog::Instance().PopConsoleMute();
    // "nobody" is missing because both captures had ended. The prefix is TestBody, the method in
    // which gtest puts the body of a test.
    EXPECT_EQ(outer, (std::vector<std::string>{"[TestBody]both", "[TestBody]first only"}));
}

// Fixture for tests that replace the logging configuration. The default returns in TearDown even
// when an assertion ends the test early.
class LogConfiguration : public ::testing::Test {
protected:
    void TearDown() override {
        CLog::Instance().UseDefaultConfiguration();
        std::remove(m_path.c_str());
    }

    // Writes the text to the fixture's file and returns its path; a second call in the same test
    // would overwrite the first file.
    std::string WriteProperties(const std::string& text) {
        // One file per process: ctest runs the cases side by side.
        m_path = ::testing::TempDir() + "wb_util_log." + std::to_string(::getpid()) + ".properties";
        std::ofstream(m_path) << text;
        return m_path;
    }

    std::string m_path;
};

TEST_F(LogConfiguration, CaptureFollowsTheConfiguredLevels) {
    // The root logger lets INFO through while its only appender has the threshold OFF, so nothing
    // is printed. ClientInventoryInfo alone is raised to ERROR.
    const std::string path = WriteProperties(
        "log4j.rootLogger=INFO, silent\n"
        "log4j.appender.silent=org.apache.log4j.ConsoleAppender\n"
        "log4j.appender.silent.Threshold=OFF\n"
        "log4j.appender.silent.layout=org.apache.log4j.SimpleLayout\n"
        "log4j.logger.ClientInventoryInfo=ERROR\n");
    ASSERT_TRUE(CLog::Instance().Configure(path));

    LogCapture capture;
    INVENTORY_LOG_INFO("filtered out");
    INVENTORY_LOG_ERROR("kept");
    // A listening capture does not override a level set for the logger itself.
    EXPECT_FALSE(CLog::Instance().IsEnabled(LoggerName::kInventoryInfo, LogLevel::Info));
    EXPECT_TRUE(capture.Texts(LoggerName::kInventoryInfo).empty());
    EXPECT_EQ(capture.Texts(LoggerName::kInventoryError).size(), 1u);

    CLog::Instance().UseDefaultConfiguration();
    INVENTORY_LOG_INFO("back on");
    // The same capture goes on working after the configuration is replaced. The count is 1 because
    // the filtered line was never recorded.
    EXPECT_EQ(capture.Texts(LoggerName::kInventoryInfo).size(), 1u);
}

// With the built-in configuration the console is the only output: a line
// below its threshold is wanted only while a capture listens.
TEST_F(LogConfiguration, DefaultConsoleThresholdDecidesWhatIsWritten) {
    CLog::Instance().UseDefaultConfiguration();  // console at WARN (WREN_LOG_CONSOLE aside)
    // The variable can change the default threshold, so the two checks without a capture run only
    // when it is unset or WARN.
    const char* console = std::getenv("WREN_LOG_CONSOLE");
    if (console == nullptr || std::string(console) == "WARN") {
        EXPECT_FALSE(CLog::Instance().IsEnabled(LoggerName::kInventoryInfo, LogLevel::Info));
        EXPECT_TRUE(CLog::Instance().IsEnabled(LoggerName::kInventoryError, LogLevel::Warn));
    }
    LogCapture capture;
    // The same question as above, now with a listener: INFO is wanted although the console would
    // drop it.
    EXPECT_TRUE(CLog::Instance().IsEnabled(LoggerName::kInventoryInfo, LogLevel::Info));
    INVENTORY_LOG_INFO("seen by the capture");
    EXPECT_EQ(capture.Texts(LoggerName::kInventoryInfo).size(), 1u);
}

TEST_F(LogConfiguration, ConfiguredOutputsReceiveEveryEnabledLevel) {
    // Named per process like the properties file. TearDown does not know this path, so the test
    // removes the file itself.
    const std::string file = ::testing::TempDir() + "wb_util_log." + std::to_string(::getpid()) + ".log";
    const std::string path = WriteProperties(
        "log4j.rootLogger=INFO, file\n"
        "log4j.appender.file=org.apache.log4j.FileAppender\n"
        "log4j.appender.file.File=" + file + "\n"
        "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
        "log4j.appender.file.layout.ConversionPattern=%m%n\n");
    ASSERT_TRUE(CLog::Instance().Configure(path));
    // No capture exists here, so the configured file alone makes the level enabled.
    EXPECT_TRUE(CLog::Instance().IsEnabled(LoggerName::kInventoryInfo, LogLevel::Info));
    INVENTORY_LOG_INFO("to the file");
    // This must come before the file is read and removed.
    CLog::Instance().UseDefaultConfiguration();  // closes the file
    std::ifstream written(file);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("to the file"), std::string::npos) << text;
    std::remove(file.c_str());
}

TEST_F(LogConfiguration, MissingFileKeepsTheCurrentConfiguration) {
    // Configure reports the missing file by returning false, and the logging below shows that the
    // loggers still work.
    EXPECT_FALSE(CLog::Instance().Configure("/nonexistent/dir/log4cxx.properties"));
    LogCapture capture;
    INVENTORY_LOG_INFO("still logging");
    EXPECT_EQ(capture.Texts(LoggerName::kInventoryInfo).size(), 1u);
}

TEST(Log, ConcurrentWritersAreAllCaptured) {
    LogCapture capture;
    constexpr int kThreads = 6;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop variable changes while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                INVENTORY_LOG_INFO("thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // 6 * 300 = 1800 lines; one lost or doubled would change the count.
    EXPECT_EQ(capture.Texts(LoggerName::kInventoryInfo).size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(capture.CountContaining("thread 5 line 299"), 1u);
}

// Held lines come out later, where their owner writes them, as they would
// have been written: same logger, level and text, in order, up to a mark and
// then the rest; another thread's lines are not held meanwhile.
TEST(LogHold, HeldLinesAreWrittenLaterInTheirOrderAndOnlyTheHoldingThreadsAreHeld) {
    LogCapture capture;
    // Declared outside the hold's block, because the lines are written after the hold has ended.
    Wren::Base::CHeldLogLines lines;
    std::size_t mark = 0;
    {
        const Wren::Base::CLogLineHold hold(lines);
        INVENTORY_LOG_INFO("held %d", 1);
        // Holding applies to the thread that created the hold. The join makes this line the first
        // record, ahead of the held ones.
        std::thread([] { INVENTORY_LOG_INFO("written at once"); }).join();
        {
            // The inner hold takes over until its block ends, then lines go to the outer list
            // again. Its list is never written, so its line appears nowhere.
            Wren::Base::CHeldLogLines inner;
            const Wren::Base::CLogLineHold nested(inner);
            INVENTORY_LOG_INFO("held by the inner scope");  // dropped with it
        }
        INVENTORY_LOG_ERROR("held %s", std::string("2").c_str());  // the argument is gone before the write
        // The mark is 2 here: "held 1" and "held 2" are in the list, "held 3" comes after it.
        mark = lines.Size();
        INVENTORY_LOG_WARN("held %d", 3);
    }
    EXPECT_EQ(capture.Records().size(), 1u) << "nothing held is written on its own";
    lines.WriteUpTo(mark);
    // The hold has ended, so this line is written directly and lands between the two parts of the
    // list.
    INVENTORY_LOG_INFO("between");
    lines.WriteAll();
    lines.WriteAll();  // each line once
    std::vector<std::string> seen;
    for (const LogRecord& record : capture.Records()) {
        seen.push_back(std::string(record.logger) + " " + Wren::Base::LogLevelName(record.level) + " " + record.text);
    }
    // "written at once" comes from a lambda, whose function name is operator().
    EXPECT_EQ(seen, (std::vector<std::string>{"ClientInventoryInfo INFO [operator()]written at once",
                                              "ClientInventoryInfo INFO [TestBody]held 1",
                                              "ClientInventoryError ERROR [TestBody]held 2",
                                              "ClientInventoryInfo INFO [TestBody]between",
                                              "ClientWarningAndMore WARN [TestBody]held 3"}));
}

}  // namespace
