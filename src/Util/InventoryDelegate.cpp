#include "Util/InventoryDelegate.h"

namespace Inventory {

Keystone::DeviceKeyStruct CInventoryDelegate::GetDeviceKeyByCameraElement(std::uint32_t /*ownerId*/,
                                                                          std::uint32_t /*cameraId*/) {
    return Keystone::DeviceKeyStruct{};
}

void CInventoryDelegate::SetIPModeLoginParam(std::uint32_t& /*deviceId*/, std::string /*loginParamJson*/) {}

void CInventoryDelegate::InterfaceReservation(std::string /*in*/, std::string& /*out*/) {}

}  // namespace Inventory
