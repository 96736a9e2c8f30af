// CStorageServer: the device-SDK logins and logouts of a storage server and
// the stored login results.

#include <memory>
#include <string>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "Resource/Entity/Physical/Login/QueuedLogin.h"
#include "Resource/Entity/Physical/Servers/StorageServer.h"
#include "Resource/Entity/Physical/Servers/StorageServerTask.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// The login parameters of a server, wiped when they go.
struct CLoginCopy {
    explicit CLoginCopy(const std::shared_ptr<CLoginParam>& from) : value(*from->GetDataPtr()) {
        WipeSecretText(from->GetDataPtr()->strUserPwd);
    }
    ~CLoginCopy() { WipeSecretText(value.strUserPwd); }
    CLoginCopy(const CLoginCopy&) = delete;
    CLoginCopy& operator=(const CLoginCopy&) = delete;

    LoginParam value;
};

bool IsCloudType(RecordServerType type) {
    return type == RECORD_SERVER_CLOUD_STORAGE || type == RECORD_SERVER_CLOUD_STORAGE_BY_GUID;
}

Wren::Base::Error::ErrorCode LoginErrorOf(std::uint32_t main, std::uint32_t sub) {
    return Wren::Base::Error::ErrorCode(LoginError::kSubSystem, static_cast<int>(main), static_cast<int>(sub));
}

constexpr std::uint64_t kNoCloud = CloudStorageLoginData::kNoCloudSession;

}  // namespace
}  // namespace details

MultiResourceKey CStorageServer::LoginKey() const {
    return CPhysicalResourceLoginManager::StorageServerKey(WorkStationQuiet(), GetID());
}

bool CStorageServer::RequestMainLogin(StorageServerLoginData& data) const {
    const details::CLoginCopy login(GetLoginParam());
    if (RecordServerTypeQuiet() == RECORD_SERVER_NVR_SUBSYSTEM) {
        return StorageServerLoginData::RequestNVRSubSystemLoginData(GetID(), data, login.value);
    }
    return StorageServerLoginData::RequestLoginData(data, login.value);
}

bool CStorageServer::AsyncLogin(bool priority) {
    using Wren::Base::Error::SetLastError;
    TouchLastUse();
    if (!IsAlive()) {
        SetLastError(LoginError::EntityGone());
        return false;
    }
    if (IsLoginQuiet()) {
        SetLastError(LoginError::Own(LoginError::kAlreadyLoggedIn));
        return false;
    }
    return details::PostQueuedLogin(std::make_shared<details::CLoginTask>(Ref(this), priority), priority,
                                    m_pendingLogins);
}

void CStorageServer::RunQueuedLogin(bool priority) {
    // The count falls on every way out, also for a type without a login.
    details::CPendingLoginGuard pending(m_pendingLogins, priority);
    std::lock_guard<std::mutex> lock(m_loginMutex);
    if (!IsAlive() || IsLoginQuiet()) {
        return;
    }
    const RecordServerType type = RecordServerTypeQuiet();
    if (details::IsCloudType(type)) {
        CloudStorageLoginData cloud;
        const details::CLoginCopy login(GetLoginParam());
        CloudStorageLoginData::RequestLoginData(cloud, login.value);
        SetLoginData(cloud, true);
        return;
    }
    if (type == RECORD_SERVER_STORAGE || type == RECORD_SERVER_NVR_SUBSYSTEM) {
        StorageServerLoginData data;
        RequestMainLogin(data);
        SetLoginData(data, true);
    }
}

std::int64_t CStorageServer::Login(Wren::Base::Error::ErrorCode& err) {
    TouchLastUse();
    std::lock_guard<std::mutex> lock(m_loginMutex);
    if (IsLoginQuiet()) {
        return m_userId.load();
    }
    // A server that left the model would keep its session until destroyed.
    if (!IsAlive()) {
        err = LoginError::EntityGone();
        return -1;
    }
    StorageServerLoginData data;
    RequestMainLogin(data);
    if (!data.Succeeded()) {
        err = details::LoginErrorOf(data.error_main, data.error_sub);
        return -1;
    }
    SetLoginData(data, true);
    return data.user_id;
}

std::int64_t CStorageServer::LoginFileTransfer(Wren::Base::Error::ErrorCode& err) {
    TouchLastUse();
    const std::int64_t held = m_fileTransferUserId.load();
    if (held != kNoSession) {
        return held;
    }
    std::lock_guard<std::mutex> lock(m_loginMutex);
    if (m_fileTransferUserId.load() != kNoSession) {
        return m_fileTransferUserId.load();  // opened while this call waited
    }
    if (!IsAlive()) {
        err = LoginError::EntityGone();
        return -1;
    }
    StorageServerLoginData data;
    {
        const details::CLoginCopy login(GetLoginParam());
        StorageServerLoginData::RequestLoginFileTransferData(data, login.value);
    }
    if (!data.Succeeded()) {
        err = details::LoginErrorOf(data.error_main, data.error_sub);
        return -1;
    }
    m_fileTransferUserId.store(data.file_transfer_user_id);
    return data.file_transfer_user_id;
}

std::uint64_t CStorageServer::LoginCloudStorage(Wren::Base::Error::ErrorCode& err) {
    TouchLastUse();
    std::lock_guard<std::mutex> lock(m_loginMutex);
    if (IsLoginQuiet()) {
        return m_cloudUserId.load();
    }
    CloudStorageLoginData cloud;
    {
        const details::CLoginCopy login(GetLoginParam());
        CloudStorageLoginData::RequestLoginData(cloud, login.value);
    }
    if (!cloud.Succeeded()) {
        err = details::LoginErrorOf(cloud.error_main, cloud.error_sub);
        return cloud.cloud_user_id;
    }
    SetLoginData(cloud, true);
    return cloud.cloud_user_id;
}

void CStorageServer::SetLoginData(const StorageServerLoginData& data, bool priority) {
    TouchLastUse();
    if (!priority) {
        details::LowerPendingLogins(m_pendingLogins);
    }
    const std::string address = GetIPAddress();
    if (data.Succeeded()) {
        INVENTORY_LOG_INFO("[CStorageServer::SetLoginData] login server success, device id: %d, device ip: %s",
                           static_cast<int>(GetID()), address.c_str());
        m_needCycleLogin.store(true);
        m_userId.store(data.user_id);
        CPhysicalResourceLoginManager::Instance().AddLoginedDevice(LoginKey());
        QueueNotice(STORAGE_SERVER_LOGIN_SUCCEEDED);
        return;
    }
    m_needCycleLogin.store(!LoginError::EndsRetries(data.error_sub));
    INVENTORY_LOG_ERROR("[CStorageServer::SetLoginData] login server failed, error code: %d, device ip: %s",
                        static_cast<int>(data.error_sub), address.c_str());
    QueueNotice(STORAGE_SERVER_LOGIN_FAILED, details::LoginErrorOf(data.error_main, data.error_sub));
}

void CStorageServer::SetLoginData(const CloudStorageLoginData& data, bool priority) {
    TouchLastUse();
    if (!priority) {
        details::LowerPendingLogins(m_pendingLogins);
    }
    const std::string address = GetIPAddress();
    if (data.Succeeded()) {
        INVENTORY_LOG_INFO("[CStorageServer::SetLoginData] login server success, device id: %d, device ip: %s",
                           static_cast<int>(GetID()), address.c_str());
        m_cloudUserId.store(data.cloud_user_id);
        QueueNotice(STORAGE_SERVER_LOGIN_SUCCEEDED);
        return;
    }
    m_needCycleLogin.store(false);
    INVENTORY_LOG_ERROR("[CStorageServer::SetLoginData] login server failed, error code: %d, device ip: %s",
                        static_cast<int>(data.error_sub), address.c_str());
    QueueNotice(STORAGE_SERVER_LOGIN_FAILED, details::LoginErrorOf(data.error_main, data.error_sub));
}

void CStorageServer::CloseSdkSession(std::int64_t userId, bool async) {
    if (async) {
        // A loop that does not run would keep the session open until its
        // next start, or for ever: then it is closed here.
        auto& loop = CMessageLoopForDeviceLogin::Instance();
        if (loop.IsRunning() && loop.PostPriorityTask(std::make_shared<details::CLogoutTask>(
                                    static_cast<long long>(userId)))) {
            return;
        }
    }
    DLK_DEV_Logout_V30(static_cast<int>(userId));
}

void CStorageServer::Logout(bool async) {
    // The checks do not mark the server used: the manager logs servers out
    // while it holds its storage lock.
    if (!IsAlive() || !IsLoginQuiet()) {
        return;
    }
    const std::int64_t userId = m_userId.exchange(kNoSession);
    const std::uint64_t cloud = m_cloudUserId.exchange(details::kNoCloud);
    if (userId == kNoSession && cloud == details::kNoCloud) {
        return;  // another logout came first
    }
    if (userId != kNoSession) {
        CloseSdkSession(userId, async);
        CPhysicalResourceLoginManager::Instance().LogoutDevice(LoginKey());
    }
    if (cloud != details::kNoCloud && async &&
        !CMessageLoopForDeviceLogin::Instance().PostTask(
            std::make_shared<details::CLogoutTask>(static_cast<unsigned long long>(cloud)))) {
        Wren::Base::Error::SetLastError(LoginError::Own(LoginError::kPostFailed));
    }
    INVENTORY_LOG_INFO("storage server logout, server id: %d, async: %d", static_cast<int>(GetID()), async ? 1 : 0);
    QueueNotice(STORAGE_SERVER_LOGGED_OUT);
}

void CStorageServer::LogoutFileTransfer(bool async) {
    const std::int64_t userId = m_fileTransferUserId.exchange(kNoSession);
    if (userId != kNoSession) {
        CloseSdkSession(userId, async);
    }
}

}  // namespace Inventory
