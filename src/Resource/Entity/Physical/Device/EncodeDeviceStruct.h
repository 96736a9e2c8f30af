#pragma once
// EncodeDeviceStruct: the description of an encoding device (recorder, camera
// device, access controller, ...) as the server delivers it, and from which a
// CDevice is built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/DeviceExtend.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceExtend.h"

namespace Inventory {

// A plain value: copies and assignments go member by member (the extension
// records by shared pointer: a copy shares them). The stream key
// and the login password are held decrypted (other plug-ins need them for
// their own sessions); they are never logged, and the record wipes them when
// it goes.
struct EncodeDeviceStruct {
    ID id = INVALID_ID;
    ID site_id = kHostWorkstationID;
    std::string guid;
    std::string name;
    std::string serial_number;
    std::string company_name;
    std::string ovlink_protocol_version;
    std::string stream_secret_key;  // decrypted: never log it
    LoginParam login_param;
    // Not read from the server's JSON: carried along, all ones, for the
    // device entity built from the record.
    std::int64_t device_handle = -1;
    bool online = false;
    bool visible = true;  // false for a placeholder an element made before the download
    bool support_wakeup = true;
    std::int32_t wakeup_status = 2;
    std::string software_version;
    std::vector<unsigned int> ability;
    std::int32_t device_type = comm_method::RESOURCE_ENCODE_DEVICE;  // a resource type code
    std::int32_t device_class = -1;
    std::int32_t device_sub_type = 0;
    std::int32_t device_network = 1;
    std::vector<unsigned int> permission;
    std::int32_t company_type = 0;
    std::int32_t access_protocol = 1;
    std::string raw_info;  // the device's JSON, without its stream key and password
    std::int32_t method = 0;  // 2 marks a deleted device

    // The one extension of the device's category, or none (null).
    std::shared_ptr<AlarmHostDeviceExtend> alarm_host_extend;            // 2005
    std::shared_ptr<AccessControllerExtend> access_controller_extend;    // 2002
    std::shared_ptr<NetworkDeviceExtend> network_device_extend;          // 2010
    std::shared_ptr<ElevatorControllerExtend> elevator_controller_extend;  // 2006
    std::shared_ptr<VideoIntercomExtend> video_intercom_extend;          // 2008
    std::shared_ptr<InformationReleaseExtend> information_release_extend;  // 2012

    EncodeDeviceStruct() = default;
    EncodeDeviceStruct(const EncodeDeviceStruct&) = default;
    EncodeDeviceStruct(EncodeDeviceStruct&&) = default;
    EncodeDeviceStruct& operator=(const EncodeDeviceStruct&) = default;
    EncodeDeviceStruct& operator=(EncodeDeviceStruct&&) = default;
    ~EncodeDeviceStruct();
};

}  // namespace Inventory
