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

#include "WrenBase/Log.h"

#define DOWNLOAD_LOG_ERROR_AS(function, format, ...)                                                  \
    WREN_LOG_AS(Error, ::Wren::Base::kNarrowLogLimits, ::Wren::Base::LoggerName::kInventoryError, \
                (function), format, ##__VA_ARGS__)
#define DOWNLOAD_LOG_INFO_AS(function, format, ...)                                                  \
    WREN_LOG_AS(Info, ::Wren::Base::kNarrowLogLimits, ::Wren::Base::LoggerName::kInventoryInfo, \
                (function), format, ##__VA_ARGS__)

#define REQUEST_LOG_ERROR_AS(function, format, ...)                                                     \
    WREN_LOG_AS(Error, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryError, \
                (function), format, ##__VA_ARGS__)
#define REQUEST_LOG_INFO_AS(function, format, ...)                                                     \
    WREN_LOG_AS(Info, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryInfo, \
                (function), format, ##__VA_ARGS__)
