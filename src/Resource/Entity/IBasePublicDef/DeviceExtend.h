#pragma once
// Extension records of intercom and access-control devices, with where the
// devices are installed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

struct DeviceLocationInfo {
    std::string str_manager_zone;
    std::string str_building_number;
    std::string str_unit_number;
    std::string str_room_number;
};

class CDeviceLocationInfo : public CWrapperRecord<DeviceLocationInfo> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(str_manager_zone)
    INVENTORY_RECORD_FIELD(str_building_number)
    INVENTORY_RECORD_FIELD(str_unit_number)
    INVENTORY_RECORD_FIELD(str_room_number)
};

// An indoor station related to a door station.
struct RelationIndoor {
    ID id = INVALID_ID;
    std::string guid;
    std::string name;
    bool b_online = false;
    DeviceLocationInfo device_localtion;
};

class CRelationIndoor : public CWrapperRecord<RelationIndoor> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(guid)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(b_online)
    INVENTORY_RECORD_WRAPPED_FIELD(CDeviceLocationInfo, device_localtion)
};

struct VideoIntercomExtend {
    DAMResourceSubCategory enum_main_type = DAM_DOOR_STATION;
    DoorStationSubType enum_door_station_subtype{};
    std::uint32_t available_door_num = 0;
    std::uint32_t available_camera_num = 0;
    std::uint32_t available_alarminput_num = 0;
    bool b_arming_status = false;
    bool b_support_liveview = false;
    DeviceLocationInfo device_localtion_info;
    std::vector<RelationIndoor> vs_relation_indoors;
};

class CVideoIntercomExtend : public CWrapperRecord<VideoIntercomExtend> {
public:
    using RelationIndoorList = std::vector<std::shared_ptr<CRelationIndoor>>;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enum_main_type)
    INVENTORY_RECORD_FIELD(enum_door_station_subtype)
    INVENTORY_RECORD_FIELD(available_door_num)
    INVENTORY_RECORD_FIELD(available_camera_num)
    INVENTORY_RECORD_FIELD(available_alarminput_num)
    INVENTORY_RECORD_FIELD(b_arming_status)
    INVENTORY_RECORD_FIELD(b_support_liveview)
    INVENTORY_RECORD_WRAPPED_FIELD(CDeviceLocationInfo, device_localtion_info)

    // Unlike every other list field, both accessors append: the getter adds one
    // new wrapper around a copy of each stored entry to `out`, keeping what
    // `out` held; the setter adds a copy of each given wrapper's record to the
    // stored entries (empty pointers are skipped).
    void GetVal_vs_relation_indoors(RelationIndoorList& out) const;
    void SetVal_vs_relation_indoors(const RelationIndoorList& indoors) &;
};

struct AccessControllerExtend {
    std::int32_t iBatteryStatus = 0;
    std::int32_t iArmingStatus = 0;
    bool b_support_liveview = false;
};

class CAccessControllerExtend : public CWrapperRecord<AccessControllerExtend> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(iBatteryStatus)
    INVENTORY_RECORD_FIELD(iArmingStatus)
    INVENTORY_RECORD_FIELD(b_support_liveview)
};

}  // namespace Inventory
