#pragma once
// Extension records of the device categories that carry more than an
// encoding device: alarm hosts, elevator controllers, network switches and
// information-release terminals. (Access controllers and video-intercom
// devices have theirs in IBasePublicDef/DeviceExtend.h.) The codes are
// stored as the server sends them; a missing integer key reads -1.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

struct AlarmHostDeviceExtend {
    std::int32_t alarm_host_type = 200;  // the device's sub-category
};

struct ElevatorControllerExtend {
    bool b_arming_status = false;  // the server's arming state 0 means armed
    std::string str_arming_ip;
};

struct NetworkDeviceExtend {
    struct NetworkPort {
        ID id = INVALID_ID;
        std::int32_t port_no = -1;
        std::string guid;
        std::string name;
        bool b_enabled = false;
        bool b_flow_ctrl_enabled = false;
        std::int32_t speed = 1;
        std::int32_t port_mode = 1;
        std::int32_t reserved = 0;  // not in the answer
    };

    std::int32_t switch_type = 1;
    std::string device_model;
    std::int32_t port_num = 0;
    std::int32_t error_module = 0;  // the switch's own last error
    std::int32_t error_code = 0;
    std::int32_t password_strength = 0;
    bool b_active = false;
    std::vector<NetworkPort> ports;
};

struct InformationReleaseExtend {
    struct ScreenInfo {
        std::string guid;
        std::string name;
        ID id = INVALID_ID;
        std::int32_t screen_no = -1;
        bool b_online = false;
    };

    std::vector<ScreenInfo> screens;
};

}  // namespace Inventory
