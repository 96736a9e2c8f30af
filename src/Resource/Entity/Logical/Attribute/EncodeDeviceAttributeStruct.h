#pragma once
// What a downloaded element record says of its encoding device, and the part
// of it that an element keeps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

// The encoding-device part of a downloaded element record, as the element
// parsers fill it. A plain value: copies and assignments go member by member.
// The stream key is held in the clear (the device hands it to the players of
// other plug-ins); it is never logged, and the record wipes it when it goes.
struct EncodeDeviceAttribute {
    ID device_id = INVALID_ID;                                           // INVALID_ID: the element has no device
    ID workstation_id = kHostWorkstationID;                              // site of the element; 0 is the central site
    std::int32_t device_class = -1;                                      // encode-device class
    std::int32_t protocol_type_category = 0;                             // the server's access-protocol category
    std::int32_t device_category = comm_method::RESOURCE_ENCODE_DEVICE;  // a resource type code
    std::int32_t device_sub_category = 0;
    std::string ovlink_protocol_version;
    std::int32_t ip_version = 4;
    std::string login_address;
    std::string tovik_sub_serial;   // the device's cloud sub serial
    std::string stream_secret_key;  // decrypted: never log it
    std::string alias;              // the device's name
    std::vector<unsigned int> device_permission;

    EncodeDeviceAttribute() = default;
    EncodeDeviceAttribute(const EncodeDeviceAttribute&) = default;
    EncodeDeviceAttribute(EncodeDeviceAttribute&&) = default;
    EncodeDeviceAttribute& operator=(const EncodeDeviceAttribute&) = default;
    EncodeDeviceAttribute& operator=(EncodeDeviceAttribute&&) = default;
    ~EncodeDeviceAttribute();
};

// What an element keeps of its encoding device; every other device fact is
// looked up in the device manager when it is asked for.
struct DeviceKeyInElement {
    ID device_id = INVALID_ID;
    ID workstation_id = kHostWorkstationID;
    std::uint32_t ip_type = 4;  // IP version of the device
    std::string tovik_sub_serial;

    DeviceKeyInElement() = default;
    explicit DeviceKeyInElement(const EncodeDeviceAttribute& device)
        : device_id(device.device_id),
          workstation_id(device.workstation_id),
          ip_type(static_cast<std::uint32_t>(device.ip_version)),
          tovik_sub_serial(device.tovik_sub_serial) {}
};

}  // namespace Inventory
