#pragma once
// Requests for the management service's system settings, from the central
// server. Each is a static function that runs synchronously on the caller's
// thread and fills the value it is given only on success; it never touches
// the managers (the download engine passes a successful value on).
//
// Failure is false with the reason in the error: the transport's error when
// no answer came, otherwise the answer's envelope (main and sub error, -1
// where missing, sub-system code 1). An answer that is empty or not JSON reads
// as an envelope without codes, so it fails too.

#include <string>

#include "WrenBase/Error.h"

namespace Inventory {

// The temperature unit ("TemperatureLevel"; -1 when a successful answer
// gives none).
class CmsPlatformTempertureUnit {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/TemperatureUnitConfig";
    static constexpr unsigned int kTimeoutMs = 30000;

    static bool GetCmsPlatformTempertureUnit(int& unit, Wren::Base::Error::ErrorCode& error);
};

// The mask-detection switch.
class CmsPlatformMaskConfig {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/MaskConfig";
    static constexpr unsigned int kTimeoutMs = 30000;

    static bool GetCmsPlatformMaskConfig(bool& enabled, Wren::Base::Error::ErrorCode& error);
};

// Whether users must pass a secondary authentication.
class CmsGetNeedSecondaryAuth {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/Platform/V1/Permission/Security/NeedSecondaryAuthUsers";

    static bool GetCmsGetNeedSecondaryAuth(bool& needed, Wren::Base::Error::ErrorCode& error);
};

namespace details {

// Read the envelope of `text` into `error`; on a sub error of 0 they fill the
// value and return true, otherwise they leave it and return false.
bool PraseTemperatureUnit(int& unit, Wren::Base::Error::ErrorCode& error, const std::string& text);
bool PraseMaskConfig(bool& enabled, Wren::Base::Error::ErrorCode& error, const std::string& text);

}  // namespace details
}  // namespace Inventory
