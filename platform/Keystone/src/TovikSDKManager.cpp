#include "Keystone/TovikSDKManager.h"

namespace Keystone {

bool CTovikSDKManager::DownloadTovikAccount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failDownloads) {
        Wren::Base::Error::SetLastError(m_failure);
        return false;
    }
    m_account = m_serverAccount;
    return true;
}

void CTovikSDKManager::GetTovikAccount(std::shared_ptr<CTovikAccount>& account) const {
    std::shared_ptr<const TovikAccountStruct> held;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        held = m_account;
    }
    account = held ? std::make_shared<CTovikAccount>(*held) : nullptr;
}

void CTovikSDKManager::SetServerAccount(const std::shared_ptr<CTovikAccount>& account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverAccount = account ? std::make_shared<const TovikAccountStruct>(account->GetData()) : nullptr;
}

void CTovikSDKManager::SetDownloadFailure(const Wren::Base::Error::ErrorCode& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failDownloads = true;
    m_failure = error;
}

void CTovikSDKManager::ClearDownloadFailure() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failDownloads = false;
    m_failure = Wren::Base::Error::ErrorCode();
}

void CTovikSDKManager::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_account.reset();
    m_serverAccount.reset();
    m_failDownloads = false;
    m_failure = Wren::Base::Error::ErrorCode();
}

}  // namespace Keystone
