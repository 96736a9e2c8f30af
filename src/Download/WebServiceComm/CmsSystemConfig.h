#pragma once
// Requests for the management service's system settings, from the central
// server. Each is a static function that runs synchronously on the caller's
// thread and fills the value it is given only on success; it never touches
// the managers (the download engine passes a successful value on).
//
// Failure is false with the reason in the error: the transport's error when
// no answer came, otherwise the answer's envelope (main and sub error, -1
// where missing, sub-system code 1). An answer that is not JSON reads as an
// envelope without codes, so it fails too; an empty answer does as well,
// except where a request below says otherwise.

#include <string>

#include "Resource/PMXSystem/SystemConfigTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {

// The first day of the week ("FirstDay"; -1 when a successful answer gives
// none). An empty answer fails with the error untouched.
class CmsGetWeekScheduleConfig {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/WeekSchedule";
    static constexpr unsigned int kTimeoutMs = 30000;

    static bool GetCmsGetWeekScheduleConfig(CmsGetWeekScheduleConfig& result);

    Wren::Base::Error::ErrorCode error_code;
    // What a download holds until the server's answer is read.
    SystemConfig::WeekScheduleConfig first_day = static_cast<SystemConfig::WeekScheduleConfig>(1);
};

// Whether the status monitor checks everything: true only when all ten check
// switches are on. An empty answer is taken as nothing to report (true, the
// flag as it was).
class CmsGetPMXCycleConfig {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/ResourceMaintain/V0/StatusMonitor/CheckFrequency";
    static constexpr const char* kModule = "resourcemaintain.s";
    static constexpr unsigned int kTimeoutMs = 30000;

    static bool GetCmsGetPMXCycleConfig(CmsGetPMXCycleConfig& result);

    Wren::Base::Error::ErrorCode error_code;
    bool b_cycle_enabled = false;
};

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

// Read the envelope of `text` into the result's error; on a sub error of 0
// they fill the value and return true, otherwise they leave it and return
// false.
bool ParseWeekConfigRawData(CmsGetWeekScheduleConfig& result, const std::string& text);
bool ParsePMXCycleConfigRawData(CmsGetPMXCycleConfig& result, const std::string& text);

// Read the envelope of `text` into `error`; on a sub error of 0 they fill the
// value and return true, otherwise they leave it and return false.
bool PraseTemperatureUnit(int& unit, Wren::Base::Error::ErrorCode& error, const std::string& text);
bool PraseMaskConfig(bool& enabled, Wren::Base::Error::ErrorCode& error, const std::string& text);

}  // namespace details
}  // namespace Inventory
