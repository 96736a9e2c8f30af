#pragma once
// Errors the request and download code reports of its own (sub-system 2,
// main error 20), apart from the server's envelope (sub-system 1) and the
// transport's errors (Keystone/NetTransport.h).

#include <string>

#include "WrenBase/Error.h"

namespace Inventory {
namespace DownloadError {

inline constexpr int kSubSystem = 2;
inline constexpr int kMainError = 20;

// The call was refused: a parameter it needs is missing or not usable.
inline constexpr int kRefused = 2;
// The answer cannot stand for the list asked for: the request failed
// without saying why (an empty first answer), or the server's pages never
// add up to the total it announces.
inline constexpr int kIncompleteAnswer = 2001;

// Replaces main, sub and sub-system code and the cascading text of `error`
// with an own error; the detail map is kept.
inline void SetOwnError(Wren::Base::Error::ErrorCode& error, int subError, const std::string& info) {
    error.SetSubSystemErrorCode(kSubSystem);
    error.SetMainError(kMainError);
    error.SetSubError(subError);
    error.SetCasadingErrorInfo(info);
}

}  // namespace DownloadError
}  // namespace Inventory
