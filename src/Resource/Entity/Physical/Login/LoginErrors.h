#pragma once
// The errors of device and storage-server logins.
//
// The library's own login errors carry sub-system 2 and main error 20; an
// error the device SDK reported carries main error 1 and the SDK's code.

#include <cstdint>

#include "WrenBase/Error.h"

namespace Inventory {
namespace LoginError {

constexpr int kSubSystem = 2;
constexpr int kOwnMain = 20;
constexpr int kSdkMain = 1;

// Sub errors of the library's own failures.
constexpr int kPostFailed = 2;            // a task could not be posted to the login loop
constexpr int kNotFound = 3;              // resource not found, or an empty list
constexpr int kNotSupported = 5;          // access protocol or session kind not supported
constexpr int kAlreadyLoggedIn = 2112;
constexpr int kTooManyPending = 2114;     // two non-priority logins already queued
constexpr int kNoAddress = 2119;          // a host name resolved to no address
constexpr int kCredentialTooLong = 2120;  // address, user name or password does not fit the SDK record
constexpr int kTokenNotDecrypted = 2121;  // an NVR sub-system token did not decipher

// SDK codes the login code tells apart.
constexpr std::uint32_t kSdkPasswordError = 1;
constexpr std::uint32_t kSdkNetworkFailed = 7;
constexpr std::uint32_t kSdkUserRefused = 47;
constexpr std::uint32_t kSdkUserLocked = 153;
constexpr std::uint32_t kSdkDeviceTypeError = 2100;

// Wrong password, locked user, wrong device type: trying again cannot help,
// so these end the re-login attempts.
inline bool EndsRetries(std::uint32_t sdkCode) {
    return sdkCode == kSdkPasswordError || sdkCode == kSdkUserLocked || sdkCode == kSdkDeviceTypeError;
}

inline Wren::Base::Error::ErrorCode Own(int sub) { return Wren::Base::Error::ErrorCode(kSubSystem, kOwnMain, sub); }

// The error of a failed login result: its main error (1 for the SDK, 20 for
// the library's own) and sub error, under the login sub-system.
inline Wren::Base::Error::ErrorCode OfResult(std::uint32_t main, std::uint32_t sub) {
    return Wren::Base::Error::ErrorCode(kSubSystem, static_cast<int>(main), static_cast<int>(sub));
}

// The error of an operation on an entity that left the model (no sub-system).
inline Wren::Base::Error::ErrorCode EntityGone() { return Wren::Base::Error::ErrorCode(kOwnMain, 2); }

}  // namespace LoginError
}  // namespace Inventory
