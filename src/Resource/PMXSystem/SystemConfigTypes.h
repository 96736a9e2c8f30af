#pragma once
// Values of the management service's and the framework's system configuration.

#include <cstdint>

namespace Inventory {
namespace SystemConfig {

// The network time-out factor of the general configuration
// ("/SysConfig/NetOvertime/Value"); -1 when the configuration gives none.
enum NetOverTime : std::int32_t {
    NET_OVER_TIME_UNSET = -1,
};

// The first day of the week: the server's "FirstDay" number, stored as it
// comes. 0 until a download has set it.
enum WeekScheduleConfig : std::int32_t {
    WEEK_FIRST_DAY_UNSET = 0,
};

}  // namespace SystemConfig

namespace DeviceAccessTypeConfig {

// How the client reaches devices; nothing in this library sets it, other
// plug-ins may.
enum DeviceAccessType : std::int32_t {
    DEVICE_ACCESS_TYPE_UNSET = 0,
};

}  // namespace DeviceAccessTypeConfig
}  // namespace Inventory
