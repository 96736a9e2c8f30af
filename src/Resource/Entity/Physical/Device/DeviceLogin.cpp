// CDevice: the device-SDK login and logout, the stored login result, and the
// device's reaction to the SDK's connection events.

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/DeviceNetworkDetect/DetectResult.h"
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Physical/Device/Device.h"
#include "Resource/Entity/Physical/Device/DeviceIPManager.h"
#include "Resource/Entity/Physical/Device/DeviceTask.h"
#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/Entity/Physical/Login/LoginGuard.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "Resource/Entity/Physical/Login/QueuedLogin.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Clock.h"
#include "WrenBase/Log.h"
#include "WrenBase/TimeUtil.h"

namespace Inventory {

namespace details {
namespace {

// Access protocols that get no queued login, and none on the caller's thread.
constexpr std::int32_t kNoQueuedLoginProtocols[] = {5, 10019};
constexpr std::int32_t kNoLoginProtocols[] = {3, 5};
constexpr std::int32_t kNoSessionProtocol = 0;

// How a device is reached ("device_network").
constexpr std::int32_t kReachedDirectly = 1;
constexpr std::int32_t kReachedAfterConnectFailure = 2;
constexpr std::int32_t kNotYetDetected = 3;

constexpr std::uint32_t kConnectionLost = 0x8000;
constexpr std::uint32_t kConnectionRestored = 0x8017;
constexpr std::int32_t kExceptLost = 2;
constexpr std::int32_t kExceptNone = 0;

template <std::size_t N>
bool IsOneOf(std::int32_t value, const std::int32_t (&set)[N]) {
    for (std::int32_t member : set) {
        if (member == value) {
            return true;
        }
    }
    return false;
}

// The protocol byte of the login record: 2 for access controllers.
int ProtocolModeOf(comm_method::ResourceType category) {
    return category == comm_method::RESOURCE_ACCESS_CONTROLLER ? 2 : -1;
}

// Refuses a login the device's access protocol does not allow: (2, 20, 5).
std::int64_t RefuseLogin(Wren::Base::Error::ErrorCode& err) {
    err = LoginError::Own(LoginError::kNotSupported);
    Wren::Base::Error::SetLastError(err);
    return -1;
}

void ReportDetection(ID device, const std::string& address, DetectResult::AccsessWay way, std::int32_t error,
                     bool success) {
    DetectResult result;
    result.device_id = device;
    result.ip = address;
    result.accsess_way = way;
    result.error_code = error;
    CDeviceNetworkDetectManager::Instance().SetNetworkDetectResult(std::make_shared<CDetectResult>(result), success);
}

}  // namespace
}  // namespace details

MultiResourceKey CDevice::LoginKey() const {
    return CPhysicalResourceLoginManager::DeviceKey(GetWorkStationID(), GetID(), static_cast<std::int32_t>(GetDeviceType()));
}

std::string CDevice::LoginAddress() const { return GetIPAddress(); }

void CDevice::SetDeviceNetwork(std::int32_t network) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description.device_network = network;
}

bool CDevice::AsyncLogin(bool priority) {
    if (details::RefuseQueuedLogin(IsAlive(), IsLogin())) {
        return false;
    }
    if (details::IsOneOf(GetAccessProtocol(), details::kNoQueuedLoginProtocols)) {
        Wren::Base::Error::SetLastError(LoginError::Own(LoginError::kNotSupported));
        return false;
    }
    return details::PostQueuedLogin(std::make_shared<details::CDeviceLoginTask>(Ref(this), priority), priority,
                                    m_pendingLogins);
}

void CDevice::RunQueuedLogin(bool priority) {
    const details::CLoginGuard<std::int64_t> guard(m_loginMutex);
    // A device that left the model, or that a synchronous login logged in
    // meanwhile, keeps what it holds: storing the untouched result over an
    // open session would leak it.
    if (guard.NothingToOpen(IsAlive(), IsLogin())) {
        if (!priority) {
            details::LowerPendingLogins(m_pendingLogins);
        }
        return;
    }
    DeviceLoginData data;
    const LoginParam login = Read(&EncodeDeviceStruct::login_param);
    WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryInfo, "Exec",
                "[Device::AsyncLogin] time [%s], address[%s], port [%d]",
                Wren::Base::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(Wren::Base::Clock::Now())).c_str(),
                login.strLoginAddress.c_str(), static_cast<int>(login.uLoginPort));
    if (GetCompanyType() == 0) {
        DeviceLoginData::RequestLoginData(data, login, details::ProtocolModeOf(GetDeviceType()));
    }
    SetLoginData(data, priority);
}

bool CDevice::LoginEndsBeforeSdk(details::CLoginGuard<std::int64_t>& guard) const {
    // Once the device left the model: 0, `err` untouched.
    return guard.EndsWhenGone(IsAlive(), 0) || guard.EndsWhenLoggedIn(IsLogin(), GetUserID());
}

std::int64_t CDevice::LoginOtherMaker() {
    const DeviceLoginData none;
    SetLoginData(none, true);
    return none.user_id;
}

std::int64_t CDevice::Login(Wren::Base::Error::ErrorCode& err) {
    details::CLoginGuard<std::int64_t> guard(m_loginMutex);
    if (LoginEndsBeforeSdk(guard)) {
        return guard.Answer();
    }
    const std::int32_t protocol = GetAccessProtocol();
    if (protocol == details::kNoSessionProtocol) {
        return -1;
    }
    if (protocol == Device::ACCESS_PROTOCOL_OTHER_MAKER) {
        return LoginOtherMaker();
    }
    if (details::IsOneOf(protocol, details::kNoLoginProtocols)) {
        return details::RefuseLogin(err);
    }
    DeviceLoginData data;
    const LoginParam login = Read(&EncodeDeviceStruct::login_param);
    if (DeviceLoginData::RequestLoginData(data, login, details::ProtocolModeOf(GetDeviceType()))) {
        SetLoginData(data, true);
    }
    if (data.Succeeded()) {
        return data.user_id;
    }
    err = LoginError::OfResult(data.error_flag, data.error_code);
    Wren::Base::Error::SetLastError(err);
    return -1;
}

std::int64_t CDevice::LoginOtherMakerDevice(Wren::Base::Error::ErrorCode& err) {
    details::CLoginGuard<std::int64_t> guard(m_loginMutex);
    if (LoginEndsBeforeSdk(guard)) {
        return guard.Answer();
    }
    if (GetAccessProtocol() != Device::ACCESS_PROTOCOL_OTHER_MAKER) {
        return details::RefuseLogin(err);
    }
    return LoginOtherMaker();
}

void CDevice::SetLoginData(const DeviceLoginData& data, bool priority) {
    if (!priority) {
        details::LowerPendingLogins(m_pendingLogins);
    }
    if (!IsAlive()) {
        return;
    }
    const std::string address = LoginAddress();
    if (!data.Succeeded()) {
        INVENTORY_LOG_ERROR("[CTraditionalEncodeDevice::SetLoginData] login device failed, error code: %d, device ip: %s",
                            static_cast<int>(data.error_code), address.c_str());
        SetIsNeedCycleLogin(!LoginError::EndsRetries(data.error_code));
        if (GetDeviceNetwork() == details::kNotYetDetected && !data.used_address.empty()) {
            if (data.error_code == LoginError::kSdkNetworkFailed) {
                details::ReportDetection(GetID(), address, DetectResult::ACCESS_LOGIN_SUCCEEDED, 0, bIsOnline());
                SetDeviceNetwork(details::kReachedAfterConnectFailure);
            } else {
                details::ReportDetection(GetID(), address, DetectResult::ACCESS_LOGIN_FAILED,
                                         static_cast<std::int32_t>(data.error_code), true);
            }
        }
        auto notice = NewNotice(AbstractDeviceObserverStates::DEVICE_LOGIN_FAILED);
        notice->SetVal_error_code_(LoginError::OfResult(data.error_flag, data.error_code));
        AddToNotifyQueue(notice);
        return;
    }

    INVENTORY_LOG_INFO("[CTraditionalEncodeDevice::SetLoginData] login device success, device id: %d, device ip: %s",
                       static_cast<int>(GetID()), address.c_str());
    SetIsNeedCycleLogin(true);
    if (GetDeviceNetwork() == details::kNotYetDetected) {
        details::ReportDetection(GetID(), address, DetectResult::ACCESS_ALREADY_LOGGED_IN, 0, true);
        SetDeviceNetwork(details::kReachedDirectly);
    }
    m_userId.store(data.user_id);
    // Only an open session takes a place in the cap: a device without one
    // would never give it back (Logout leaves such a device alone).
    if (data.user_id != -1) {
        CPhysicalResourceLoginManager::Instance().AddLoginedDevice(LoginKey());
    }
    m_sdkCodeFormat.store(data.sdk_code_format);
    m_audioChannelNum.store(data.audio_channel_num);
    m_talkStartDChanNo.store(data.talk_start_dchan_no);
    m_startAChanNo.store(data.start_achan_no);
    m_startDChanNo.store(data.start_dchan_no);
    m_aChanCount.store(data.achan_count);
    m_dChanCount.store(data.dchan_count);
    m_zChanCount.store(data.zchan_count);
    m_alarmInCount.store(data.alarm_in_count);
    m_alarmInSpare.store(data.alarm_in_spare);
    m_alarmOutCount.store(data.alarm_out_count);
    m_alarmOutSpare.store(data.alarm_out_spare);
    AddToNotifyQueue(NewNotice(AbstractDeviceObserverStates::DEVICE_LOGIN_SUCCEEDED));

    INVENTORY_LOG_INFO("login device , device id: %d, device ip: %s", static_cast<int>(GetID()), address.c_str());
    // The address the login really used is kept only while it differs from
    // the configured one; a login that used no address keeps none.
    if (data.used_address.empty() || data.used_address == address) {
        CDeviceIPManager::Instance().DeleteIP(GetID());
    } else {
        CDeviceIPManager::Instance().AddIP(GetID(), data.used_address);
    }
}

void CDevice::CloseSession(std::int64_t userId, bool async) const {
    const bool otherMaker = GetAccessProtocol() == Device::ACCESS_PROTOCOL_OTHER_MAKER;
    if (async) {
        std::shared_ptr<Wren::Base::CTask> task;
        if (otherMaker) {
            task = std::make_shared<details::CDeviceOtherMakerLogoutTask>(userId);
        } else {
            task = std::make_shared<details::CDeviceLogoutTask>(userId);
        }
        // A loop that does not run would keep the session open until its
        // next start, or for ever: then it is closed here.
        auto& loop = CMessageLoopForDeviceLogin::Instance();
        if (loop.IsRunning() && loop.PostTask(task)) {
            return;
        }
    }
    if (!otherMaker) {
        DLK_DEV_Logout_V30(static_cast<int>(userId));
    }
}

void CDevice::Logout(bool async) {
    if (!IsAlive()) {
        return;
    }
    const std::int64_t userId = m_userId.exchange(-1);
    if (userId == -1) {
        return;
    }
    CloseSession(userId, async);
    CPhysicalResourceLoginManager::Instance().LogoutDevice(LoginKey());
    AddToNotifyQueue(NewNotice(AbstractDeviceObserverStates::DEVICE_LOGGED_OUT));
    SetCameraElemenrsLoginState(false);
}

void CDevice::SetCameraElemenrsLoginState(bool loggedIn) {
    CWorkStationManager::QueryList<CCameraElement> cameras;
    CWorkStationManager::Instance().GetCameraElementByEncodeDeviceID(GetWorkStationID(), GetID(), cameras);
    for (const auto& camera : cameras) {
        if (camera) {
            camera->SendDeviceLoginState(loggedIn);
        }
    }
}

void CDevice::SetSDKCallBack(std::uint32_t eventCode) {
    if (eventCode != details::kConnectionLost && eventCode != details::kConnectionRestored) {
        return;
    }
    CDeviceIPManager& addresses = CDeviceIPManager::Instance();
    const std::int32_t previous = GetConnectExceptType();
    if (eventCode == details::kConnectionLost) {
        SetConnectedStatus(false, details::kExceptLost);
        if (previous != details::kExceptLost) {
            SetCameraElemenrsLoginState(false);
        }
        // Only a device reached at another address than its configured one
        // may come back elsewhere: the re-login thread looks after it.
        if (!addresses.GetIP(GetID()).empty()) {
            addresses.AddNeedLoginID(GetID());
            INVENTORY_LOG_INFO("login device, device id: %d, device ip: %s", static_cast<int>(GetID()),
                               LoginAddress().c_str());
        }
        return;
    }
    SetConnectedStatus(true, details::kExceptNone);
    AddToNotifyQueue(NewNotice(AbstractDeviceObserverStates::DEVICE_LOGIN_SUCCEEDED));
    if (previous != details::kExceptNone) {
        SetCameraElemenrsLoginState(true);
    }
    if (!addresses.GetIP(GetID()).empty()) {
        addresses.DeleteNeedLoginID(GetID());
        INVENTORY_LOG_INFO("login device, device id: %d, device ip: %s", static_cast<int>(GetID()),
                           LoginAddress().c_str());
    }
}

}  // namespace Inventory
