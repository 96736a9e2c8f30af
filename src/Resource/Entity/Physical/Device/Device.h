#pragma once
// CDevice: one encoding device of a site as the client holds it: the
// description the server delivered, the live state its login adds (SDK
// session handle, channel numbers, online flag), its permissions and which
// element kinds were downloaded for it. Observers receive its notices
// (DeviceObserver.h) on the notification loop.
//
// The device manager creates, modifies and drops devices; the other plug-ins
// and the elements read them through the getters.
//
// Threads: the download worker replaces the description while other
// plug-ins, the elements, the login loop and the SDK callbacks read it; a
// small mutex inside guards it (each getter copies what it returns), and the
// live login fields are atomics. Notices are queued outside that mutex.
//
// Login (DeviceLogin.cpp): a device is logged in while it holds an SDK
// session (user id other than -1). AsyncLogin queues a login on the
// device-login loop; Login and LoginOtherMakerDevice log in on the caller's
// thread. Every login, queued or not, holds the device's login lock from the
// logged-in check to the stored result, so two logins of one device never
// overlap. SetLoginData
// stores a result: the session, the channels, the logged-in cap, the network
// detection and the device IP manager, and a notice of state 2 or 3. Logout
// closes the session (on the login loop or at once) with a notice of state 4.
// Devices of another maker (access protocol 2) get no SDK session: their
// login stores an empty result that counts as success.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/DeviceExtend.h"
#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Physical/Device/DeviceObserver.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"
#include "Resource/Entity/Physical/Login/DeviceLoginData.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CCameraElement;

namespace details {
class CDeviceLoginTask;
template <class Session>
class CLoginGuard;
}  // namespace details

class CDevice : public Keystone::CEntity,
                public Wren::Base::CObserverableWrap<CDevice, CAbstractDeviceObserver>,
                private Wren::Base::CNonThreadSafe {
public:
    using Ref = Wren::Base::CScopedRefptr<CDevice>;
    using State = AbstractDeviceObserverStates::State;

    // The entity id is the description's id. A device of the central site
    // registers its permission codes with the work-station manager.
    explicit CDevice(const EncodeDeviceStruct& description);
    // Closes an open session at once (not through the login loop).
    ~CDevice() override;

    // Replaces the description; false, with last error (20, 2), once the
    // device has left the model. A change of address, port, user name or
    // password logs the device out (through the login loop). A device that
    // turns visible is announced by the device manager (state 0); otherwise a
    // change of name, login parameters or (non-empty) Ovlink version sends a
    // device notice of state 5.
    bool ModifyBasicInfo(const EncodeDeviceStruct& description);

    // Stores the online flag and, when it changed while the device is in the
    // model, sends a device notice of state 0 (online) or 1 (offline).
    void SetOnlineStatus(bool online);

    // While the stored login mode is 0 (by address), replaces the stored
    // login parameters by the given ones, logging the device out first when
    // its session depends on what changes; an empty pointer or another mode
    // changes nothing.
    void SetIPModeLoginParam(const std::shared_ptr<CLoginParam>& login);

    // The camera element standing for the whole device (id: device id plus
    // 2000000), built on first use and the same one afterwards.
    Wren::Base::CScopedRefptr<CCameraElement> GetCameraElement();

    // Which element kinds were downloaded for this device alone (an element
    // download that named the device): set once a download of the kind
    // succeeded; false for a kind never set.
    void SetElementDownloadSucc(comm_method::ResourceType type);
    bool IsElementDownload(comm_method::ResourceType type) const;

    // --- The description ------------------------------------------------
    ID GetWorkStationID() const;
    ID GetSiteID() const { return GetWorkStationID(); }
    void SetWorkstationID(ID site);
    std::string GetName() const;
    std::string GetDeviceGuid() const;
    std::string GetSN() const;
    std::string GetCompanyName() const;
    std::int32_t GetCompanyType() const;
    std::string GetOvlinkProtocolVersion() const;
    std::string GetStreamSecretKey() const;
    // A new record holding a copy of the login parameters; never empty.
    std::shared_ptr<CLoginParam> GetLoginParam() const;
    std::string GetIPAddress() const;
    std::uint16_t GetPort() const;
    bool bIsOnline() const;
    bool IsVisible() const;
    std::string GetSoftwareVersion() const;
    // Replaces `out` by the device's ability codes.
    void GetAbility(std::vector<unsigned int>& out) const;
    comm_method::ResourceType GetDeviceType() const;
    EncDevice::EncodeDeviceClass GetEncodeDeviceClass() const;
    EncDevice::DeviceSubType GetDeviceSubType() const;
    // The same field as the sub-type: an alarm host's kind.
    std::int32_t GetAlarmHostType() const;
    std::int32_t GetDeviceNetwork() const;
    Device::AccessProtocol GetAccessProtocol() const;
    // Replaces `out` by the device's permission codes.
    void GetPermission(std::vector<unsigned int>& out) const;
    bool HasPermission(unsigned int code) const;
    // Replaces `out` by the device's raw JSON (empty unless cached for its
    // category).
    void GetRawInfo(std::string& out) const;
    // A new wrapper sharing the stored extension record; an empty wrapper
    // (default record) when the device has none.
    std::shared_ptr<CAccessControllerExtend> GetAccessControlExtend() const;
    std::shared_ptr<CVideoIntercomExtend> GetVideoIntercomExtend() const;

    // --- Live state of the login ----------------------------------------
    std::int64_t GetUserID() const { return m_userId.load(); }
    // True while an SDK session is open (any handle but -1, 0 included).
    bool IsLogin() const { return GetUserID() != -1; }
    // Stored by the login code when a session opens (the handle) or closes (-1).
    void SetUserID(std::int64_t userId) { m_userId.store(userId); }
    std::int32_t GetSDKCodeFormat() const { return m_sdkCodeFormat.load(); }
    // The character set of the device's texts: "GB2312" for 0 and 1, "GBK",
    // "BIG5", "Shift_JIS", "EUC-KR", "UTF-8" for 2 to 6, "ISO8859-1" to
    // "ISO8859-15" for 7 to 21; "" for any other code.
    std::string GetSDKStrCodeFormat() const;
    static std::string CodeFormatName(std::int32_t codeFormat);
    std::int32_t GetAudioChannelNum() const { return m_audioChannelNum.load(); }
    unsigned int GetTalkStartDChanNo() const { return static_cast<unsigned int>(m_talkStartDChanNo.load()); }
    unsigned int GetStartAChanNo() const { return static_cast<unsigned int>(m_startAChanNo.load()); }
    unsigned int GetStartDChanNo() const { return static_cast<unsigned int>(m_startDChanNo.load()); }
    std::int32_t GetAChanCount() const { return m_aChanCount.load(); }
    std::int32_t GetDChanCount() const { return m_dChanCount.load(); }
    std::int32_t GetZChanCount() const { return m_zChanCount.load(); }
    // Analog, digital and zero channels together.
    std::int32_t GetChanCount() const { return GetAChanCount() + GetDChanCount() + GetZChanCount(); }
    bool IsNeedCycleLogin() const { return m_needCycleLogin.load(); }
    void SetIsNeedCycleLogin(bool need) { m_needCycleLogin.store(need); }

    // The last connection exception the SDK reported: 0 after a restored
    // connection (and before any report), 2 after a lost one.
    std::int32_t GetConnectExceptType() const { return m_connectExceptType.load(); }
    // Records a connection change reported by the SDK, while the device is
    // in the model: the exception type and the online flag (with its notice,
    // and the physical-resource notice when the flag changed).
    void SetConnectedStatus(bool connected, std::int32_t exceptType);
    // The device's reaction to an SDK exception event: a lost connection
    // (0x8000) marks it disconnected, a restored one (0x8017) connected
    // again; other codes do nothing.
    void SetSDKCallBack(std::uint32_t eventCode);

    // --- Login (see the head of this file) -------------------------------
    // Queues a login on the device-login loop, with priority when asked.
    // False with last error: (20, 2) once the device left the model,
    // (2, 20, 2112) when logged in, (2, 20, 2114) when two non-priority
    // logins are pending, (2, 20, 5) for access protocols 5 and 10019,
    // (2, 20, 2) when the task cannot be posted. A queued login reports only
    // through its notice (state 2, or 3 with the error).
    bool AsyncLogin(bool priority);
    // Logs in on the calling thread: the SDK user id, -1 on failure (with
    // `err` and the last error), the held id when logged in already, and 0,
    // with last error (20, 2) and `err` untouched, once the device left the
    // model. Protocol 0 gives -1 without error; protocols 3 and 5 (2, 20, 5);
    // protocol 2 is logged in as another maker's device. A failure sends no
    // notice.
    std::int64_t Login(Wren::Base::Error::ErrorCode& err);
    // The same for devices of access protocol 2 only (others: (2, 20, 5)).
    std::int64_t LoginOtherMakerDevice(Wren::Base::Error::ErrorCode& err);
    // Stores a login result; `priority` false for the result of a queued
    // non-priority login (it lowers the pending count).
    void SetLoginData(const DeviceLoginData& data, bool priority = true);
    // Closes the SDK session of a device in the model: posted to the
    // device-login loop when `async` and the loop runs, else at once. Sends
    // state 4 and tells the camera elements. Nothing when not logged in.
    void Logout(bool async);
    // Tells every camera element of the device its logged-in state.
    void SetCameraElemenrsLoginState(bool loggedIn);
    // Non-priority logins queued and not yet stored.
    std::int32_t GetPendingLoginCount() const { return m_pendingLogins.load(); }
    std::uint32_t GetAlarmInputCount() const { return m_alarmInCount.load(); }
    std::uint32_t GetAlarmOutputCount() const { return m_alarmOutCount.load(); }
    // How the device is reached (1 to 3; 3: not yet detected).
    void SetDeviceNetwork(std::int32_t network);

    // Runs on the notification loop; calls every registered device observer.
    void NotifyObserversEIT(const CAbstractDeviceObserver::Param& param);

private:
    template <typename Field>
    Field Read(Field EncodeDeviceStruct::*field) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_description.*field;
    }

    friend class details::CDeviceLoginTask;

    // A notice with the device's site, id and type (and the given state).
    std::shared_ptr<CAbstractDeviceObserverParam> NewNotice(State state) const;
    // The login of a queued task, under the login lock.
    void RunQueuedLogin(bool priority);
    // The guard steps of a synchronous login, under `guard`'s login lock:
    // true when the login ends with guard.Answer() (the device left the model,
    // or is logged in already).
    bool LoginEndsBeforeSdk(details::CLoginGuard<std::int64_t>& guard) const;
    // Stores the empty result of a device without an SDK session (another
    // maker's): a success with user id -1, which it returns.
    std::int64_t LoginOtherMaker();
    // Ends the session `userId` through the SDK, on the login loop when
    // `async` and the loop runs, else at once (nothing for another maker's
    // device, which holds none).
    void CloseSession(std::int64_t userId, bool async) const;
    MultiResourceKey LoginKey() const;
    std::string LoginAddress() const;

    mutable std::mutex m_mutex;
    EncodeDeviceStruct m_description;

    std::atomic<std::int64_t> m_userId{-1};
    std::atomic<std::int32_t> m_sdkCodeFormat{0};
    std::atomic<std::int32_t> m_connectExceptType{0};
    std::atomic<std::int32_t> m_audioChannelNum{0};
    std::atomic<std::int32_t> m_talkStartDChanNo{0};
    std::atomic<bool> m_needCycleLogin{true};
    std::atomic<std::int32_t> m_startAChanNo{0};
    std::atomic<std::int32_t> m_startDChanNo{0};
    std::atomic<std::int32_t> m_aChanCount{0};
    std::atomic<std::int32_t> m_dChanCount{0};
    std::atomic<std::int32_t> m_zChanCount{0};
    std::atomic<std::uint32_t> m_alarmInCount{0};
    std::atomic<std::uint32_t> m_alarmInSpare{0};
    std::atomic<std::uint32_t> m_alarmOutCount{0};
    std::atomic<std::uint32_t> m_alarmOutSpare{0};
    std::atomic<std::int32_t> m_pendingLogins{0};
    // Held by every login from the logged-in check to the stored result.
    std::mutex m_loginMutex;

    // Written by download workers, read by any thread.
    mutable std::mutex m_elementDownloadMutex;
    std::map<comm_method::ResourceType, bool> m_elementDownloads;

    // The camera element standing for the device, built once.
    mutable boost::shared_mutex m_cameraMutex;
    Wren::Base::CScopedRefptr<CCameraElement> m_camera;
};

}  // namespace Inventory
