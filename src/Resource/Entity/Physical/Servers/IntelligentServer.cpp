/*
 * Holds an analytics server's description and library GUIDs behind one reader-writer lock and
 * hands out copies of them. ModifyBasicInfo replaces the description under the exclusive lock,
 * then queues a notice once the lock is released; NotifyObserversEIT passes such a record to the
 * observers. The simple getters go through Read, which copies one field under the shared lock.
 */
#include "Resource/Entity/Physical/Servers/IntelligentServer.h"

#include <boost/thread/locks.hpp>

#include "Resource/Entity/Logical/Attribute/SecretText.h"

namespace Inventory {

using SharedLock = boost::shared_lock<boost::shared_mutex>;
using UniqueLock = boost::unique_lock<boost::shared_mutex>;

CIntelligentServer::CIntelligentServer(const IntelligentServerStruct& description)
    : Keystone::CEntity(description.id), m_data(std::make_shared<IntelligentServerData>()) {
    // Assigning copies the login too, so from here on the entity holds its own plain password,
    // wiped by the record's destructor.
    m_data->server = description;
}

CIntelligentServer::~CIntelligentServer() { RevokeNotices(); }

bool CIntelligentServer::ModifyBasicInfo(const IntelligentServerStruct& description) {
    IntelligentServerObserverParam param;
    {
        UniqueLock lock(m_data->mutex);
        IntelligentServerStruct& held = m_data->server;
        // Compared before the assignment below, which overwrites the old values. A description
        // that differs only in its password or online flag is stored, but returns without a
        // notice.
        const bool changed = held.name != description.name || held.server_type != description.server_type ||
                             held.server_sub_type != description.server_sub_type;
        held = description;
        if (!changed) {
            return true;
        }
        // The notice carries the entity's id, not description.id.
        param = IntelligentServerObserverParam(description.workstation_id, GetID(),
                                               INTELLIGENT_SERVER_BASIC_INFO_CHANGED, description.name,
                                               description.login_param);
    }
    AddToNotifyQueue(std::make_shared<CIntelligentServerObserverParam>(param));
    // Wiped only after the record has been built from param; the other way round, the record would
    // be built from a wiped password.
    details::WipeSecretText(param.login_param.strUserPwd);
    return true;
}

std::string CIntelligentServer::GetGroupFaceMatchLibGUID(ID groupId) const {
    SharedLock lock(m_data->mutex);
    // find, not operator[]: operator[] would insert an entry for an unknown group, a write that
    // the shared lock does not allow.
    const auto found = m_data->face_match_libraries.find(groupId);
    return found == m_data->face_match_libraries.end() ? std::string() : found->second;
}

void CIntelligentServer::SetGroupFaceMatchLibGUID(ID groupId, const std::string& guid) {
    UniqueLock lock(m_data->mutex);
    // Replaces an earlier GUID of the group. Storing an empty one reads back just like a group
    // with no entry.
    m_data->face_match_libraries[groupId] = guid;
}

std::string CIntelligentServer::GetStrangerLibGUID() const {
    SharedLock lock(m_data->mutex);
    return m_data->stranger_library;
}

void CIntelligentServer::SetGroupStrangerLibGUID(const std::string& guid) {
    UniqueLock lock(m_data->mutex);
    m_data->stranger_library = guid;
}

void CIntelligentServer::SetOnlineStatus(bool online) {
    UniqueLock lock(m_data->mutex);
    m_data->server.online = online;
}

// Returns by value, so the copy is finished before the lock goes; a reference would let the caller
// read the field while ModifyBasicInfo rewrites it.
template <typename Field>
Field CIntelligentServer::Read(Field IntelligentServerStruct::*field) const {
    SharedLock lock(m_data->mutex);
    return m_data->server.*field;
}

bool CIntelligentServer::IsOnline() const { return Read(&IntelligentServerStruct::online); }
// Builds the record straight from the held login; going through Read would put the password in one
// more temporary.
std::shared_ptr<CLoginParam> CIntelligentServer::GetLoginParam() const {
    SharedLock lock(m_data->mutex);
    return std::make_shared<CLoginParam>(m_data->server.login_param);
}
ID CIntelligentServer::GetWorkStationID() const { return Read(&IntelligentServerStruct::workstation_id); }
std::int64_t CIntelligentServer::GetUserID() const { return Read(&IntelligentServerStruct::userID); }
std::string CIntelligentServer::GetGuid() const { return Read(&IntelligentServerStruct::guid); }
std::string CIntelligentServer::GetName() const { return Read(&IntelligentServerStruct::name); }
IntelligentServerType CIntelligentServer::GetServerType() const { return Read(&IntelligentServerStruct::server_type); }
IntelligentServerSubType CIntelligentServer::GetServerSubType() const {
    return Read(&IntelligentServerStruct::server_sub_type);
}

void CIntelligentServer::NotifyObserversEIT(const CIntelligentServerObserver::Param& param) {
    Notify(&CIntelligentServerObserver::UpdateIntelligentServerState, param);
}

}  // namespace Inventory
