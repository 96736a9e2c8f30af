#pragma once
// IInventory: how the business library reaches the resource model, which it
// cannot see. The resource plug-in implements it once and registers the
// object with CBusinessInterfaceSet::SetInventory.

#include <cstdint>
#include <string>

namespace Keystone {

// The key of the device that encodes a camera.
struct DeviceKeyStruct {
    std::uint32_t owner_id = 0xFFFFFFFF;       // the owner named by the caller
    std::uint32_t device_id = 0xFFFFFFFF;
    std::uint64_t reserved = ~std::uint64_t{0};  // not set by the plug-in
    std::uint32_t device_type = 0;
};

// Virtual slots, in order: destructor, GetDeviceKeyByCameraElement,
// SetIPModeLoginParam, InterfaceReservation.
class IInventory {
public:
    virtual ~IInventory() = default;

    // The key of the device encoding camera `cameraId`, with `ownerId` in its
    // first field; the default key when the camera is unknown.
    virtual DeviceKeyStruct GetDeviceKeyByCameraElement(std::uint32_t ownerId, std::uint32_t cameraId) = 0;
    // Hands IP-mode login parameters (JSON text) to device `deviceId`.
    virtual void SetIPModeLoginParam(std::uint32_t& deviceId, std::string loginParamJson) = 0;
    // Reserved for later use.
    virtual void InterfaceReservation(std::string in, std::string& out) = 0;
};

}  // namespace Keystone
