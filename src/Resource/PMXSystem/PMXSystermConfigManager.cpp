#include "Resource/PMXSystem/PMXSystermConfigManager.h"

#include <utility>

namespace Inventory {

void CPMXSystermConfigManager::UninitManager() {}

void CPMXSystermConfigManager::GetTovikAccount(std::shared_ptr<Keystone::CTovikAccount>& out) const {
    std::lock_guard<std::mutex> lock(m_accountMutex);
    out = m_tovikAccount;
}

void CPMXSystermConfigManager::SetTovikAccount(std::shared_ptr<Keystone::CTovikAccount> account) {
    std::lock_guard<std::mutex> lock(m_accountMutex);
    m_tovikAccount = std::move(account);
}

}  // namespace Inventory
