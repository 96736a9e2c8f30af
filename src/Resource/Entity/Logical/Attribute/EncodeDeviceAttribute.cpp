#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttribute.h"

#include "Keystone/TovikAccount.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/SharedRecordCache.h"
#include "Resource/Entity/Physical/Device/Device.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"

namespace Inventory {

namespace details {
namespace {

std::shared_ptr<Keystone::CTovikAccount> CurrentTovikAccount() {
    std::shared_ptr<Keystone::CTovikAccount> account;
    CPMXSystermConfigManager::Instance().GetTovikAccount(account);
    return account;
}

struct SameDeviceKey {
    bool operator()(const DeviceKeyInElement& l, const DeviceKeyInElement& r) const {
        return l.device_id == r.device_id && l.workstation_id == r.workstation_id && l.ip_type == r.ip_type &&
               l.tovik_sub_serial == r.tovik_sub_serial;
    }
};
// A member added to the key must be compared above.
static_assert(sizeof(DeviceKeyInElement) == 3 * sizeof(std::uint32_t) + 4 + sizeof(std::string),
              "compare the new member above");

// The elements of one device are listed together: they share one key.
std::shared_ptr<const DeviceKeyInElement> SharedDeviceKey(const EncodeDeviceAttribute& device) {
    static thread_local CSharedRecordCache<DeviceKeyInElement, SameDeviceKey> cache;
    return cache.Share(DeviceKeyInElement(device));
}

}  // namespace
}  // namespace details

CEncodeDeviceAttribute::CEncodeDeviceAttribute(const EncodeDeviceAttribute& device)
    : m_key(details::SharedDeviceKey(device)) {}

CEncodeDeviceAttribute::~CEncodeDeviceAttribute() = default;

ID CEncodeDeviceAttribute::GetDeviceID() const { return m_key.Read(&DeviceKeyInElement::device_id); }

std::uint32_t CEncodeDeviceAttribute::GetIpType() const { return m_key.Read(&DeviceKeyInElement::ip_type); }

std::string CEncodeDeviceAttribute::GetTovikSubSerial() const {
    return m_key.Read(&DeviceKeyInElement::tovik_sub_serial);
}

ID CEncodeDeviceAttribute::GetKeyWorkStationID() const { return m_key.Read(&DeviceKeyInElement::workstation_id); }

void CEncodeDeviceAttribute::ReplaceDeviceKey(const EncodeDeviceAttribute& device) {
    m_key.Replace(details::SharedDeviceKey(device));
}

Wren::Base::CScopedRefptr<CDevice> CEncodeDeviceAttribute::FindDevice() const {
    const auto key = m_key.Get();
    if (key->device_id == INVALID_ID) {
        return nullptr;
    }
    return CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(key->workstation_id, key->device_id);
}

template <typename Result, typename Query>
Result CEncodeDeviceAttribute::AskDevice(Result fallback, Query query) const {
    const Wren::Base::CScopedRefptr<CDevice> device = FindDevice();
    return device ? static_cast<Result>(query(*device)) : fallback;
}

std::string CEncodeDeviceAttribute::GetDeviceName() const {
    return AskDevice(std::string(), [](const CDevice& device) { return device.GetName(); });
}

std::string CEncodeDeviceAttribute::GetDeviceGuid() const {
    return AskDevice(std::string(), [](const CDevice& device) { return device.GetDeviceGuid(); });
}

bool CEncodeDeviceAttribute::IsDeviceOnline() const {
    return AskDevice(false, [](const CDevice& device) { return device.bIsOnline(); });
}

std::int32_t CEncodeDeviceAttribute::GetCompanyType() const {
    return AskDevice(std::int32_t{0}, [](const CDevice& device) { return device.GetCompanyType(); });
}

std::string CEncodeDeviceAttribute::GetCompanyName() const {
    return AskDevice(std::string(kDefaultCompanyName), [](const CDevice& device) { return device.GetCompanyName(); });
}

std::shared_ptr<CLoginParam> CEncodeDeviceAttribute::GetLoginParam() const {
    return AskDevice(std::shared_ptr<CLoginParam>(), [](const CDevice& device) { return device.GetLoginParam(); });
}

std::string CEncodeDeviceAttribute::GetStreamSecretKey() const {
    return AskDevice(std::string(), [](const CDevice& device) { return device.GetStreamSecretKey(); });
}

comm_method::ResourceType CEncodeDeviceAttribute::GetDeviceType() const {
    return AskDevice(comm_method::RESOURCE_ENCODE_DEVICE, [](const CDevice& device) { return device.GetDeviceType(); });
}

EncDevice::EncodeDeviceClass CEncodeDeviceAttribute::GetEncodeDeviceClass(bool /*refresh*/) const {
    return AskDevice(static_cast<EncDevice::EncodeDeviceClass>(0xFFFFFFFF),
                     [](const CDevice& device) { return device.GetEncodeDeviceClass(); });
}

std::string CEncodeDeviceAttribute::GetSNBase() const {
    return AskDevice(std::string(), [](const CDevice& device) { return device.GetSN(); });
}

Device::AccessProtocol CEncodeDeviceAttribute::GetAccessProtocol() const {
    return AskDevice(Device::ACCESS_PROTOCOL_SDK, [](const CDevice& device) { return device.GetAccessProtocol(); });
}

std::string CEncodeDeviceAttribute::GetOvlinkProtocolVersion() const {
    return AskDevice(std::string(), [](const CDevice& device) { return device.GetOvlinkProtocolVersion(); });
}

std::int32_t CEncodeDeviceAttribute::GetDeviceNetwork() const {
    return AskDevice(std::int32_t{3}, [](const CDevice& device) { return device.GetDeviceNetwork(); });
}

std::string CEncodeDeviceAttribute::GetIPAddress() const {
    return AskDevice(std::string(),
                     [](const CDevice& device) { return device.GetLoginParam()->GetVal_strLoginAddress(); });
}

std::uint16_t CEncodeDeviceAttribute::GetPort() const {
    return AskDevice(std::uint16_t{0}, [](const CDevice& device) {
        return static_cast<std::uint16_t>(device.GetLoginParam()->GetVal_uLoginPort() & 0xFFFFu);
    });
}

unsigned int CEncodeDeviceAttribute::GetStartAChanNo() const {
    return AskDevice(static_cast<unsigned int>(INVALID_ID),
                     [](const CDevice& device) { return device.GetStartAChanNo(); });
}

unsigned int CEncodeDeviceAttribute::GetStartDChanNo() const {
    return AskDevice(static_cast<unsigned int>(INVALID_ID),
                     [](const CDevice& device) { return device.GetStartDChanNo(); });
}

unsigned int CEncodeDeviceAttribute::GetTalkStartDChanNo() const {
    return AskDevice(static_cast<unsigned int>(INVALID_ID),
                     [](const CDevice& device) { return device.GetTalkStartDChanNo(); });
}

std::int64_t CEncodeDeviceAttribute::GetUserID() const {
    return AskDevice(std::int64_t{-1}, [](const CDevice& device) { return device.GetUserID(); });
}

EncDevice::DeviceSubType CEncodeDeviceAttribute::GetDeviceSubType() const {
    return AskDevice(static_cast<EncDevice::DeviceSubType>(1),
                     [](const CDevice& device) { return device.GetDeviceSubType(); });
}

void CEncodeDeviceAttribute::SetIPModeLoginParam(const std::shared_ptr<CLoginParam>& login) {
    const Wren::Base::CScopedRefptr<CDevice> device = FindDevice();
    if (device) {
        device->SetIPModeLoginParam(login);
    }
}

void CEncodeDeviceAttribute::GetTovikParam(std::string& authAddress, std::string& platform, std::string& token) const {
    const auto account = details::CurrentTovikAccount();
    if (!account) {
        return;
    }
    authAddress = account->GetVal_str_auth_addr();
    platform = account->GetVal_str_platform();
    token = account->GetVal_str_tovik_token();
}

std::string CEncodeDeviceAttribute::GetTovikToken() const {
    const auto account = details::CurrentTovikAccount();
    return account ? account->GetVal_str_tovik_token() : std::string();
}

}  // namespace Inventory
