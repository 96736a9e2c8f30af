#include "Keystone/KeystoneAuthManager.h"

namespace Keystone {

bool CKeystoneAuthManager::EnableControlPermissionItem(AuthData::ControlPermission::ControlPermissionType item) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.count(static_cast<int>(item)) != 0;
}

void CKeystoneAuthManager::SetControlPermissionItems(const std::set<int>& items) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items = items;
}

std::set<int> CKeystoneAuthManager::GetControlPermissionItems() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items;
}

void CKeystoneAuthManager::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.clear();
}

}  // namespace Keystone
