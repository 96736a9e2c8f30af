#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"

#include "Resource/DeviceManager.h"
#include "WrenBase/Clock.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace {
constexpr std::uint32_t kNoSubId = 0xFFFFFFFF;
constexpr std::int32_t kNoSubType = -1;
}  // namespace

CPhysicalResourceLoginManager::CPhysicalResourceLoginManager() : m_logined(kLoginCapacity) {}

MultiResourceKey CPhysicalResourceLoginManager::DeviceKey(ID site, ID device, std::int32_t category) {
    return MultiResourceKey(site, device, kNoSubId, kNoSubType, category);
}

MultiResourceKey CPhysicalResourceLoginManager::StorageServerKey(ID site, ID server) {
    return MultiResourceKey(site, server, kNoSubId, kNoSubType, kStorageServerType);
}

void CPhysicalResourceLoginManager::InitManager() {}

void CPhysicalResourceLoginManager::UninitManager() { m_logined.clear(); }

void CPhysicalResourceLoginManager::PrepareLoginDevice() {
    INVENTORY_LOG_INFO("WIN32 client.");
    // Each refresh moves one entry to the front; after as many refreshes as
    // there are entries every entry was looked at.
    std::size_t refreshesLeft = m_logined.size();
    while (m_logined.size() >= kLoginCapacity) {
        Keystone::CLRUAlgorithm<MultiResourceKey>::Entry oldest;
        if (!m_logined.least_recent(oldest)) {
            return;
        }
        if (oldest.key.sub_type == kKeepWhenFull) {
            if (refreshesLeft == 0) {
                return;
            }
            --refreshesLeft;
            m_logined.set(oldest.key, Wren::Base::Clock::Now());
            continue;
        }
        m_logined.remove(oldest.key);
        if (oldest.key.sub_type == kLogoutWhenDropped) {
            const auto device = CDeviceManager::Instance().FindDeviceByID(oldest.key.resource_id);
            if (device) {
                device->Logout(false);
            }
        }
        return;
    }
}

void CPhysicalResourceLoginManager::AddLoginedDevice(const MultiResourceKey& key) {
    m_logined.set(key, Wren::Base::Clock::Now());
}

void CPhysicalResourceLoginManager::UpdateLastUseTime(const MultiResourceKey& key) {
    if (m_logined.get(key) != Keystone::CLRUAlgorithm<MultiResourceKey>::kNotFound) {
        m_logined.set(key, Wren::Base::Clock::Now());
    }
}

void CPhysicalResourceLoginManager::LogoutDevice(const MultiResourceKey& key) { m_logined.remove(key); }

std::size_t CPhysicalResourceLoginManager::GetLoginedCount() const { return m_logined.size(); }

bool CPhysicalResourceLoginManager::IsLogined(const MultiResourceKey& key) const { return m_logined.contains(key); }

}  // namespace Inventory
