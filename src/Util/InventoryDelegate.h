#pragma once
// CInventoryDelegate: how the business library reaches the resource model.
// The plug-in registers one with Keystone::CBusinessInterfaceSet at each start
// and never destroys it (a caller may still hold an earlier one).

#include <cstdint>
#include <string>

#include "Keystone/IInventory.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"

namespace Inventory {

namespace details {
// The login parameters of an IP-mode login JSON text ("/LoginParam/..."):
// mode and port -1 (the port so 65535), texts empty, TLS off and no LAN
// entries when missing; a LAN entry without "Port" gets 0xFFFFFFFF.
LoginParam ParseIPModeLoginParam(const std::string& json);
}  // namespace details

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
