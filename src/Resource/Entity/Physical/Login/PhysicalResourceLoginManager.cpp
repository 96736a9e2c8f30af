#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"

#include "WrenBase/Clock.h"

namespace Inventory {

CPhysicalResourceLoginManager::CPhysicalResourceLoginManager() : m_logined(kLoginCapacity) {}

void CPhysicalResourceLoginManager::InitManager() {}

void CPhysicalResourceLoginManager::UninitManager() { m_logined.clear(); }

void CPhysicalResourceLoginManager::AddLoginedDevice(const MultiResourceKey& key) {
    m_logined.set(key, Wren::Base::Clock::Now());
}

void CPhysicalResourceLoginManager::LogoutDevice(const MultiResourceKey& key) { m_logined.remove(key); }

std::size_t CPhysicalResourceLoginManager::GetLoginedCount() const { return m_logined.size(); }

}  // namespace Inventory
