#include "Resource/PMXSystem/PMXSystermConfigManager.h"

#include <utility>

namespace Inventory {

CPMXSystermConfigManager::CPMXSystermConfigManager() : m_data(std::make_shared<PMXSystermConfigManagerData>()) {}

CPMXSystermConfigManager::~CPMXSystermConfigManager() {
    // Deliver what is queued, with a bound (the loop may be gone at exit),
    // then make sure nothing queued runs on a destroyed manager.
    WaitForPendingNotices();
    RevokeNotices();
}

void CPMXSystermConfigManager::UninitManager() {}

void CPMXSystermConfigManager::TemperatureUnitChange(int unit) {
    StoreOnChange(m_data->temperature_unit, unit, State::TEMPERATURE_UNIT_CHANGED);
}

int CPMXSystermConfigManager::GetTemperatureUnit() const { return m_data->temperature_unit.load(); }

void CPMXSystermConfigManager::MaskConfigChange(bool enabled) {
    StoreOnChange(m_data->mask_enabled, enabled, State::MASK_CONFIG_CHANGED);
}

bool CPMXSystermConfigManager::GetMaskConfig() const { return m_data->mask_enabled.load(); }

void CPMXSystermConfigManager::SetIsNeedSecondaryAuth(bool needed) { m_data->need_secondary_auth.store(needed); }

bool CPMXSystermConfigManager::IsNeedSecondaryAuth() const { return m_data->need_secondary_auth.load(); }

void CPMXSystermConfigManager::GetTovikAccount(std::shared_ptr<Keystone::CTovikAccount>& out) const {
    std::lock_guard<std::mutex> lock(m_accountMutex);
    out = m_tovikAccount;
}

void CPMXSystermConfigManager::SetTovikAccount(std::shared_ptr<Keystone::CTovikAccount> account) {
    std::lock_guard<std::mutex> lock(m_accountMutex);
    m_tovikAccount = std::move(account);
}

void CPMXSystermConfigManager::NotifyObserversEIT(const CPMXSystermConfigManagerObserver::Param& param) {
    Notify(&CPMXSystermConfigManagerObserver::UpdatePMXSystermConfigManagerState, param);
}

void CPMXSystermConfigManager::QueueNotice(State state) {
    PMXSystermConfigManagerObserverParam notice;
    notice.enum_state_ = state;
    AddToNotifyQueue(std::make_shared<CPMXSystermConfigManagerObserverParam>(notice));
}

}  // namespace Inventory
