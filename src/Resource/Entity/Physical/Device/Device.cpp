#include "Resource/Entity/Physical/Device/Device.h"

#include <algorithm>
#include <array>

#include <boost/thread/locks.hpp>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Physical/Device/PhysicalInventory.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Error.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// The camera element standing for a whole device: its id is the device's
// plus this offset, so that it never meets a real camera's id.
constexpr ID kDeviceCameraIdOffset = 2000000;
// The element type the server gives such a stand-in channel.
constexpr std::int32_t kDeviceCameraChannelType = 4999;

CameraStruct DeviceCameraRecord(const EncodeDeviceStruct& d) {
    EncodeDeviceAttribute device;
    device.device_id = d.id;
    device.workstation_id = d.site_id;
    device.device_class = d.device_class;
    device.protocol_type_category = d.access_protocol;
    device.device_category = d.device_type;
    device.device_sub_category = 0;
    device.ip_version = 4;
    device.stream_secret_key = d.stream_secret_key;

    ElementAttributeStruct element(INVALID_ID, d.guid, d.name, INVALID_ID, kDeviceCameraChannelType, d.online,
                                   comm_method::RESOURCE_CAMERA);
    element.element_id = d.id + kDeviceCameraIdOffset;
    return CameraStruct(device, element, CameraAttributeStruct());
}

// Devices of the central site register their permission codes.
void RegisterPermission(const EncodeDeviceStruct& description) {
    if (description.site_id == kHostWorkstationID) {
        CWorkStationManager::Instance().SetPermission(static_cast<comm_method::ResourceType>(description.device_type),
                                                      description.id, description.permission);
    }
}

}  // namespace
}  // namespace details

CDevice::CDevice(const EncodeDeviceStruct& description)
    : Keystone::CEntity(description.id), m_description(description) {
    details::RegisterPermission(description);
    INVENTORY_LOG_INFO("device name:%s, access:%d", description.name.c_str(), description.access_protocol);
}

CDevice::~CDevice() {
    // A notice being delivered still reads this device.
    RevokeNotices();
    // Closed at once, also for a device no longer in the model (Logout only
    // acts on live ones): a destroyed device leaks no session.
    const std::int64_t userId = m_userId.exchange(-1);
    if (userId != -1) {
        CloseSession(userId, false);
        CPhysicalResourceLoginManager::Instance().LogoutDevice(LoginKey());
    }
}

std::shared_ptr<CAbstractDeviceObserverParam> CDevice::NewNotice(State state) const {
    auto notice = std::make_shared<CAbstractDeviceObserverParam>();
    notice->SetVal_enumState(state);
    notice->SetVal_idDevice(GetID());
    std::lock_guard<std::mutex> lock(m_mutex);
    notice->SetVal_workstation_id(m_description.site_id);
    notice->SetVal_device_type(static_cast<comm_method::ResourceType>(m_description.device_type));
    return notice;
}

bool CDevice::ModifyBasicInfo(const EncodeDeviceStruct& description) {
    if (!IsAlive()) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(20, 2));
        return false;
    }
    bool needLogout = false;
    bool changed = false;
    bool wasVisible = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        needLogout = m_description.login_param.IsNeedLogout(description.login_param);
        changed = needLogout || m_description.name != description.name ||
                  (!description.ovlink_protocol_version.empty() &&
                   description.ovlink_protocol_version != m_description.ovlink_protocol_version);
        wasVisible = m_description.visible;
    }
    if (needLogout) {
        Logout(true);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_description = description;
    }
    // The registry forgets every code when another user logs in; a device the
    // next download modifies is not constructed again.
    details::RegisterPermission(description);
    const auto type = static_cast<comm_method::ResourceType>(description.device_type);
    if (!wasVisible && description.visible) {
        CDeviceManager::Instance().SendDeviceMessage(std::make_shared<CDeviceManagerObserverParam>(
            DeviceManagerObserverParam(DeviceManagerObserverStates::DEVICE_ADDED, GetID(), INVALID_ID, type)));
        return true;
    }
    if (changed) {
        auto notice = NewNotice(AbstractDeviceObserverStates::DEVICE_BASIC_INFO_CHANGED);
        notice->SetVal_strName(description.name);
        notice->SetVal_struLoginParam(std::make_shared<CLoginParam>(description.login_param));
        AddToNotifyQueue(notice);
    }
    return true;
}

void CDevice::SetOnlineStatus(bool online) {
    if (!IsAlive()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_description.online == online) {
            return;
        }
        m_description.online = online;
    }
    AddToNotifyQueue(NewNotice(online ? AbstractDeviceObserverStates::DEVICE_ONLINE
                                      : AbstractDeviceObserverStates::DEVICE_OFFLINE));
}

void CDevice::SetIPModeLoginParam(const std::shared_ptr<CLoginParam>& login) {
    if (!login) {
        return;
    }
    const LoginParam next = *login->GetDataPtr();
    bool needLogout = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_description.login_param.enumLoginMode != LOGIN_MODE_ADDRESS) {
            return;
        }
        needLogout = m_description.login_param.IsNeedLogout(next);
    }
    if (needLogout) {
        Logout(true);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description.login_param = next;
}

Wren::Base::CScopedRefptr<CCameraElement> CDevice::GetCameraElement() {
    {
        boost::shared_lock<boost::shared_mutex> lock(m_cameraMutex);
        if (m_camera) {
            return m_camera;
        }
    }
    EncodeDeviceStruct description;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        description = m_description;
    }
    const CameraStruct record = details::DeviceCameraRecord(description);
    boost::unique_lock<boost::shared_mutex> lock(m_cameraMutex);
    if (!m_camera) {  // another caller may have built it meanwhile
        m_camera = Wren::Base::CScopedRefptr<CCameraElement>(new CCameraElement(record));
    }
    return m_camera;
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

ID CDevice::GetWorkStationID() const { return Read(&EncodeDeviceStruct::site_id); }

void CDevice::SetWorkstationID(ID site) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description.site_id = site;
}

std::string CDevice::GetName() const { return Read(&EncodeDeviceStruct::name); }
std::string CDevice::GetDeviceGuid() const { return Read(&EncodeDeviceStruct::guid); }
std::string CDevice::GetSN() const { return Read(&EncodeDeviceStruct::serial_number); }
std::string CDevice::GetCompanyName() const { return Read(&EncodeDeviceStruct::company_name); }
std::int32_t CDevice::GetCompanyType() const { return Read(&EncodeDeviceStruct::company_type); }
std::string CDevice::GetOvlinkProtocolVersion() const { return Read(&EncodeDeviceStruct::ovlink_protocol_version); }
std::string CDevice::GetStreamSecretKey() const { return Read(&EncodeDeviceStruct::stream_secret_key); }
bool CDevice::bIsOnline() const { return Read(&EncodeDeviceStruct::online); }
bool CDevice::IsVisible() const { return Read(&EncodeDeviceStruct::visible); }
std::string CDevice::GetSoftwareVersion() const { return Read(&EncodeDeviceStruct::software_version); }
void CDevice::GetAbility(std::vector<unsigned int>& out) const { out = Read(&EncodeDeviceStruct::ability); }
std::int32_t CDevice::GetDeviceNetwork() const { return Read(&EncodeDeviceStruct::device_network); }
std::int32_t CDevice::GetAlarmHostType() const { return Read(&EncodeDeviceStruct::device_sub_type); }
void CDevice::GetPermission(std::vector<unsigned int>& out) const { out = Read(&EncodeDeviceStruct::permission); }
void CDevice::GetRawInfo(std::string& out) const { out = Read(&EncodeDeviceStruct::raw_info); }

bool CDevice::HasPermission(unsigned int code) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::vector<unsigned int>& codes = m_description.permission;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::shared_ptr<CLoginParam> CDevice::GetLoginParam() const {
    return std::make_shared<CLoginParam>(Read(&EncodeDeviceStruct::login_param));
}

std::string CDevice::GetIPAddress() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.login_param.strLoginAddress;
}

std::uint16_t CDevice::GetPort() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.login_param.uLoginPort;
}

comm_method::ResourceType CDevice::GetDeviceType() const {
    return static_cast<comm_method::ResourceType>(Read(&EncodeDeviceStruct::device_type));
}

EncDevice::EncodeDeviceClass CDevice::GetEncodeDeviceClass() const {
    return static_cast<EncDevice::EncodeDeviceClass>(Read(&EncodeDeviceStruct::device_class));
}

EncDevice::DeviceSubType CDevice::GetDeviceSubType() const {
    return static_cast<EncDevice::DeviceSubType>(Read(&EncodeDeviceStruct::device_sub_type));
}

Device::AccessProtocol CDevice::GetAccessProtocol() const {
    return static_cast<Device::AccessProtocol>(Read(&EncodeDeviceStruct::access_protocol));
}

std::shared_ptr<CAccessControllerExtend> CDevice::GetAccessControlExtend() const {
    return std::make_shared<CAccessControllerExtend>(Read(&EncodeDeviceStruct::access_controller_extend));
}

std::shared_ptr<CVideoIntercomExtend> CDevice::GetVideoIntercomExtend() const {
    return std::make_shared<CVideoIntercomExtend>(Read(&EncodeDeviceStruct::video_intercom_extend));
}

std::string CDevice::CodeFormatName(std::int32_t codeFormat) {
    static const std::array<const char*, 22> kNames = {
        "GB2312",     "GB2312",     "GBK",        "BIG5",       "Shift_JIS",  "EUC-KR",
        "UTF-8",      "ISO8859-1",  "ISO8859-2",  "ISO8859-3",  "ISO8859-4",  "ISO8859-5",
        "ISO8859-6",  "ISO8859-7",  "ISO8859-8",  "ISO8859-9",  "ISO8859-10", "ISO8859-11",
        "ISO8859-12", "ISO8859-13", "ISO8859-14", "ISO8859-15",
    };
    if (codeFormat < 0 || static_cast<std::size_t>(codeFormat) >= kNames.size()) {
        return std::string();
    }
    return kNames[static_cast<std::size_t>(codeFormat)];
}

std::string CDevice::GetSDKStrCodeFormat() const { return CodeFormatName(GetSDKCodeFormat()); }

void CDevice::SetConnectedStatus(bool connected, std::int32_t exceptType) {
    if (!IsAlive()) {
        return;
    }
    m_connectExceptType.store(exceptType);
    const bool wasOnline = bIsOnline();
    SetOnlineStatus(connected);
    if (wasOnline != connected) {
        CPhysicalInventory::Instance().SetResourceStateChanged(CPhysicalInventory::PHYSICAL_ENCODE_DEVICE,
                                                               GetWorkStationID(), GetID(), connected);
    }
}

void CDevice::NotifyObserversEIT(const CAbstractDeviceObserver::Param& param) {
    Notify(&CAbstractDeviceObserver::UpdateDeviceState, param);
}

}  // namespace Inventory
