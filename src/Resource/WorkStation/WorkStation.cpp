/*
 * Guards one site's record with a reader-writer lock and announces changes to it. The name and
 * online setters share one pattern: compare and store in a single locked block, leave the block,
 * build a notice and a record, then pass both to SendChange. The area messages use the same last
 * steps but store nothing here, and the area queries forward to the area manager with this site's
 * id as the scope. The two third-party flags stay outside the lock and outside SendChange.
 */
#include "Resource/WorkStation/WorkStation.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include <boost/thread/locks.hpp>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Resource/WorkStation/WorkStationRecords.h"

namespace Inventory {

struct WorkStationData {
    std::string guid;
    std::string name;
    LoginParam login_param;
    int time_zones = -1;
    std::string soft_version;
    bool online = false;
    std::vector<unsigned int> permissions;
    // Both flags are atomics because they are read and written without m_dataMutex.
    std::atomic_bool third_party_configured{false};
    std::atomic_bool third_party_config_changed{false};
};

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

// Copies field by field; the two third-party flags have no source in the record, so a new site
// starts with both false.
std::shared_ptr<WorkStationData> DataFrom(const WorkStationStruct& record) {
    auto data = std::make_shared<WorkStationData>();
    data->guid = record.guid;
    data->name = record.workstation_name;
    data->login_param = record.login_param;
    data->time_zones = record.time_zones;
    data->soft_version = record.soft_version;
    data->online = record.b_online;
    data->permissions = record.permission;
    return data;
}

}  // namespace

CWorkStation::CWorkStation(const WorkStationStruct& record)
    : Keystone::CEntity(record.workstation_id), m_data(DataFrom(record)) {
    // Runs while the site is being built, before the manager puts it in its map, so the codes can
    // be looked up by id as soon as the site can be found.
    CWorkStationManager::Instance().SetPermission(comm_method::RESOURCE_WORKSTATION, record.workstation_id,
                                                  record.permission);
}

CWorkStation::~CWorkStation() {
    // A notice being delivered may still read this site (an observer asking
    // it back): wait for it before the data goes.
    RevokeNotices();
}

// Returns a copy, as the other string getters do: a reference would be read after the lock is
// released, while a writer may be replacing the text.
std::string CWorkStation::GetGuid() const {
    ReadLock lock(m_dataMutex);
    return m_data->guid;
}

std::string CWorkStation::GetName() const {
    ReadLock lock(m_dataMutex);
    return m_data->name;
}

// Reads the site's own list, filled once at construction. The manager's table is separate and can
// be cleared when the user changes, while this list stays.
void CWorkStation::GetPermission(std::vector<unsigned int>& out) {
    ReadLock lock(m_dataMutex);
    out = m_data->permissions;
}

// Exact match only. With codes {797}, asking for 0 gives false here, whereas the manager's
// CheckPermission accepts 797, 798 or 799 in place of 0.
bool CWorkStation::HasPermission(unsigned int code) {
    ReadLock lock(m_dataMutex);
    return std::find(m_data->permissions.begin(), m_data->permissions.end(), code) != m_data->permissions.end();
}

int CWorkStation::GetTimeZones() const {
    ReadLock lock(m_dataMutex);
    return m_data->time_zones;
}

void CWorkStation::SetTimeZones(int timeZones) {
    WriteLock lock(m_dataMutex);
    m_data->time_zones = timeZones;
}

std::shared_ptr<CLoginParam> CWorkStation::GetLoginParam() const {
    ReadLock lock(m_dataMutex);
    return std::make_shared<CLoginParam>(m_data->login_param);
}

std::string CWorkStation::GetSoftVersion() const {
    ReadLock lock(m_dataMutex);
    return m_data->soft_version;
}

bool CWorkStation::IsOnline() const {
    ReadLock lock(m_dataMutex);
    return m_data->online;
}

bool CWorkStation::SetWorkStationName(const std::string& name) {
    if (!IsAlive()) {
        return false;
    }
    {
        // Test and store share one exclusive lock, so of two threads setting the same new name
        // only one goes on to notify.
        WriteLock lock(m_dataMutex);
        if (m_data->name == name) {
            return true;
        }
        m_data->name = name;
    }
    // The lock must be free by now: SendChange calls plug-ins synchronously, and one that calls
    // GetName from there would block on a write lock still held by this thread.
    auto notice = NewNotice(State::NAME_CHANGE);
    notice->SetVal_workstation_name(name);
    auto record = NewRecord(ResourceData::IResourceObserver::NAME_CHANGED);
    record.name = name;
    SendChange(notice, record);
    return true;
}

void CWorkStation::ModifyBasicInfor(const WorkStationStruct& record) {
    SetWorkStationName(record.workstation_name);
    std::vector<unsigned int> permissions;
    {
        WriteLock lock(m_dataMutex);
        m_data->login_param = record.login_param;
        m_data->time_zones = record.time_zones;
        m_data->soft_version = record.soft_version;
        // Copied out so that the registration below runs without the site's lock. These are the
        // codes stored at construction; record.permission is not read.
        permissions = m_data->permissions;
    }
    // The registry forgets every code when another user logs in, and a site
    // the next download reports again is modified, not constructed: register
    // the codes it holds again.
    CWorkStationManager::Instance().SetPermission(comm_method::RESOURCE_WORKSTATION, GetWorkStationID(), permissions);
    // Comes last so that whoever reacts to the site going online already reads the new login
    // parameters, time zones and software version.
    SetNetworkStatus(record.b_online);
}

// Going from false to true sends one ONLINE record; a second call with true returns early and
// sends nothing.
void CWorkStation::SetNetworkStatus(bool online) {
    {
        WriteLock lock(m_dataMutex);
        if (m_data->online == online) {
            return;
        }
        m_data->online = online;
    }
    auto record = NewRecord(ResourceData::IResourceObserver::ONLINE_STATE_CHANGED);
    record.online_state = online ? ResourceData::IResourceObserver::ONLINE : ResourceData::IResourceObserver::OFFLINE;
    // The notice holds just the site id and the kind of change, so its observers have to ask
    // IsOnline; the record carries the new state itself.
    SendChange(NewNotice(State::NETWORK_STATUS_CHANGE), record);
}

void CWorkStation::CreateAreaSendMsg(const AreaStruct& area) {
    auto notice = NewNotice(State::AREA_CREATE);
    // The same id travels as a number in the notice and as text in the record: area 12 becomes
    // "12".
    notice->SetVal_area_id(area.id);
    auto record = NewRecord(ResourceData::IResourceObserver::CHILD_ADDED);
    record.child_id = std::to_string(area.id);
    record.child_type = comm_method::RESOURCE_AREA;
    SendChange(notice, record);
}

// Does no lookup, so the area may already be gone from the area manager; the result is always
// true.
bool CWorkStation::DeleteAreaSendMsg(ID areaId) {
    auto notice = NewNotice(State::AREA_DELETE);
    notice->SetVal_area_id(areaId);
    auto record = NewRecord(ResourceData::IResourceObserver::CHILD_REMOVED);
    record.child_id = std::to_string(areaId);
    record.child_type = comm_method::RESOURCE_AREA;
    SendChange(notice, record);
    return true;
}

// Names no area: receivers learn only that the list changed and have to fetch the root areas
// again.
bool CWorkStation::SetTopAreaInfoSendMsg() {
    auto record = NewRecord(ResourceData::IResourceObserver::OTHER_CHANGE);
    record.other_change_info = details::JsonFlagText("/isTopAreaChanged");
    SendChange(NewNotice(State::TOP_AREA_CHANGE), record);
    return true;
}

std::uint32_t CWorkStation::GetAreaTotalNum() const { return CAreaManager::Instance().GetAreaTotalNum(GetID()); }

bool CWorkStation::GetAllAreas(std::vector<CArea::Ref>& out) const {
    return CAreaManager::Instance().GetAllAreas(out, GetID());
}

bool CWorkStation::GetAllNoParentsAreas(std::vector<CArea::Ref>& out) const {
    return CAreaManager::Instance().GetAllNoParentsAreas(out, GetID());
}

bool CWorkStation::GetAllNoParentsAreas(std::vector<CArea::Ref>& out,
                                        const std::shared_ptr<CFilterAreaParam>& filter) const {
    return CAreaManager::Instance().GetAllNoParentsAreas(out, filter, GetID());
}

CArea::Ref CWorkStation::FindAreaByID(ID areaId) const { return CAreaManager::Instance().FindAreaByID(areaId); }

CArea::Ref CWorkStation::FindAreaByName(const std::string& name) const {
    return CAreaManager::Instance().FindAreaByName(name, GetID());
}

// Needs no lock, since m_data is set in the constructor and never pointed elsewhere, and the flag
// is atomic.
bool CWorkStation::IsThirdPartyConfiged() const { return m_data->third_party_configured.load(); }

void CWorkStation::SetThirdPartyConfiged(bool configured, bool quiet) {
    // One exchange, so that two callers cannot both see "false" and lose the
    // change between the test and the store.
    const bool previous = m_data->third_party_configured.exchange(configured);
    // For example, false to true with quiet false marks the change; true to true, true to false,
    // or any quiet call leaves the mark as it was. The manager reads the mark after this returns
    // to fill its notice.
    if (!previous && configured && !quiet) {
        m_data->third_party_config_changed.store(true);
    }
}

bool CWorkStation::IsThirdPartyConfigChanged() const { return m_data->third_party_config_changed.load(); }

void CWorkStation::NotifyObserversEIT(const CWorkStationObserver::Param& param) {
    Notify(&CWorkStationObserver::UpdateWorkStationState, param);
}

// Makes a fresh object for each change, because the notice is queued and read later; callers add
// their extra values before handing it to SendChange.
CWorkStationObserver::Param CWorkStation::NewNotice(State state) const {
    auto notice = std::make_shared<CWorkStationObserverParam>();
    notice->SetVal_workstation_id(GetID());
    notice->SetVal_enum_state(state);
    return notice;
}

ResourceData::IResourceObserver::Param CWorkStation::NewRecord(std::int32_t enumState) const {
    return details::NewWorkStationRecord(std::to_string(GetID()), enumState);
}

void CWorkStation::SendChange(const CWorkStationObserver::Param& notice,
                              const ResourceData::IResourceObserver::Param& record) {
    AddToNotifyQueue(notice);
    details::SendWorkStationRecord(record);
}

}  // namespace Inventory
