#include "Resource/SDKException.h"

#include <utility>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/DeviceManager.h"
#include "Resource/ServerManager.h"
#include "WrenBase/Log.h"
#include "WrenBase/MessageLoopForNetSDK.h"
#include "krt/Mutex.h"
#include "krt/Runtime.h"

namespace Inventory {

namespace {

// Serialises the SDK's exception callbacks, process-wide.
KRT_Mutex mutex;

bool IsPlaybackException(std::uint32_t type) {
    return (type >= SDKExceptionType::kPlaybackFirst && type <= SDKExceptionType::kPlaybackLast) ||
           type == SDKExceptionType::kPlaybackOther;
}

bool IsConnectionException(std::uint32_t type) {
    return type == SDKExceptionType::kConnectionLost || type == SDKExceptionType::kConnectionRestored;
}

}  // namespace

void CExceptionExchangeTask::Exec() {
    const auto device = CDeviceManager::Instance().FindDeviceByUserID(m_userId);
    if (device) {
        INVENTORY_LOG_INFO("device sdk call back, type: %d, device id: %d, device ip: %s, device name: %s",
                           static_cast<int>(m_type), static_cast<int>(device->GetID()),
                           device->GetLoginParam()->GetVal_strLoginAddress().c_str(), device->GetName().c_str());
        device->SetSDKCallBack(m_type);
        return;
    }
    if (m_type != SDKExceptionType::kConnectionLost) {
        return;
    }
    const auto server = CServerManager::Instance().FindStorageServerByUserID(m_userId, kHostWorkstationID);
    if (!server) {
        return;
    }
    INVENTORY_LOG_INFO("erver exception logout, server id: %d, server ip: %s, server name: %s",
                       static_cast<int>(server->GetID()), server->GetLoginParam()->GetVal_strLoginAddress().c_str(),
                       server->GetName().c_str());
    server->Logout(true);
    CServerManager::Instance().AddExceptionLogoutServer(server);
}

CSDKException::CSDKException() : m_handlers(std::make_shared<const HandlerMap>()) {}

CSDKException::~CSDKException() = default;

int CSDKException::InitException() {
    Wren::Base::CMessageLoopForNetSDK::Instance().Start();
    return DLK_DEV_SetExceptionCallBack_V30(0, nullptr, &CSDKException::SDKExceptionCallBack, this);
}

void CSDKException::UninitException() {
    Wren::Base::CMessageLoopForNetSDK::Instance().Stop();
    DLK_DEV_SetExceptionCallBack_V30(0, nullptr, nullptr, this);
    {
        std::lock_guard<std::mutex> lock(m_handlersMutex);
        m_handlers = std::make_shared<const HandlerMap>();
    }
    // A callback that started before the removal still runs its snapshot;
    // once the callback mutex is free, none does.
    KRT_AutoLock wait(mutex);
}

void CSDKException::RegisterExceptionProcess(ExceptionHandler handler, void* registrant) {
    std::lock_guard<std::mutex> lock(m_handlersMutex);
    auto next = std::make_shared<HandlerMap>(*m_handlers);
    (*next)[registrant] = std::move(handler);
    m_handlers = std::move(next);
}

void CSDKException::DeliverToHandlers(std::uint32_t type, std::int32_t userId) const {
    std::shared_ptr<const HandlerMap> handlers;
    {
        std::lock_guard<std::mutex> lock(m_handlersMutex);
        handlers = m_handlers;
    }
    for (const auto& entry : *handlers) {
        if (entry.second) {
            entry.second(type, userId);
        }
    }
}

void CSDKException::SDKExceptionCallBack(unsigned type, int userId, int handle, void* user) {
    KRT_AutoLock lock(mutex);
    if (IsPlaybackException(type)) {
        KRT_OutputDebug("[Express]SDKExceptionCallBack EXCEPTION_PLAYBACK, Handle id: %d\n", handle);
        INVENTORY_LOG_INFO("SDKExceptionCallBack EXCEPTION_PLAYBACK, Handle id: %d, type: %d", handle,
                           static_cast<int>(type));
    } else if (IsConnectionException(type)) {
        // The device and server work must not run on the SDK's thread. A
        // post to the stopped loop (during a stop) is refused and dropped.
        Wren::Base::CMessageLoopForNetSDK::Instance().PostTask(
            std::make_shared<CExceptionExchangeTask>(static_cast<std::int64_t>(userId), type));
        KRT_OutputDebug("[PhysicalResource]SDKExceptionCallBack EXCEPTION_EXCHANGE, use id: %d\n", userId);
        INVENTORY_LOG_INFO("SDKExceptionCallBack EXCEPTION_EXCHANGE, use id: %d, type: %d", userId,
                           static_cast<int>(type));
    }
    const auto* hub = static_cast<const CSDKException*>(user);
    if (hub == nullptr) {
        INVENTORY_LOG_INFO("SDKExceptionCallBack pException is NULL! ");
        return;
    }
    hub->DeliverToHandlers(type, userId);
}

}  // namespace Inventory
