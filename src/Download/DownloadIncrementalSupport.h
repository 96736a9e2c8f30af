#pragma once
// What the on-demand downloads of the download manager share: the refusal
// they report and its log line.

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

// A refused on-demand download: sub-system 2, main error 20, sub error 2.
inline Wren::Base::Error::ErrorCode RefusedDownloadError() {
    return Wren::Base::Error::ErrorCode(DownloadError::kSubSystem, DownloadError::kMainError,
                                        DownloadError::kRefused);
}

// Logs the refusal of `function`'s start on the error logger.
inline void LogRefusedStart(const char* function, const Wren::Base::Error::ErrorCode& error) {
    DOWNLOAD_LOG_ERROR_AS(function, "Start Download, failed. error code:%d", error.GetSubError());
}

}  // namespace details
}  // namespace Inventory
