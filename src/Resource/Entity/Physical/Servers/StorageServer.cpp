/*
 * Keeps a storage server's description and its session ids apart, and turns changes into notices.
 * Constructors and ModifyBasicInfo store the description without its session ids, which live in
 * atomics; GetDescription joins the two again. Changed credentials lead to Logout, and a changed
 * connected state, name or login becomes a queued record; NotifyObserversEIT passes such a record
 * to the observers. m_mutex is not recursive, so TouchLastUse and the queueing functions must be
 * called without holding it.
 */
#include "Resource/Entity/Physical/Servers/StorageServer.h"

#include <boost/thread/locks.hpp>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Resource/Entity/Physical/Device/PhysicalInventory.h"
#include "Resource/ServerManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// A description without its live session ids, which the entity keeps apart.
StorageServerStruct DescriptiveFields(StorageServerStruct description) {
    // Both ids go back to their "none" values in this by-value copy, so the stored description
    // cannot show a session that has since been closed.
    description.userID = CStorageServer::kNoSession;
    description.cloud_userID = StorageServerStruct().cloud_userID;
    return description;
}

void WipeLogin(LoginParam& login) { WipeSecretText(login.strUserPwd); }

}  // namespace
}  // namespace details

// The session ids are taken from the argument, not from the stripped copy: a description with
// userID 7 starts logged in with session 7, one with -1 starts logged out.
CStorageServer::CStorageServer(const StorageServerStruct& description)
    : Keystone::CEntity(description.id),
      m_description(details::DescriptiveFields(description)),
      m_userId(description.userID),
      m_cloudUserId(description.cloud_userID),
      m_hasPermission(true) {}

CStorageServer::CStorageServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                               RecordServerType type, const std::shared_ptr<CLoginParam>& login,
                               ServerLocation location, bool hasPermission)
    : Keystone::CEntity(id),
      m_userId(kNoSession),
      m_cloudUserId(StorageServerStruct().cloud_userID),
      m_hasPermission(hasPermission) {
    m_description.workstation_id = workstationId;
    m_description.strGuid = guid;
    m_description.str_name = name;
    m_description.record_server_type = type;
    m_description.server_location = location;
    // With a null login the default login parameters stay in place.
    if (login) {
        m_description.struLoginParam = *login->GetDataPtr();
    }
}

CStorageServer::~CStorageServer() {
    RevokeNotices();
    // Whatever is still open is closed, also on an entity no longer alive
    // (Logout only acts on live ones): a destroyed server leaks no session.
    if (CloseSessions()) {
        CPhysicalResourceLoginManager::Instance().LogoutDevice(LoginKey());
    }
    // CloseSessions does not cover the file-transfer session, so it is ended here. The exchange
    // fetches the id and marks it closed in one step.
    const std::int64_t fileTransfer = m_fileTransferUserId.exchange(kNoSession);
    if (fileTransfer != kNoSession) {
        DLK_DEV_Logout_V30(static_cast<int>(fileTransfer));
    }
    details::WipeLogin(m_description.struLoginParam);
}

// --- Getters -----------------------------------------------------------------

void CStorageServer::TouchLastUse() const {
    // The work station is copied out and m_mutex released before the server manager is called.
    // Servers of the host work station are not reported to it.
    const ID site = WorkStationQuiet();
    if (site != kHostWorkstationID) {
        CServerManager::Instance().UpdateServerLastUseTime(site, GetID());
    }
}

// Leaves the last-use time alone; TouchLastUse itself relies on this, since GetWorkStationID would
// call back into it without end.
ID CStorageServer::WorkStationQuiet() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.workstation_id;
}

RecordServerType CStorageServer::RecordServerTypeQuiet() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.record_server_type;
}

ID CStorageServer::GetWorkStationID() const {
    TouchLastUse();
    return WorkStationQuiet();
}

std::int64_t CStorageServer::GetUserID() const {
    TouchLastUse();
    return m_userId.load();
}

std::int64_t CStorageServer::GetFileTransferUserID() const {
    TouchLastUse();
    return m_fileTransferUserId.load();
}

std::uint64_t CStorageServer::GetCloudStorageUserID() const {
    TouchLastUse();
    return m_cloudUserId.load();
}

RecordServerType CStorageServer::GetRecordServerType() const {
    TouchLastUse();
    return RecordServerTypeQuiet();
}

std::shared_ptr<CLoginParam> CStorageServer::GetLoginParam() const {
    // Must come before the lock: TouchLastUse takes m_mutex itself, and locking it twice on one
    // thread would deadlock.
    TouchLastUse();
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::make_shared<CLoginParam>(m_description.struLoginParam);
}

std::string CStorageServer::GetName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.str_name;
}

Device::DeviceCategory CStorageServer::GetDeviceCategoty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.enumDeviceCategory;
}

std::string CStorageServer::GetIPAddress() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.struLoginParam.strLoginAddress;
}

std::uint16_t CStorageServer::GetPort() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.struLoginParam.uLoginPort;
}

ServerLocation CStorageServer::GetServerLocation() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.server_location;
}

std::string CStorageServer::GetGuid() const {
    // The GUID's own lock is enough for reading, because SetGuid and ModifyBasicInfo both hold it
    // exclusively when they write the GUID.
    boost::shared_lock<boost::shared_mutex> lock(m_guidMutex);
    return m_description.strGuid;
}

void CStorageServer::GetAbilitySet(std::vector<std::int32_t>& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_abilities;
}

void CStorageServer::GetUrlError(Wren::Base::Error::ErrorCode& out) const { out = GetUrlError(); }

Wren::Base::Error::ErrorCode CStorageServer::GetUrlError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_urlError;
}

StorageServerStruct CStorageServer::GetDescription() const {
    StorageServerStruct copy;
    {
        // Both locks are needed, since SetGuid writes the GUID without m_mutex. The order, m_mutex
        // first, matches ModifyBasicInfo; reversing it in one place could deadlock the two.
        std::lock_guard<std::mutex> lock(m_mutex);
        boost::shared_lock<boost::shared_mutex> guidLock(m_guidMutex);
        copy = m_description;
    }
    // Read after the locks are released, so a login or logout that finishes in between already
    // shows in the copy.
    copy.userID = m_userId.load();
    copy.cloud_userID = m_cloudUserId.load();
    return copy;
}

// --- Setters -----------------------------------------------------------------

void CStorageServer::SetGuid(const std::string& guid) {
    boost::unique_lock<boost::shared_mutex> lock(m_guidMutex);
    m_description.strGuid = guid;
}

void CStorageServer::SetAbilitySet(const std::vector<std::int32_t>& abilities) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_abilities = abilities;
}

void CStorageServer::SetUrlError(const Wren::Base::Error::ErrorCode& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_urlError = error;
}

void CStorageServer::SetConnectedStatus(bool connected) {
    // The exchange makes one caller responsible for each change: if two threads both set true on a
    // disconnected server, one sees false and sends the notice, the other sees true and returns.
    // An entity no longer alive keeps its old flag.
    if (!IsAlive() || m_connected.exchange(connected) == connected) {
        return;
    }
    QueueNotice(connected ? STORAGE_SERVER_CONNECTED : STORAGE_SERVER_DISCONNECTED);
    // The physical inventory's observers follow the record servers only.
    if (RecordServerTypeQuiet() == RECORD_SERVER_STORAGE) {
        CPhysicalInventory::Instance().SetResourceStateChanged(CPhysicalInventory::PHYSICAL_STORAGE_SERVER,
                                                               WorkStationQuiet(), GetID(), connected);
    }
}

// Compares and stores under m_mutex, noting in needLogout whether an open session is affected, and
// logs out only after the lock is released.
void CStorageServer::SetLoginParam(const std::shared_ptr<CLoginParam>& login, bool full) {
    if (!login) {
        return;
    }
    const LoginParam next = *login->GetDataPtr();
    INVENTORY_LOG_INFO("[CStorageServer::SetLoginParam], device id: %d, server ip: %s", static_cast<int>(GetID()),
                       next.strLoginAddress.c_str());
    TouchLastUse();
    bool needLogout = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        LoginParam& held = m_description.struLoginParam;
        if (full) {
            // Asked before held is overwritten; afterwards both sides would be equal.
            needLogout = held.IsNeedLogout(next);
            details::WipeLogin(held);
            held = next;
        } else {
            // Stores a field only when it differs and then asks for a logout: port 8000 to 8001
            // sets needLogout, 8000 to 8000 leaves it as it was.
            const auto take = [&needLogout](auto& field, const auto& value) {
                if (field != value) {
                    field = value;
                    needLogout = true;
                }
            };
            take(held.strLoginAddress, next.strLoginAddress);
            take(held.uLoginPort, next.uLoginPort);
            // An NVR sub-system's user name and password come from its token.
            if (m_description.record_server_type != RECORD_SERVER_NVR_SUBSYSTEM) {
                take(held.strUserName, next.strUserName);
                if (held.strUserPwd != next.strUserPwd) {
                    // Clears just the old password, despite taking the whole login; the address,
                    // port and user name taken above stay.
                    details::WipeLogin(held);
                    held.strUserPwd = next.strUserPwd;
                    needLogout = true;
                }
            }
        }
    }
    // Outside the lock, because IsLogin reaches m_mutex through TouchLastUse. A server that is not
    // logged in just keeps the new values, and its re-login flag is not touched.
    if (needLogout && IsLogin()) {
        m_needCycleLogin = true;
        Logout(true);
    }
}

// Works in three steps: compare under the lock, log out without it, then replace the description.
// A new name alone skips the logout but sends the notice; a new GUID alone is stored silently.
bool CStorageServer::ModifyBasicInfo(const StorageServerStruct& description) {
    bool nameChanged = false;
    bool credentialsChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        nameChanged = m_description.str_name != description.str_name;
        credentialsChanged = m_description.struLoginParam.IsNeedLogout(description.struLoginParam);
    }
    if (credentialsChanged) {
        Logout(true);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Replacing the whole description also writes the GUID, whose readers hold only this
        // second lock.
        boost::unique_lock<boost::shared_mutex> guidLock(m_guidMutex);
        details::WipeLogin(m_description.struLoginParam);
        m_description = details::DescriptiveFields(description);
    }
    // Queued after the replacement, because the notice is filled from m_description and would
    // otherwise carry the old name and login.
    if (credentialsChanged || nameChanged) {
        QueueBasicInfoNotice();
    }
    return true;
}

// --- Sessions ----------------------------------------------------------------

bool CStorageServer::IsLogin() const {
    TouchLastUse();
    return IsLoginQuiet();
}

bool CStorageServer::IsLoginQuiet() const {
    // Either session counts as logged in; an open file-transfer session alone does not.
    return m_userId.load() != kNoSession || m_cloudUserId.load() != StorageServerStruct().cloud_userID;
}

// Only stores: no notice is sent, and an id already held is replaced without being closed.
void CStorageServer::SetUserID(std::int64_t userId) { m_userId = userId; }

bool CStorageServer::CloseSessions() {
    // With session 7 open and two threads closing at once, one exchange returns 7 and the other
    // -1, so the SDK logout runs once.
    const std::int64_t userId = m_userId.exchange(kNoSession);
    const std::uint64_t cloud = m_cloudUserId.exchange(StorageServerStruct().cloud_userID);
    if (userId != kNoSession) {
        DLK_DEV_Logout_V30(static_cast<int>(userId));
    }
    // Cloud sessions are not supported on this platform: nothing to close.
    return userId != kNoSession || cloud != StorageServerStruct().cloud_userID;
}

// --- Notices -----------------------------------------------------------------

void CStorageServer::QueueNotice(StorageServerObserverStates::State state,
                                 const Wren::Base::Error::ErrorCode& error) {
    // WorkStationQuiet and GetServerLocation each lock m_mutex in turn, so the caller must not
    // hold it.
    StorageServerObserverParam param(WorkStationQuiet(), GetID(), state, GetServerLocation());
    param.error_code_ = error;
    AddToNotifyQueue(std::make_shared<CStorageServerObserverParam>(param));
}

void CStorageServer::QueueBasicInfoNotice() {
    StorageServerObserverParam param;
    {
        // One lock covers all the values, so the name, login and location in a notice belong to
        // the same description.
        std::lock_guard<std::mutex> lock(m_mutex);
        param = StorageServerObserverParam(m_description.workstation_id, GetID(), STORAGE_SERVER_BASIC_INFO_CHANGED,
                                           m_description.str_name, m_description.struLoginParam,
                                           m_description.server_location);
    }
    AddToNotifyQueue(std::make_shared<CStorageServerObserverParam>(param));
    // Wipes the password in the local copy, after the queued record has been built from it.
    details::WipeLogin(param.struLoginParam);
}

void CStorageServer::NotifyObserversEIT(const CStorageServerObserver::Param& param) {
    Notify(&CStorageServerObserver::UpdateStorageServerState, param);
}

}  // namespace Inventory
