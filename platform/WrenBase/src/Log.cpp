/*
 * Sends log lines to log4cxx and to capture sinks inside the process. A write first passes the
 * lock-free test in Wanted; then it is either kept in the thread's held lines or, if its logger
 * accepts the level, formatted and given to Emit, which logs it and runs the sinks. Configuration
 * changes are made under m_configMutex and publish the levels worth formatting in m_outputLevels.
 * The sinks have a mutex of their own, plus a count that writers read without taking it.
 */
#include "WrenBase/Log.h"

#include <log4cxx/consoleappender.h>
#include <log4cxx/file.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/propertyconfigurator.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "WrenBase/LogHold.h"

namespace Wren {
namespace Base {
namespace {

// Error shares the final return, so a value outside the enumeration also maps to ERROR.
log4cxx::LevelPtr Log4cxxLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return log4cxx::Level::getInfo();
        case LogLevel::Warn:
            return log4cxx::Level::getWarn();
        case LogLevel::Error:
            break;
    }
    return log4cxx::Level::getError();
}

// WREN_LOG_CONSOLE names the console threshold; WARN when unset or unknown.
log4cxx::LevelPtr ConsoleThresholdFromEnvironment() {
    // Read anew each time the console threshold is applied, so a changed variable takes effect at
    // the next mute, unmute or default install.
    const char* value = std::getenv("WREN_LOG_CONSOLE");
    if (value == nullptr || value[0] == '\0') {
        return log4cxx::Level::getWarn();
    }
    return log4cxx::Level::toLevel(std::string(value), log4cxx::Level::getWarn());
}

// The logger named `logger` when it writes lines of `level`, else null.
log4cxx::LoggerPtr EnabledLogger(const char* logger, LogLevel level) {
    log4cxx::LoggerPtr target = log4cxx::Logger::getLogger(logger);
    return target->isEnabledFor(Log4cxxLevel(level)) ? target : log4cxx::LoggerPtr();
}

thread_local CHeldLogLines* t_heldLines = nullptr;  // the thread's innermost CLogLineHold

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warn:
            return "WARN";
        case LogLevel::Error:
            break;
    }
    return "ERROR";
}

namespace details {

CLog& CLog::Instance() {
    // Leaked on purpose: lines may be written during static destruction.
    static CLog* log = new CLog();
    return *log;
}

CLog::CLog() {
    std::lock_guard<std::mutex> lock(m_configMutex);
    InstallDefaultConfiguration();
}

// Callers hold m_configMutex, because this rewrites m_console and the root logger's setup.
void CLog::InstallDefaultConfiguration() {
    // Asking for the root logger lets log4cxx apply a configuration named by
    // its own environment variable or found in the working directory first.
    log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    // With no console of its own, ApplyConsoleThreshold does nothing and leaves the kEveryLevel
    // stored below in force.
    m_console.reset();
    if (!root->getAllAppenders().empty()) {
        m_outputLevels.store(kEveryLevel, std::memory_order_release);  // log4cxx's own configuration decides
        return;
    }
    auto layout = std::make_shared<log4cxx::PatternLayout>(
        LOG4CXX_STR("%d{yyyy-MM-dd HH:mm:ss.SSS} %-5p [%t] %c - %m%n"));
    m_console = std::make_shared<log4cxx::ConsoleAppender>(layout,
                                                           log4cxx::ConsoleAppender::getSystemErr());
    log4cxx::helpers::Pool pool;
    m_console->activateOptions(pool);
    root->addAppender(m_console);
    // Loggers pass INFO and up so that the capture sees every line; the
    // console's own threshold keeps the output quiet.
    root->setLevel(log4cxx::Level::getInfo());
    // An install does not reset m_consoleMutes, so a mute pushed earlier also silences the new
    // console.
    ApplyConsoleThreshold();
}

// Callers hold m_configMutex. Under a configuration from a file there is no m_console, and mutes
// are then counted without any effect on the output.
void CLog::ApplyConsoleThreshold() {
    if (m_console) {
        const log4cxx::LevelPtr threshold =
            m_consoleMutes > 0 ? log4cxx::Level::getOff() : ConsoleThresholdFromEnvironment();
        m_console->setThreshold(threshold);
        // The console is the default configuration's only output: a line
        // below its threshold would be formatted for nobody.
        unsigned levels = 0;
        // With the threshold at WARN, Info fails the comparison and the bits of Warn and Error are
        // set. With it at OFF no bit is set, and only a capture sink can make a line wanted.
        for (const LogLevel level : {LogLevel::Info, LogLevel::Warn, LogLevel::Error}) {
            if (Log4cxxLevel(level)->isGreaterOrEqual(threshold)) {
                levels |= LevelBit(level);
            }
        }
        m_outputLevels.store(levels, std::memory_order_release);
    }
}

// A cheap first test that takes no lock. Yes means only that some output or sink may want the
// level; the logger's own level is checked afterwards.
bool CLog::Wanted(LogLevel level) const {
    return (m_outputLevels.load(std::memory_order_acquire) & LevelBit(level)) != 0 ||
           m_sinkCount.load(std::memory_order_acquire) > 0;
}

bool CLog::Configure(const std::string& propertiesPath) {
    try {
        std::lock_guard<std::mutex> lock(m_configMutex);
        if (!std::ifstream(propertiesPath).good()) {
            return false;  // keep what is in force
        }
        // Drops the appenders now in force, so the default console does not go on writing beside
        // those from the file.
        log4cxx::LogManager::resetConfiguration();
        const auto status = log4cxx::PropertyConfigurator::configure(log4cxx::File(propertiesPath));
        if (status != log4cxx::spi::ConfigurationStatus::Configured) {
            // Clears whatever the failed attempt may have set up before the default is built
            // again.
            log4cxx::LogManager::resetConfiguration();
            InstallDefaultConfiguration();
            return false;
        }
        // Forgetting the console keeps a later mute or unmute from replacing kEveryLevel with
        // levels worked out from a console no longer in use.
        m_console.reset();
        m_outputLevels.store(kEveryLevel, std::memory_order_release);
        return true;
    } catch (...) {
        return false;
    }
}

void CLog::UseDefaultConfiguration() {
    try {
        std::lock_guard<std::mutex> lock(m_configMutex);
        // The reset must come first: InstallDefaultConfiguration takes any appender on the root
        // logger as a configuration to leave alone.
        log4cxx::LogManager::resetConfiguration();
        InstallDefaultConfiguration();
    } catch (...) {
    }
}

// Mutes nest by count: after two pushes and one pop the count is 1 and the console stays off, and
// the second pop brings back the threshold from the environment.
void CLog::PushConsoleMute() {
    std::lock_guard<std::mutex> lock(m_configMutex);
    ++m_consoleMutes;
    ApplyConsoleThreshold();
}

void CLog::PopConsoleMute() {
    std::lock_guard<std::mutex> lock(m_configMutex);
    // A surplus pop is ignored; a count below zero would make the next push fail to mute.
    if (m_consoleMutes > 0) {
        --m_consoleMutes;
    }
    ApplyConsoleThreshold();
}

bool CLog::IsEnabled(const char* logger, LogLevel level) const {
    if (logger == nullptr || !Wanted(level)) {
        return false;
    }
    try {
        return log4cxx::Logger::getLogger(logger)->isEnabledFor(Log4cxxLevel(level));
    } catch (...) {
        return false;
    }
}

// The variadic entry points differ only in level and limits and share WriteV. It swallows what
// formatting and logging throw, so va_end is reached.
void CLog::Info(const char* logger, const char* function, const log4cxx::spi::LocationInfo& location,
                const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(LogLevel::Info, kStandardLogLimits, logger, function, location, format, args);
    va_end(args);
}

void CLog::Warn(const char* logger, const char* function, const log4cxx::spi::LocationInfo& location,
                const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(LogLevel::Warn, kStandardLogLimits, logger, function, location, format, args);
    va_end(args);
}

void CLog::Error(const char* logger, const char* function, const log4cxx::spi::LocationInfo& location,
                 const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(LogLevel::Error, kStandardLogLimits, logger, function, location, format, args);
    va_end(args);
}

void CLog::Write(LogLevel level, const LogLimits& limits, const char* logger, const char* function,
                 const log4cxx::spi::LocationInfo& location, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(level, limits, logger, function, location, format, args);
    va_end(args);
}

void CLog::WriteV(LogLevel level, const LogLimits& limits, const char* logger, const char* function,
                  const log4cxx::spi::LocationInfo& location, const char* format, va_list args) {
    if (logger == nullptr || !Wanted(level)) {
        return;
    }
    // Logging must never throw into the caller.
    try {
        // A held line is formatted now because args cannot outlive this call. Its logger's level
        // is not checked until WriteFormatted writes it out.
        if (t_heldLines != nullptr) {
            t_heldLines->Keep(level, logger, location, FormatLogLine(limits, function, format, args));
            return;
        }
        // The logger is asked before formatting, so a refused line costs no buffers.
        const log4cxx::LoggerPtr target = EnabledLogger(logger, level);
        if (target) {
            Emit(*target, logger, level, location, FormatLogLine(limits, function, format, args));
        }
    } catch (...) {
    }
}

// Takes text that is already formatted and does not look at t_heldLines. Lines written out while a
// hold is in place therefore reach the logger instead of being added again to the list being
// walked.
void CLog::WriteFormatted(LogLevel level, const char* logger, const log4cxx::spi::LocationInfo& location,
                          const std::string& text) {
    if (logger == nullptr || !Wanted(level)) {
        return;
    }
    try {
        const log4cxx::LoggerPtr target = EnabledLogger(logger, level);
        if (target) {
            Emit(*target, logger, level, location, text);
        }
    } catch (...) {
    }
}

void CLog::Emit(log4cxx::Logger& target, const char* logger, LogLevel level,
                const log4cxx::spi::LocationInfo& location, const std::string& text) {
    // EnabledLogger has already checked the level, so the line is logged without a second check.
    // Sinks get the lines the logger accepts, including those the console's threshold then drops.
    target.forcedLog(Log4cxxLevel(level), text, location);
    if (m_sinkCount.load(std::memory_order_acquire) > 0) {
        Capture(logger, level, text);
    }
}

// Returns the list that was in place so the caller can put it back; null ends holding for this
// thread. The list is not owned here and must outlive its use.
CHeldLogLines* CLog::HoldThisThreadsLines(CHeldLogLines* lines) { return std::exchange(t_heldLines, lines); }

int CLog::AddCaptureSink(CaptureSink sink) {
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    // Ids count upwards and are not reused after a removal, so an old id cannot remove a newer
    // sink.
    const int id = m_nextSinkId++;
    m_sinks.emplace_back(id, std::move(sink));
    m_sinkCount.store(static_cast<int>(m_sinks.size()), std::memory_order_release);
    return id;
}

// Waits for a capture in progress, and an unknown id changes nothing. A sink must not call this
// itself, since Capture holds the same non-recursive mutex while it runs.
void CLog::RemoveCaptureSink(int id) {
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    m_sinks.erase(std::remove_if(m_sinks.begin(), m_sinks.end(),
                                 [id](const auto& entry) { return entry.first == id; }),
                  m_sinks.end());
    m_sinkCount.store(static_cast<int>(m_sinks.size()), std::memory_order_release);
}

void CLog::Capture(const char* logger, LogLevel level, const std::string& text) {
    const LogRecord record{logger, level, text};
    // Held while the sinks run, so a sink is never called after its removal.
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    for (const auto& entry : m_sinks) {
        entry.second(record);
    }
}

}  // namespace details
}  // namespace Base
}  // namespace Wren
