#pragma once
// CStorageServer: one storage (recording) server as the client holds it: a
// record server, an NVR sub-system, a cloud-storage server, or a remote
// site's server kept only to log in to for playback. It keeps the server's
// description, its SDK sessions, its connected state, its abilities and the
// last URL error another plug-in stored, and tells its observers about every
// change (StorageServerObserver.h) on the notification loop.
//
// The server manager creates, finds and deletes these entities; the server
// factory changes them with ModifyBasicInfo.
//
// Reading a remote site's server (work station other than 0) through the
// work-station, session-id, record-server-type and login getters marks it as
// recently used in the server manager, which keeps a bounded number of them.
//
// Sessions. The SDK session ids survive every change of the description:
// only a login opens a session and only Logout closes it (StorageServerLogin.cpp).
// AsyncLogin queues a login on the device-login loop; Login, LoginFileTransfer
// and LoginCloudStorage log in on the caller's thread. Every login holds the
// server's login lock from the logged-in check to the stored result, so one
// server never opens two main sessions. Record servers (type 1) log in with
// their own credentials, NVR sub-systems (type 10) with a token from the
// central server; cloud storage (types 4 and 5) is not supported here.
//
// Threads: the entity is used from the download worker, the login loop, the
// re-login thread and other plug-ins' threads. A small mutex guards the
// description and the abilities, the GUID has its own reader-writer lock,
// the session ids and flags are atomic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/StorageServerStruct.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"
#include "Resource/Entity/Physical/Login/StorageServerLoginData.h"
#include "Resource/Entity/Physical/Servers/StorageServerObserver.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CServerManager;

namespace details {
class CLoginTask;
}

class CStorageServer : public Keystone::CEntity,
                       public Wren::Base::CObserverableWrap<CStorageServer, CStorageServerObserver>,
                       public StorageServerObserverStates,
                       private Wren::Base::CNonThreadSafe {
public:
    using Ref = Wren::Base::CScopedRefptr<CStorageServer>;

    static constexpr std::int64_t kNoSession = -1;

    // A server of the description (entity id = its id), permitted; the
    // description's user id, when set, is the open main session.
    explicit CStorageServer(const StorageServerStruct& description);
    // A login-only server: entity id = id; the description's own id stays
    // INVALID_ID. A null login gives empty login parameters.
    CStorageServer(ID workstationId, ID id, const std::string& guid, const std::string& name, RecordServerType type,
                   const std::shared_ptr<CLoginParam>& login, ServerLocation location, bool hasPermission);

    // --- Getters --------------------------------------------------------------
    ID GetWorkStationID() const;
    std::int64_t GetUserID() const;  // main SDK session; -1 while not logged in
    std::int64_t GetFileTransferUserID() const;
    std::uint64_t GetCloudStorageUserID() const;  // all ones: none
    RecordServerType GetRecordServerType() const;
    // A new record holding a copy of the login parameters; never empty.
    std::shared_ptr<CLoginParam> GetLoginParam() const;
    std::string GetName() const;
    Device::DeviceCategory GetDeviceCategoty() const;
    std::string GetIPAddress() const;
    std::uint16_t GetPort() const;
    ServerLocation GetServerLocation() const;
    bool bIsConnected() const { return m_connected.load(); }
    bool HasPermission() const { return m_hasPermission; }
    bool IsNeedCycleLogin() const { return m_needCycleLogin.load(); }
    std::string GetGuid() const;
    void GetAbilitySet(std::vector<std::int32_t>& out) const;
    void GetUrlError(Wren::Base::Error::ErrorCode& out) const;
    Wren::Base::Error::ErrorCode GetUrlError() const;
    bool IsHighSpeedSupport() const { return false; }
    bool GetCloudAbility() const { return false; }
    bool IsDirectSwitchSupport() const { return false; }
    // A copy of the description, with the live session ids.
    StorageServerStruct GetDescription() const;

    // --- Setters --------------------------------------------------------------
    void SetGuid(const std::string& guid);
    void SetAbilitySet(const std::vector<std::int32_t>& abilities);
    void SetUrlError(const Wren::Base::Error::ErrorCode& error);
    // Sends state 0 or 1 when the value changes on a live entity.
    void SetConnectedStatus(bool connected);
    // `full`: takes every login field of `login`; otherwise only address,
    // port and (not for an NVR sub-system, whose credentials come from its
    // token) user name and password. A change that an open session depends
    // on logs the server out. A null login does nothing.
    void SetLoginParam(const std::shared_ptr<CLoginParam>& login, bool full);
    // The full form for a plain record.
    void SetLoginParam(const LoginParam& login) { SetLoginParam(std::make_shared<CLoginParam>(login), true); }
    // Takes over the downloaded description (never the live session ids):
    // a changed address, port, user name or password logs out first (state 4)
    // and sends state 5; otherwise state 5 follows only a new name. True.
    bool ModifyBasicInfo(const StorageServerStruct& description);

    // --- Sessions -------------------------------------------------------------
    // True while a main or a cloud session is open.
    bool IsLogin() const;
    // Stores the id of a main session the login code opened.
    void SetUserID(std::int64_t userId);
    // Queues a login on the device-login loop (with priority when asked).
    // False with last error: (20, 2) once the server left the model,
    // (2, 20, 2112) when logged in, (2, 20, 2114) when two non-priority
    // logins are pending, (2, 20, 2) when the task cannot be posted.
    bool AsyncLogin(bool priority);
    // Logs in on the calling thread: the held session id when logged in,
    // else the new one, or -1 with `err` (2, main, sub) on failure ((20, 2)
    // once the server left the model).
    std::int64_t Login(Wren::Base::Error::ErrorCode& err);
    // The file-transfer session (held, or opened at the file-transfer port);
    // -1 with `err` on failure. Opening it sends no notice.
    std::int64_t LoginFileTransfer(Wren::Base::Error::ErrorCode& err);
    // The cloud session; never opens on this platform (err (2, 20, 5)).
    std::uint64_t LoginCloudStorage(Wren::Base::Error::ErrorCode& err);
    // Stores a main-login result: the session with state 2, or state 3 with
    // the error. `priority` false for the result of a queued non-priority
    // login (it lowers the pending count).
    void SetLoginData(const StorageServerLoginData& data, bool priority = true);
    void SetLoginData(const CloudStorageLoginData& data, bool priority = true);
    // Closes the main and cloud sessions of a live, logged-in server and
    // sends state 4: on the login loop when `async` and the loop runs, else
    // at once. The file-transfer session has its own logout.
    void Logout(bool async);
    void LogoutFileTransfer(bool async);
    // Non-priority logins queued and not yet stored.
    std::int32_t GetPendingLoginCount() const { return m_pendingLogins.load(); }

    void NotifyObserversEIT(const CStorageServerObserver::Param& param);

protected:
    ~CStorageServer() override;

private:
    friend class CServerManager;
    friend class details::CLoginTask;

    // The login of a queued task, under the login lock.
    void RunQueuedLogin(bool priority);
    // The main or NVR sub-system login of this server's type.
    bool RequestMainLogin(StorageServerLoginData& data) const;
    // What both forms of SetLoginData do first: the last-use time, the
    // pending count of a queued non-priority login, the log line; a failure
    // also sets the re-login flag to `retryAfterFailure` and sends state 3.
    // True for a success, whose session the caller then stores.
    bool StoreLoginOutcome(bool priority, std::uint32_t errorMain, std::uint32_t errorSub, bool retryAfterFailure);
    MultiResourceKey LoginKey() const;
    // Ends an SDK session: posted with priority to the login loop when
    // `async` and the loop runs, else at once.
    static void CloseSdkSession(std::int64_t userId, bool async);

    // Without touching the last-use time: for the manager's own walks.
    ID WorkStationQuiet() const;
    std::int64_t UserIDQuiet() const { return m_userId.load(); }
    RecordServerType RecordServerTypeQuiet() const;
    bool IsLoginQuiet() const;

    void TouchLastUse() const;
    // Closes whatever session is open; true when one was.
    bool CloseSessions();
    void QueueNotice(StorageServerObserverStates::State state,
                     const Wren::Base::Error::ErrorCode& error = Wren::Base::Error::ErrorCode());
    void QueueBasicInfoNotice();

    // m_mutex guards the description, the abilities and the URL error; the
    // GUID is also guarded by m_guidMutex (both taken to replace the whole
    // description, m_mutex first).
    mutable std::mutex m_mutex;
    StorageServerStruct m_description;
    std::vector<std::int32_t> m_abilities;
    Wren::Base::Error::ErrorCode m_urlError;
    mutable boost::shared_mutex m_guidMutex;  // guards m_description.strGuid

    std::atomic<std::int64_t> m_userId;
    std::atomic<std::int64_t> m_fileTransferUserId{kNoSession};
    std::atomic<std::uint64_t> m_cloudUserId;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_needCycleLogin{true};
    std::atomic<std::int32_t> m_pendingLogins{0};  // non-priority logins queued
    // Held by every login from the logged-in check to the stored result.
    mutable std::mutex m_loginMutex;
    const bool m_hasPermission;
};

}  // namespace Inventory
