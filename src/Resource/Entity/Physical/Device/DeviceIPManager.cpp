#include "Resource/Entity/Physical/Device/DeviceIPManager.h"

#include <utility>
#include <vector>

#include <boost/thread/locks.hpp>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/Entity/Physical/Login/SDKLoginRecord.h"
#include "Resource/ServerManager.h"
#include "WrenBase/Log.h"
#include "WrenBase/NetDriveUtil.h"

namespace Inventory {

namespace {

// A failure that another attempt cannot mend.
bool EndsRetries(const Wren::Base::Error::ErrorCode& err) {
    return err.GetMainError() == LoginError::kSdkMain &&
           LoginError::EndsRetries(static_cast<std::uint32_t>(err.GetSubError()));
}

}  // namespace

CDeviceIPManager::CDeviceIPManager() : CSingleBaseThread("CDeviceIPManager") {}

CDeviceIPManager::~CDeviceIPManager() { EndThread(); }

void CDeviceIPManager::Init() { BeginThread(kPassPeriodMs); }

void CDeviceIPManager::UnInit() {
    {
        boost::unique_lock<boost::shared_mutex> lock(m_addressMutex);
        m_addresses.clear();
    }
    std::map<std::uint32_t, Wren::Base::CScopedRefptr<CDevice>> released;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_needLoginMutex);
        released.swap(m_needLogin);
    }
    released.clear();  // the references go outside the lock
    EndThread();
}

void CDeviceIPManager::AddIP(std::uint32_t deviceId, const std::string& address) {
    boost::unique_lock<boost::shared_mutex> lock(m_addressMutex);
    m_addresses[deviceId] = address;
}

void CDeviceIPManager::DeleteIP(std::uint32_t deviceId) {
    boost::unique_lock<boost::shared_mutex> lock(m_addressMutex);
    m_addresses.erase(deviceId);
}

std::string CDeviceIPManager::GetIP(std::uint32_t deviceId) const {
    boost::shared_lock<boost::shared_mutex> lock(m_addressMutex);
    const auto found = m_addresses.find(deviceId);
    return found != m_addresses.end() ? found->second : std::string();
}

void CDeviceIPManager::AddNeedLoginID(std::uint32_t deviceId) {
    // Looked up before the lock: no device operation runs under it.
    Wren::Base::CScopedRefptr<CDevice> device = CDeviceManager::Instance().FindDeviceByID(deviceId);
    if (!device) {
        return;
    }
    Wren::Base::CScopedRefptr<CDevice> replaced;
    boost::unique_lock<boost::shared_mutex> lock(m_needLoginMutex);
    Wren::Base::CScopedRefptr<CDevice>& slot = m_needLogin[device->GetID()];
    replaced = std::move(slot);
    slot = std::move(device);
}

void CDeviceIPManager::DeleteNeedLoginID(std::uint32_t deviceId) {
    Wren::Base::CScopedRefptr<CDevice> removed;
    boost::unique_lock<boost::shared_mutex> lock(m_needLoginMutex);
    const auto found = m_needLogin.find(deviceId);
    if (found != m_needLogin.end()) {
        removed = std::move(found->second);
        m_needLogin.erase(found);
    }
}

bool CDeviceIPManager::IsNeedLoginID(std::uint32_t deviceId) const {
    boost::shared_lock<boost::shared_mutex> lock(m_needLoginMutex);
    return m_needLogin.count(deviceId) != 0;
}

bool CDeviceIPManager::Run() {
    std::map<std::uint32_t, Wren::Base::CScopedRefptr<CDevice>> listed;
    {
        boost::shared_lock<boost::shared_mutex> lock(m_needLoginMutex);
        listed = m_needLogin;
    }
    for (const auto& entry : listed) {
        if (entry.second) {
            ReloginDeviceEIT(entry.first, entry.second);
        }
    }
    ReloginStorageServersEIT();
    return true;
}

void CDeviceIPManager::ReloginDeviceEIT(std::uint32_t deviceId, const Wren::Base::CScopedRefptr<CDevice>& device) {
    const std::string stored = GetIP(deviceId);
    const std::string configured = device->GetIPAddress();
    if (details::IsNumericAddress(configured)) {
        return;  // the SDK reconnects to a numeric address by itself
    }
    const std::vector<std::string> resolved = Wren::Base::NetDriveUtil::GetAddressByName(configured);
    if (resolved.empty()) {
        WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryError, "Run",
                    "Failed to GetAddressByName, error code: %d, address: %s", LoginError::kNoAddress,
                    configured.c_str());
        return;
    }
    if (resolved.front() == stored) {
        return;
    }
    WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryInfo, "Run",
                "login device , device id: %d, device ip: %s", static_cast<int>(deviceId), configured.c_str());
    device->Logout(false);
    Wren::Base::Error::ErrorCode err;
    device->Login(err);
    if (device->IsLogin()) {
        CElementManagerInner::RefList<CCameraElement> cameras;
        CElementManagerInner::Instance().GetCameraElementByEncodeDeviceID(device->GetWorkStationID(), deviceId,
                                                                          cameras);
        for (const auto& camera : cameras) {
            if (camera) {
                camera->SendDeviceLoginState(true);
            }
        }
        DeleteNeedLoginID(deviceId);
        WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryInfo, "Run",
                    "login device , device id: %d, device ip: %s", static_cast<int>(deviceId), configured.c_str());
        return;
    }
    if (EndsRetries(err)) {
        DeleteNeedLoginID(deviceId);
        WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryInfo, "Run",
                    "login device DLK_DEV_PASSWORD_ERROR, DLK_DEV_USER_LOCKED, OKTR_DEVICE_TYPE_ERROR, device id: "
                    "%d, device ip: %s",
                    static_cast<int>(deviceId), configured.c_str());
    }
}

void CDeviceIPManager::ReloginStorageServersEIT() {
    std::vector<CServerManager::StorageServerRef> servers;
    CServerManager::Instance().GetAllExceptionLogoutServer(servers);
    for (const auto& server : servers) {
        if (!server) {
            continue;
        }
        Wren::Base::Error::ErrorCode err;
        server->Login(err);
        if (err.GetMainError() == 0 && err.GetSubError() == 0) {
            CServerManager::Instance().DeleteExceptionLogoutServerByID(server->GetID());
        } else if (EndsRetries(err)) {
            CServerManager::Instance().DeleteExceptionLogoutServerByID(server->GetID());
            WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryInfo, "Run",
                        "login server DLK_DEV_PASSWORD_ERROR, DLK_DEV_USER_LOCKED, OKTR_DEVICE_TYPE_ERROR, device id: "
                        "%d, device ip: %s",
                        static_cast<int>(server->GetID()), server->GetIPAddress().c_str());
        }
    }
}

}  // namespace Inventory
