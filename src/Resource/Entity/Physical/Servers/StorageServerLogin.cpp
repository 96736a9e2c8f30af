// CStorageServer: the device-SDK logins and logouts of a storage server and
// the stored login results.

#include <memory>
#include <string>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/Entity/Physical/Login/LoginGuard.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "Resource/Entity/Physical/Login/QueuedLogin.h"
#include "Resource/Entity/Physical/Servers/StorageServer.h"
#include "Resource/Entity/Physical/Servers/StorageServerTask.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

bool IsCloudType(RecordServerType type) {
    return type == RECORD_SERVER_CLOUD_STORAGE || type == RECORD_SERVER_CLOUD_STORAGE_BY_GUID;
}

constexpr std::uint64_t kNoCloud = CloudStorageLoginData::kNoCloudSession;

}  // namespace
}  // namespace details

MultiResourceKey CStorageServer::LoginKey() const {
    return CPhysicalResourceLoginManager::StorageServerKey(WorkStationQuiet(), GetID());
}

bool CStorageServer::RequestMainLogin(StorageServerLoginData& data) const {
    const LoginParam login = *GetLoginParam()->GetDataPtr();
    if (RecordServerTypeQuiet() == RECORD_SERVER_NVR_SUBSYSTEM) {
        return StorageServerLoginData::RequestNVRSubSystemLoginData(GetID(), data, login);
    }
    return StorageServerLoginData::RequestLoginData(data, login);
}

bool CStorageServer::AsyncLogin(bool priority) {
    TouchLastUse();
    if (details::RefuseQueuedLogin(IsAlive(), IsLoginQuiet())) {
        return false;
    }
    return details::PostQueuedLogin(std::make_shared<details::CLoginTask>(Ref(this), priority), priority,
                                    m_pendingLogins);
}

void CStorageServer::RunQueuedLogin(bool priority) {
    // The count falls on every way out, also for a type without a login.
    details::CPendingLoginGuard pending(m_pendingLogins, priority);
    const details::CLoginGuard<std::int64_t> guard(m_loginMutex);
    if (guard.NothingToOpen(IsAlive(), IsLoginQuiet())) {
        return;
    }
    const RecordServerType type = RecordServerTypeQuiet();
    if (details::IsCloudType(type)) {
        CloudStorageLoginData cloud;
        CloudStorageLoginData::RequestLoginData(cloud, *GetLoginParam()->GetDataPtr());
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
    details::CLoginGuard<std::int64_t> guard(m_loginMutex);
    // A server that left the model would keep a new session until destroyed.
    if (guard.EndsWhenLoggedIn(IsLoginQuiet(), m_userId.load()) || guard.EndsWhenGone(IsAlive(), kNoSession, err)) {
        return guard.Answer();
    }
    StorageServerLoginData data;
    RequestMainLogin(data);
    if (!data.Succeeded()) {
        err = LoginError::OfResult(data.error_main, data.error_sub);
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
    details::CLoginGuard<std::int64_t> guard(m_loginMutex);
    const std::int64_t opened = m_fileTransferUserId.load();  // opened while this call waited
    if (guard.EndsWhenLoggedIn(opened != kNoSession, opened) || guard.EndsWhenGone(IsAlive(), kNoSession, err)) {
        return guard.Answer();
    }
    StorageServerLoginData data;
    StorageServerLoginData::RequestLoginFileTransferData(data, *GetLoginParam()->GetDataPtr());
    if (!data.Succeeded()) {
        err = LoginError::OfResult(data.error_main, data.error_sub);
        return -1;
    }
    m_fileTransferUserId.store(data.file_transfer_user_id);
    return data.file_transfer_user_id;
}

std::uint64_t CStorageServer::LoginCloudStorage(Wren::Base::Error::ErrorCode& err) {
    TouchLastUse();
    details::CLoginGuard<std::uint64_t> guard(m_loginMutex);
    if (guard.EndsWhenLoggedIn(IsLoginQuiet(), m_cloudUserId.load())) {
        return guard.Answer();
    }
    CloudStorageLoginData cloud;
    CloudStorageLoginData::RequestLoginData(cloud, *GetLoginParam()->GetDataPtr());
    if (!cloud.Succeeded()) {
        err = LoginError::OfResult(cloud.error_main, cloud.error_sub);
        return cloud.cloud_user_id;
    }
    SetLoginData(cloud, true);
    return cloud.cloud_user_id;
}

bool CStorageServer::StoreLoginOutcome(bool priority, std::uint32_t errorMain, std::uint32_t errorSub,
                                       bool retryAfterFailure) {
    TouchLastUse();
    if (!priority) {
        details::LowerPendingLogins(m_pendingLogins);
    }
    const std::string address = GetIPAddress();
    if (errorSub == 0) {
        INVENTORY_LOG_INFO("[CStorageServer::SetLoginData] login server success, device id: %d, device ip: %s",
                           static_cast<int>(GetID()), address.c_str());
        return true;
    }
    m_needCycleLogin.store(retryAfterFailure);
    INVENTORY_LOG_ERROR("[CStorageServer::SetLoginData] login server failed, error code: %d, device ip: %s",
                        static_cast<int>(errorSub), address.c_str());
    QueueNotice(STORAGE_SERVER_LOGIN_FAILED, LoginError::OfResult(errorMain, errorSub));
    return false;
}

void CStorageServer::SetLoginData(const StorageServerLoginData& data, bool priority) {
    if (!StoreLoginOutcome(priority, data.error_main, data.error_sub, !LoginError::EndsRetries(data.error_sub))) {
        return;
    }
    m_needCycleLogin.store(true);
    m_userId.store(data.user_id);
    CPhysicalResourceLoginManager::Instance().AddLoginedDevice(LoginKey());
    QueueNotice(STORAGE_SERVER_LOGIN_SUCCEEDED);
}

void CStorageServer::SetLoginData(const CloudStorageLoginData& data, bool priority) {
    // A cloud login that failed is not tried again.
    if (!StoreLoginOutcome(priority, data.error_main, data.error_sub, false)) {
        return;
    }
    m_cloudUserId.store(data.cloud_user_id);
    QueueNotice(STORAGE_SERVER_LOGIN_SUCCEEDED);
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
