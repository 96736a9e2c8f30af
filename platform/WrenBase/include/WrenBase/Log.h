#pragma once
// The framework logger: a process-wide singleton on log4cxx.
//
// Every line is formatted in two bounded stages (LogFormat.h) and sent with its
// source location to a named log4cxx logger. Formats are string literals
// checked by the compiler; outside text (server answers, device names) only
// ever travels as a %s argument.
//
//   INVENTORY_LOG_ERROR("failed, [MainError: %d],[SubError: %d]", main, sub);
//   WREN_LOG(Warn, Wren::Base::LoggerName::kCommLayer, "failed: %d", code);
//   WREN_LOG_PIECES_NARROW(Info, Wren::Base::LoggerName::kInventoryInfo,
//                          "GetCmsAreaList raw data %s", body);
//
// The bracketed prefix is the calling function's plain name (__func__), so a
// line from CAreaManager::ModifyArea starts "[ModifyArea]".
//
// Without a configuration file, lines at WARN and above go to stderr; the
// environment variable WREN_LOG_CONSOLE sets another threshold ("ERROR",
// "INFO", "OFF", ...). Our loggers stay enabled from INFO up either way, so
// the capture hook below sees every line.

#include <log4cxx/spi/location/locationinfo.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "WrenBase/LogFormat.h"

namespace log4cxx {
class ConsoleAppender;
class Logger;
}

namespace Wren {
namespace Base {

enum class LogLevel { Info, Warn, Error };

const char* LogLevelName(LogLevel level);

namespace LoggerName {
inline constexpr const char* kInventoryInfo = "ClientInventoryInfo";
inline constexpr const char* kInventoryError = "ClientInventoryError";
inline constexpr const char* kWarningAndMore = "ClientWarningAndMore";
inline constexpr const char* kInventoryWebsocket = "ClientInventoryWebsocket";
inline constexpr const char* kCommLayer = "CommLayer";
inline constexpr const char* kKeystone = "Keystone";
inline constexpr const char* kHostDeck = "hostdeck";
}  // namespace LoggerName

// One line as it was handed to log4cxx.
struct LogRecord {
    std::string logger;
    LogLevel level = LogLevel::Info;
    std::string text;  // after the "[function]message" stage
};

class CHeldLogLines;

namespace details {

class CLog {
public:
    using CaptureSink = std::function<void(const LogRecord&)>;

    static CLog& Instance();

    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // Standard limits.
    void Info(const char* logger, const char* function, const log4cxx::spi::LocationInfo& location,
              const char* format, ...) __attribute__((format(printf, 5, 6)));
    void Warn(const char* logger, const char* function, const log4cxx::spi::LocationInfo& location,
              const char* format, ...) __attribute__((format(printf, 5, 6)));
    void Error(const char* logger, const char* function, const log4cxx::spi::LocationInfo& location,
               const char* format, ...) __attribute__((format(printf, 5, 6)));

    void Write(LogLevel level, const LogLimits& limits, const char* logger, const char* function,
               const log4cxx::spi::LocationInfo& location, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    // A line formatted before, written now as Write would have written it
    // (held lines, LogHold.h).
    void WriteFormatted(LogLevel level, const char* logger, const log4cxx::spi::LocationInfo& location,
                        const std::string& text);
    // From now on the lines this thread writes go into `lines` (null: out
    // again); returns the holder in force before. For CLogLineHold.
    static CHeldLogLines* HoldThisThreadsLines(CHeldLogLines* lines);

    // Whether a line of this level on this logger would be written.
    bool IsEnabled(const char* logger, LogLevel level) const;

    // Replaces the configuration with a log4cxx properties file. On failure
    // (unreadable or unusable file) the default configuration is in force and
    // false is returned.
    bool Configure(const std::string& propertiesPath);
    // Back to the built-in configuration (console on stderr, see above).
    void UseDefaultConfiguration();

    // Silences the default console while at least one mute is held.
    void PushConsoleMute();
    void PopConsoleMute();

    // Test hook: every written line is also handed to each sink, after the
    // logger's level filter. Sinks run under a lock and must not log.
    int AddCaptureSink(CaptureSink sink);
    void RemoveCaptureSink(int id);

private:
    CLog();

    void WriteV(LogLevel level, const LogLimits& limits, const char* logger, const char* function,
                const log4cxx::spi::LocationInfo& location, const char* format, va_list args)
        __attribute__((format(printf, 7, 0)));
    void InstallDefaultConfiguration();
    void ApplyConsoleThreshold();
    void Capture(const char* logger, LogLevel level, const std::string& text);
    // Writes a formatted line to `target`, which is enabled for `level`, and the sinks.
    void Emit(log4cxx::Logger& target, const char* logger, LogLevel level, const log4cxx::spi::LocationInfo& location,
              const std::string& text);
    // Whether a line of this level can reach an output or a capture sink.
    bool Wanted(LogLevel level) const;
    static constexpr unsigned LevelBit(LogLevel level) { return 1u << static_cast<unsigned>(level); }
    static constexpr unsigned kEveryLevel = 0x7;

    mutable std::mutex m_configMutex;
    // The levels the configuration's outputs accept, as LevelBit flags.
    std::atomic<unsigned> m_outputLevels{kEveryLevel};
    int m_consoleMutes = 0;
    std::shared_ptr<log4cxx::ConsoleAppender> m_console;  // of the default configuration

    std::mutex m_sinkMutex;
    std::atomic<int> m_sinkCount{0};
    int m_nextSinkId = 1;
    std::vector<std::pair<int, CaptureSink>> m_sinks;
};

}  // namespace details
}  // namespace Base
}  // namespace Wren

// ---- Macros used by the library ---------------------------------------------
// level is Info, Warn or Error; logger a logger name; format a string literal.

namespace Wren {
namespace Base {
namespace details {

// Where a path's file name starts, as log4cxx finds it for a location.
constexpr std::size_t ShortFileNameAt(std::string_view path) {
    return path.rfind(LOG4CXX_SHORT_FILENAME_SPLIT_CHAR) + 1;  // npos + 1: the whole path
}

}  // namespace details
}  // namespace Base
}  // namespace Wren

// The location LOG4CXX_LOCATION gives, its short file name found by the
// compiler: log4cxx's macro scans the path back for it on every line, which
// costs a line written per listed element more than the rest of its call.
#if defined(__LOG4CXX_FUNC__)
#define WREN_LOG_LOCATION                                                                                       \
    ::log4cxx::spi::LocationInfo(                                                                               \
        __FILE__,                                                                                               \
        __FILE__ + std::integral_constant<std::size_t, ::Wren::Base::details::ShortFileNameAt(__FILE__)>::value, \
        __LOG4CXX_FUNC__, __LINE__)
#else
#define WREN_LOG_LOCATION LOG4CXX_LOCATION  // no location kept
#endif

#define WREN_LOG_AS(level, limits, logger, function, format, ...)                              \
    ::Wren::Base::details::CLog::Instance().Write(::Wren::Base::LogLevel::level, (limits),     \
                                                  (logger), (function), WREN_LOG_LOCATION,     \
                                                  "" format, ##__VA_ARGS__)

#define WREN_LOG(level, logger, format, ...) \
    WREN_LOG_AS(level, ::Wren::Base::kStandardLogLimits, logger, __func__, format, ##__VA_ARGS__)
#define WREN_LOG_NARROW(level, logger, format, ...) \
    WREN_LOG_AS(level, ::Wren::Base::kNarrowLogLimits, logger, __func__, format, ##__VA_ARGS__)

// body (a std::string or std::string_view) in pieces of kLogPieceSize bytes,
// each through its own line; format holds one %s for the piece.
#define WREN_LOG_PIECES_AS(level, limits, logger, format, body)                                 \
    do {                                                                                         \
        for (const std::string& wrenLogPiece_ :                                                  \
             ::Wren::Base::details::SplitIntoPieces((body), ::Wren::Base::kLogPieceSize)) {      \
            WREN_LOG_AS(level, limits, logger, __func__, format, wrenLogPiece_.c_str());         \
        }                                                                                        \
    } while (0)
#define WREN_LOG_PIECES(level, logger, format, body) \
    WREN_LOG_PIECES_AS(level, ::Wren::Base::kStandardLogLimits, logger, format, body)
#define WREN_LOG_PIECES_NARROW(level, logger, format, body) \
    WREN_LOG_PIECES_AS(level, ::Wren::Base::kNarrowLogLimits, logger, format, body)

#define INVENTORY_LOG_INFO(format, ...) \
    WREN_LOG(Info, ::Wren::Base::LoggerName::kInventoryInfo, format, ##__VA_ARGS__)
#define INVENTORY_LOG_ERROR(format, ...) \
    WREN_LOG(Error, ::Wren::Base::LoggerName::kInventoryError, format, ##__VA_ARGS__)
#define INVENTORY_LOG_WARN(format, ...) \
    WREN_LOG(Warn, ::Wren::Base::LoggerName::kWarningAndMore, format, ##__VA_ARGS__)
#define INVENTORY_LOG_WEBSOCKET(format, ...) \
    WREN_LOG(Info, ::Wren::Base::LoggerName::kInventoryWebsocket, format, ##__VA_ARGS__)

#define INVENTORY_LOG_INFO_NARROW(format, ...) \
    WREN_LOG_NARROW(Info, ::Wren::Base::LoggerName::kInventoryInfo, format, ##__VA_ARGS__)
#define INVENTORY_LOG_ERROR_NARROW(format, ...) \
    WREN_LOG_NARROW(Error, ::Wren::Base::LoggerName::kInventoryError, format, ##__VA_ARGS__)
#define INVENTORY_LOG_WARN_NARROW(format, ...) \
    WREN_LOG_NARROW(Warn, ::Wren::Base::LoggerName::kWarningAndMore, format, ##__VA_ARGS__)
