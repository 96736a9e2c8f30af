#include "Util/InventoryDelegate.h"

#include <memory>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {

// The IP-mode login parameters a JSON text gives; every key that is missing
// (or a text that is not JSON) leaves its field at the default of the table.
LoginParam ParseIPModeLoginParam(const std::string& json) {
    constexpr const char* kPrefix = "/LoginParam/";
    auto doc = std::make_shared<Wirelink::CRapidJsonProto>();
    doc->parse(json);
    const std::string prefix = kPrefix;

    LoginParam login;
    login.enumLoginMode = static_cast<LoginMode>(doc->get_int(prefix + "LoginMode", -1));
    login.strLoginAddress = doc->get_string(prefix + "LoginAddress", "");
    login.uLoginPort = static_cast<std::uint16_t>(doc->get_int(prefix + "LoginPort", -1));
    login.strUserName = doc->get_string(prefix + "UserName", "");
    login.strUserPwd = doc->get_string(prefix + "UserPwd", "");
    // Devices without TLS must still log in, so a missing flag means off.
    login.enable_tls = doc->get_bool(prefix + "EnableTls", false);

    const std::string lanArray = prefix + "LanIpPort";
    const int lanCount = doc->get_count(lanArray);
    login.lan_ip_port.reserve(static_cast<std::size_t>(lanCount > 0 ? lanCount : 0));
    for (int i = 1; i <= lanCount; ++i) {
        const std::string entry = lanArray + "[" + std::to_string(i) + "]/";
        login.lan_ip_port.emplace_back(doc->get_string(entry + "IP", ""),
                                       static_cast<std::uint32_t>(doc->get_int(entry + "Port", -1)));
    }
    return login;
}

}  // namespace details

Keystone::DeviceKeyStruct CInventoryDelegate::GetDeviceKeyByCameraElement(std::uint32_t ownerId,
                                                                          std::uint32_t cameraId) {
    Keystone::DeviceKeyStruct key;
    const auto camera = CElementManagerInner::Instance().FindCameraElementByID(cameraId);
    if (camera) {
        key.owner_id = ownerId;
        key.device_id = camera->GetDeviceID();
        key.device_type = static_cast<std::uint32_t>(camera->GetDeviceType());
    }
    return key;
}

void CInventoryDelegate::SetIPModeLoginParam(std::uint32_t& deviceId, std::string loginParamJson) {
    // The central site's device of that id; held until the parameters are in.
    const auto device = CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(kHostWorkstationID, deviceId);
    if (!device) {
        return;
    }
    device->SetIPModeLoginParam(std::make_shared<CLoginParam>(details::ParseIPModeLoginParam(loginParamJson)));
}

void CInventoryDelegate::InterfaceReservation(std::string /*in*/, std::string& /*out*/) {}

}  // namespace Inventory
