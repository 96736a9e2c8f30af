#pragma once
// Records every line the framework logger writes while the capture lives,
// with the logger's own level filter applied. By default the console is
// muted meanwhile, so that tests which check their lines stay quiet.
//
//   InventoryTest::LogCapture capture;
//   RunSomething();
//   EXPECT_TRUE(capture.Contains("ClientInventoryError", "failed, strRawData empty"));
//   EXPECT_TRUE(capture.NoLineContains("secret-password"));

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "WrenBase/Log.h"

namespace InventoryTest {

// One line as a test expects it: logger, level and text.
struct LogLineStruct {
    std::string logger;
    Wren::Base::LogLevel level = Wren::Base::LogLevel::Info;
    std::string text;
};
bool operator==(const LogLineStruct& a, const LogLineStruct& b);
void PrintTo(const LogLineStruct& line, std::ostream* out);

class LogCapture {
public:
    enum class Console { kMute, kKeep };

    explicit LogCapture(Console console = Console::kMute);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every captured line, oldest first.
    std::vector<Wren::Base::LogRecord> Records() const;
    // The texts written on one logger, oldest first.
    std::vector<std::string> Texts(const std::string& logger) const;
    // The texts of one logger at one level.
    std::vector<std::string> Texts(const std::string& logger, Wren::Base::LogLevel level) const;

    // Every captured line but the transport's own line of each exchange
    // ("[ClientSynSend]..."): what a request itself wrote, oldest first.
    std::vector<LogLineStruct> RequestLines() const;

    // Whether a line on logger contains fragment.
    bool Contains(const std::string& logger, const std::string& fragment) const;
    // Lines on any logger that contain fragment.
    size_t CountContaining(const std::string& fragment) const;

    // Success when no line on any logger contains fragment; otherwise the
    // failure names the first offending line.
    ::testing::AssertionResult NoLineContains(const std::string& fragment) const;

    void Clear();

private:
    void Add(const Wren::Base::LogRecord& record);

    mutable std::mutex m_mutex;
    std::vector<Wren::Base::LogRecord> m_records;
    bool m_muted = false;
    int m_sinkId = 0;
};

}  // namespace InventoryTest
