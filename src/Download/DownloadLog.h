#pragma once
// Log lines of the request and download code: the narrow limits of this part
// of the library, with the short function name given explicitly, for helpers
// that log on behalf of the request that called them.
//
//   DOWNLOAD_LOG_ERROR_AS(request.function, "%s, [MainError: %d],[SubError: %d]", text, main, sub);
//
// Code that logs for itself uses INVENTORY_LOG_INFO_NARROW and
// INVENTORY_LOG_ERROR_NARROW (WrenBase/Log.h), which take __func__.
//
// The physical, status, search and person requests keep the library's
// standard limits: REQUEST_LOG_ERROR_AS and REQUEST_LOG_INFO_AS, and
// Wren::Base::kStandardLogLimits in their WebServiceRequestStruct.

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "WrenBase/Log.h"

namespace Inventory {
namespace details {

// Where a path's file name starts, as log4cxx finds it for a location.
constexpr std::size_t ShortFileNameAt(std::string_view path) {
    return path.rfind(LOG4CXX_SHORT_FILENAME_SPLIT_CHAR) + 1;  // npos + 1: the whole path
}

}  // namespace details
}  // namespace Inventory

// The location LOG4CXX_LOCATION gives, its short file name found by the
// compiler: log4cxx's macro scans the path back for it on every line, which
// costs a listed element's read more than the rest of its line (these lines
// are written per element).
#if defined(__LOG4CXX_FUNC__)
#define DOWNLOAD_LOG_LOCATION                                                                                 \
    ::log4cxx::spi::LocationInfo(                                                                             \
        __FILE__,                                                                                             \
        __FILE__ + std::integral_constant<std::size_t, ::Inventory::details::ShortFileNameAt(__FILE__)>::value, \
        __LOG4CXX_FUNC__, __LINE__)
#else
#define DOWNLOAD_LOG_LOCATION LOG4CXX_LOCATION  // no location kept
#endif
#define DOWNLOAD_LOG_WITH(level, limits, logger, function, format, ...)                                     \
    ::Wren::Base::details::CLog::Instance().Write(::Wren::Base::LogLevel::level, (limits), (logger), (function), \
                                                  DOWNLOAD_LOG_LOCATION, "" format, ##__VA_ARGS__)

#define DOWNLOAD_LOG_ERROR_AS(function, format, ...)                                                        \
    DOWNLOAD_LOG_WITH(Error, ::Wren::Base::kNarrowLogLimits, ::Wren::Base::LoggerName::kInventoryError, \
                      (function), format, ##__VA_ARGS__)
#define DOWNLOAD_LOG_INFO_AS(function, format, ...)                                                        \
    DOWNLOAD_LOG_WITH(Info, ::Wren::Base::kNarrowLogLimits, ::Wren::Base::LoggerName::kInventoryInfo, \
                      (function), format, ##__VA_ARGS__)

#define REQUEST_LOG_ERROR_AS(function, format, ...)                                                           \
    DOWNLOAD_LOG_WITH(Error, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryError, \
                      (function), format, ##__VA_ARGS__)
#define REQUEST_LOG_INFO_AS(function, format, ...)                                                           \
    DOWNLOAD_LOG_WITH(Info, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryInfo, \
                      (function), format, ##__VA_ARGS__)
