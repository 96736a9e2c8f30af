#include "Keystone/UserCommonManager.h"

namespace Keystone {

LoginInfoStruct CUserCommonManager::GetLoginInfo() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loginInfo;
}

bool CUserCommonManager::IsLoggedInAs(const std::string& userName, std::int64_t userId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loginInfo.user_id == userId && m_loginInfo.user_name == userName;
}

void CUserCommonManager::SetLoginInfo(const LoginInfoStruct& info) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginChanges.fetch_add(1, std::memory_order_acq_rel);
    m_loginInfo = info;
}

int CUserCommonManager::GetClientType() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientType;
}

void CUserCommonManager::SetClientType(int type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clientType = type;
}

void CUserCommonManager::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginChanges.fetch_add(1, std::memory_order_acq_rel);
    m_loginInfo = LoginInfoStruct();
    m_clientType = 0;
}

}  // namespace Keystone
