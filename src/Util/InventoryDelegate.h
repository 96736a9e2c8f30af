#pragma once
// CInventoryDelegate: how the business library reaches the resource model.
// The plug-in registers one with Keystone::CBusinessInterfaceSet at each start
// and never destroys it (a caller may still hold an earlier one).

#include <cstdint>
#include <string>

#include "Keystone/IInventory.h"

namespace Inventory {

class CInventoryDelegate : public Keystone::IInventory {
public:
    CInventoryDelegate() = default;
    ~CInventoryDelegate() override = default;

    // The key of the device that encodes the camera; the default key while
    // the camera is not held.
    Keystone::DeviceKeyStruct GetDeviceKeyByCameraElement(std::uint32_t ownerId, std::uint32_t cameraId) override;
    // Hands IP-mode login parameters to a held device; nothing otherwise.
    void SetIPModeLoginParam(std::uint32_t& deviceId, std::string loginParamJson) override;
    // Reserved: leaves `out` as it is.
    void InterfaceReservation(std::string in, std::string& out) override;
};

}  // namespace Inventory
