#pragma once
// Identifiers and resource type codes shared by every part of the library and
// by the plug-ins that call it.

#include <cstdint>

namespace Inventory {

// Identifier of every resource (site, area, element, device, server, ...).
using ID = std::uint32_t;

// "No resource" or "every resource": the parent of a root area, all sites.
constexpr ID INVALID_ID = 0xFFFFFFFFu;

// The central site the client is logged in to; every other site id is a
// remote site.
constexpr ID kHostWorkstationID = 0;

}  // namespace Inventory

namespace comm_method {

// The 32-bit code naming a kind of resource. It keys every per-type map,
// filter and download. The enumeration has a fixed underlying type, so any
// code the server sends can be held (static_cast from its integer); the codes
// whose kind is the server's own carry their number in their name.
enum ResourceType : std::int32_t {
    RESOURCE_NONE = 0,

    // Logical elements (1000 to 1999).
    RESOURCE_CAMERA = 1001,
    RESOURCE_DOOR = 1002,
    RESOURCE_ALARM_INPUT = 1003,
    RESOURCE_OTHER_ELEMENT_1004 = 1004,
    RESOURCE_ELEVATOR = 1005,
    RESOURCE_RADAR = 1006,
    RESOURCE_OTHER_ELEMENT_1007 = 1007,
    RESOURCE_ALARM_SUBSYSTEM = 1008,
    RESOURCE_OTHER_ELEMENT_1009 = 1009,
    RESOURCE_AREA = 1010,
    RESOURCE_OTHER_ELEMENT_1026 = 1026,
    RESOURCE_OTHER_ELEMENT_1027 = 1027,
    RESOURCE_OTHER_ELEMENT_1033 = 1033,
    RESOURCE_FAVORITES = 1100,
    RESOURCE_FAVORITES_CHANGE = 1103,
    RESOURCE_AREA_CUSTOM_FIELD = 1104,

    // Physical devices (2000 to 2999).
    RESOURCE_ENCODE_DEVICE = 2001,
    RESOURCE_ACCESS_CONTROLLER = 2002,
    RESOURCE_OTHER_ELEMENT_2004 = 2004,  // held as an other element, not a device
    RESOURCE_ALARM_HOST = 2005,
    RESOURCE_ELEVATOR_CONTROLLER = 2006,
    RESOURCE_VIDEO_INTERCOM = 2008,
    RESOURCE_NETWORK_DEVICE = 2010,
    RESOURCE_INFORMATION_RELEASE = 2012,
    RESOURCE_DEVICE_2020 = 2020,
    RESOURCE_DEVICE_2025 = 2025,

    // Servers.
    RESOURCE_RECORD_SERVER = 3001,
    RESOURCE_STREAM_MEDIA_SERVER = 3002,
    RESOURCE_INTELLIGENT_SERVER = 3004,
    RESOURCE_INTELLIGENT_SERVER_CHANGE = 3005,

    // E-maps and map configuration.
    RESOURCE_EMAP = 7000,
    RESOURCE_EMAP_CHANGE = 7001,
    RESOURCE_HOT_SPOT = 7002,
    RESOURCE_GIS_CONFIG = 7007,
    RESOURCE_MAP_CONFIG = 7008,

    // Sites and platform configuration.
    RESOURCE_WORKSTATION = 11000,
    RESOURCE_WORKSTATION_CHANGE = 11001,
    RESOURCE_HOST_WORKSTATION_CHANGE = 11002,
    RESOURCE_SYSTEM_RESOURCE = 11003,
    RESOURCE_PLATFORM_CONFIG = 11004,
    RESOURCE_WEEK_SCHEDULE = 14003,
    RESOURCE_ICON = 14004,
    RESOURCE_CLOUD_ACCOUNT = 14005,
    RESOURCE_WATER_MARK = 14006,
    RESOURCE_CAMERA_SERIAL = 14200,

    RESOURCE_THIRD_PARTY_ELEMENT = 15000,
    RESOURCE_VIEW = 16000,
    RESOURCE_VIEW_GROUP = 16001,
    RESOURCE_VIEW_GROUP_ALL = 16002,  // view-group updates filed under INVALID_ID
    RESOURCE_RECORD_SETTING = 18001,
    RESOURCE_DEPLOY_CONTROL_GROUP = 32101,
};

static_assert(sizeof(ResourceType) == 4, "resource type codes are 32-bit");

}  // namespace comm_method
