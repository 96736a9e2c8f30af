#include "Resource/Entity/Physical/Device/Device.h"

#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Error.h"
#include "WrenBase/Log.h"

namespace Inventory {

CDevice::CDevice(const EncodeDeviceStruct& description)
    : Keystone::CEntity(description.id), m_description(description) {
    if (description.site_id == kHostWorkstationID) {
        CWorkStationManager::Instance().SetPermission(static_cast<comm_method::ResourceType>(description.device_type),
                                                      description.id, description.permission);
    }
    INVENTORY_LOG_INFO("device name:%s, access:%d", description.name.c_str(), description.access_protocol);
}

CDevice::~CDevice() = default;

bool CDevice::ModifyBasicInfo(const EncodeDeviceStruct& description) {
    if (!IsAlive()) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(20, 2));
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description = description;
    return true;
}

ID CDevice::GetWorkStationID() const { return Read(&EncodeDeviceStruct::site_id); }
std::string CDevice::GetName() const { return Read(&EncodeDeviceStruct::name); }
std::string CDevice::GetDeviceGuid() const { return Read(&EncodeDeviceStruct::guid); }
bool CDevice::bIsOnline() const { return Read(&EncodeDeviceStruct::online); }
std::int32_t CDevice::GetCompanyType() const { return Read(&EncodeDeviceStruct::company_type); }
std::string CDevice::GetCompanyName() const { return Read(&EncodeDeviceStruct::company_name); }
std::string CDevice::GetStreamSecretKey() const { return Read(&EncodeDeviceStruct::stream_secret_key); }
std::string CDevice::GetSN() const { return Read(&EncodeDeviceStruct::serial_number); }
std::string CDevice::GetOvlinkProtocolVersion() const { return Read(&EncodeDeviceStruct::ovlink_protocol_version); }
std::int32_t CDevice::GetDeviceNetwork() const { return Read(&EncodeDeviceStruct::device_network); }
bool CDevice::IsVisible() const { return Read(&EncodeDeviceStruct::visible); }
void CDevice::GetAbility(std::vector<unsigned int>& out) const { out = Read(&EncodeDeviceStruct::ability); }

std::shared_ptr<CLoginParam> CDevice::GetLoginParam() const {
    return std::make_shared<CLoginParam>(Read(&EncodeDeviceStruct::login_param));
}

comm_method::ResourceType CDevice::GetDeviceType() const {
    return static_cast<comm_method::ResourceType>(Read(&EncodeDeviceStruct::device_type));
}

EncDevice::EncodeDeviceClass CDevice::GetEncodeDeviceClass() const {
    return static_cast<EncDevice::EncodeDeviceClass>(Read(&EncodeDeviceStruct::device_class));
}

Device::AccessProtocol CDevice::GetAccessProtocol() const {
    return static_cast<Device::AccessProtocol>(Read(&EncodeDeviceStruct::access_protocol));
}

EncDevice::DeviceSubType CDevice::GetDeviceSubType() const {
    return static_cast<EncDevice::DeviceSubType>(Read(&EncodeDeviceStruct::device_sub_type));
}

void CDevice::SetConnectedStatus(bool connected, std::int32_t exceptType) {
    if (!IsAlive()) {
        return;
    }
    m_connectExceptType.store(exceptType);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description.online = connected;
}

void CDevice::SetSDKCallBack(std::uint32_t eventCode) {
    constexpr std::uint32_t kConnectionLost = 0x8000;
    constexpr std::uint32_t kConnectionRestored = 0x8017;
    constexpr std::int32_t kExceptLost = 2;
    constexpr std::int32_t kExceptNone = 0;
    if (eventCode != kConnectionLost && eventCode != kConnectionRestored) {
        return;
    }
    const bool restored = eventCode == kConnectionRestored;
    SetConnectedStatus(restored, restored ? kExceptNone : kExceptLost);
    INVENTORY_LOG_INFO("login device, device id: %d, device ip: %s", static_cast<int>(GetID()),
                       Read(&EncodeDeviceStruct::login_param).strLoginAddress.c_str());
}

void CDevice::SetIPModeLoginParam(const std::shared_ptr<CLoginParam>& login) {
    if (!login) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_description.login_param.enumLoginMode != LOGIN_MODE_ADDRESS) {
        return;
    }
    // No session is open before the device-login code logs the device in, so
    // nothing needs to be logged out for the new parameters.
    m_description.login_param = *login->GetDataPtr();
}

void CDevice::SetElementDownloadSucc(comm_method::ResourceType type) {
    std::lock_guard<std::mutex> lock(m_elementDownloadMutex);
    m_elementDownloads[type] = true;
}

bool CDevice::IsElementDownload(comm_method::ResourceType type) const {
    std::lock_guard<std::mutex> lock(m_elementDownloadMutex);
    const auto found = m_elementDownloads.find(type);
    return found != m_elementDownloads.end() && found->second;
}

}  // namespace Inventory
