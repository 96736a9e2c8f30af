#include "support/LogCapture.h"

namespace InventoryTest {

using Wren::Base::LogLevel;
using Wren::Base::LogRecord;
using Wren::Base::details::CLog;

LogCapture::LogCapture(Console console) : m_muted(console == Console::kMute) {
    if (m_muted) {
        CLog::Instance().PushConsoleMute();
    }
    m_sinkId = CLog::Instance().AddCaptureSink([this](const LogRecord& record) { Add(record); });
}

LogCapture::~LogCapture() {
    CLog::Instance().RemoveCaptureSink(m_sinkId);
    if (m_muted) {
        CLog::Instance().PopConsoleMute();
    }
}

void LogCapture::Add(const LogRecord& record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(record);
}

bool operator==(const LogLineStruct& a, const LogLineStruct& b) {
    return a.logger == b.logger && a.level == b.level && a.text == b.text;
}

void PrintTo(const LogLineStruct& line, std::ostream* out) {
    *out << line.logger << "/" << Wren::Base::LogLevelName(line.level) << " \"" << line.text << "\"";
}

std::vector<LogLineStruct> LogCapture::RequestLines() const {
    std::vector<LogLineStruct> lines;
    for (const LogRecord& record : Records()) {
        if (record.text.rfind("[ClientSynSend]", 0) != 0) {
            lines.push_back({record.logger, record.level, record.text});
        }
    }
    return lines;
}

std::vector<LogRecord> LogCapture::Records() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

std::vector<std::string> LogCapture::Texts(const std::string& logger) const {
    std::vector<std::string> texts;
    for (const LogRecord& record : Records()) {
        if (record.logger == logger) {
            texts.push_back(record.text);
        }
    }
    return texts;
}

std::vector<std::string> LogCapture::Texts(const std::string& logger, LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogRecord& record : Records()) {
        if (record.logger == logger && record.level == level) {
            texts.push_back(record.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(const std::string& logger, const std::string& fragment) const {
    for (const std::string& text : Texts(logger)) {
        if (text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::CountContaining(const std::string& fragment) const {
    size_t count = 0;
    for (const LogRecord& record : Records()) {
        if (record.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

::testing::AssertionResult LogCapture::NoLineContains(const std::string& fragment) const {
    for (const LogRecord& record : Records()) {
        if (record.text.find(fragment) != std::string::npos) {
            return ::testing::AssertionFailure()
                   << "\"" << fragment << "\" appears on " << record.logger << " ("
                   << Wren::Base::LogLevelName(record.level) << "): " << record.text;
        }
    }
    return ::testing::AssertionSuccess();
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

}  // namespace InventoryTest
