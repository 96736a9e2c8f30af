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

}  // namespace SystemConfig
}  // namespace Inventory
