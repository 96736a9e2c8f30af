// CArea: construction, the record, e-map relation and the notices that
// others ask the area to send.

#include "Resource/Entity/Logical/Area.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "IndustryConnect/IndustryConnectManager.h"
#include "Resource/Entity/Logical/AreaData.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/ResourceObserver.h"

namespace Inventory {

namespace details {
namespace {

using AreaReadLock = std::shared_lock<std::shared_mutex>;
using AreaWriteLock = std::unique_lock<std::shared_mutex>;

// Gives the id-only constructor a record to delegate with, so both constructors share one path and
// the entity id and the stored record start out with the same id.
AreaStruct RecordOfId(ID id) {
    AreaStruct record;
    record.id = id;
    return record;
}

}  // namespace
}  // namespace details

CArea::CArea(ID id) : CArea(details::RecordOfId(id)) {}

// The entity id is taken from the record once, here. Later replacements of the record leave it
// alone, so GetID needs no record lock.
CArea::CArea(const AreaStruct& record) : Keystone::CEntity(record.id), m_data(std::make_shared<AreaData>(record)) {}

CArea::~CArea() {
    // A notice being delivered may still read this area: wait for it before
    // the data goes.
    RevokeNotices();
}

ID CArea::GetWorkStationID() const {
    details::AreaReadLock lock(m_data->record_mutex);
    return m_data->record.workstation_id;
}

ID CArea::GetParentID() const {
    details::AreaReadLock lock(m_data->record_mutex);
    return m_data->record.parent_id;
}

AreaType CArea::GetType() const {
    details::AreaReadLock lock(m_data->record_mutex);
    return m_data->record.area_type;
}

std::string CArea::GetName() const {
    details::AreaReadLock lock(m_data->record_mutex);
    return m_data->record.name;
}

std::string CArea::GetGuid() const {
    details::AreaReadLock lock(m_data->record_mutex);
    return m_data->record.guid;
}

// The whole record is copied under one lock, so its fields belong together. Calling GetParentID
// and then GetName takes the lock twice, and a replacement may fall in between.
AreaStruct CArea::ToStruct() const {
    details::AreaReadLock lock(m_data->record_mutex);
    return m_data->record;
}

void CArea::GetCustomField(std::vector<std::shared_ptr<CAreaCustomField>>& out) const {
    details::AreaReadLock lock(m_data->record_mutex);
    out = m_data->record.custom_fields;
}

bool CArea::SetName(const std::string& name) {
    if (!IsAlive()) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(20, 2));
        return false;
    }
    {
        details::AreaWriteLock lock(m_data->record_mutex);
        // Comparing and storing under one write lock means that of two threads setting the same
        // new name only one goes on to send the change.
        if (m_data->record.name == name) {
            return true;
        }
        m_data->record.name = name;
    }
    // The record lock is already released here. It is not recursive, so a getter of this area
    // called from the refresh or from a plug-in would otherwise block on it.
    CAreaManager::Instance().RefreshDirectory(GetID());

    AreaObserverParam notice(GetID(), AreaObserverParam::AREA_NAME_CHANGE);
    notice.strAreaName = name;
    PostNotice(notice);
    SendResourceRecord(ResourceData::IResourceObserver::NAME_CHANGED, name, std::string(),
                       comm_method::RESOURCE_CAMERA, std::string());
    return true;
}

void CArea::ModofyAreaInfo(AreaStruct record) {
    // Must run before the record is replaced, because SetName compares with the stored name. Going
    // from "Hall" to "Lobby" sends the name change first and the info change after it; with the
    // record stored first, the names would match and no name change would be sent. The result is
    // ignored: for an area that has left the model the rename is refused, yet the record is still
    // replaced below.
    SetName(record.name);
    {
        details::AreaWriteLock lock(m_data->record_mutex);
        m_data->record = std::move(record);
    }
    CAreaManager::Instance().RefreshDirectory(GetID());
    TellInfoChanged();
}

bool CArea::ModifyInfoKeepingParent(const AreaStruct& record) {
    SetName(record.name);
    {
        details::AreaWriteLock lock(m_data->record_mutex);
        // The parent is tested under the same write lock that guards the replacement, so no move
        // can slip in between. With parent 5 stored and a record naming 7, the call ends here
        // without the refresh and info notice below, while a rename done above stays in force.
        if (m_data->record.parent_id != record.parent_id) {
            return false;
        }
        m_data->record = record;
    }
    CAreaManager::Instance().RefreshDirectory(GetID());
    TellInfoChanged();
    return true;
}

void CArea::SetCustomField(AreaCustomField& field) {
    // Held to the end of the method, since the iterator found below is valid only while nobody
    // else changes the list.
    details::AreaWriteLock lock(m_data->record_mutex);
    auto& fields = m_data->record.custom_fields;
    auto match = std::find_if(fields.begin(), fields.end(), [&field](const std::shared_ptr<CAreaCustomField>& entry) {
        // Null entries in the list are skipped, not dereferenced.
        return entry && entry->GetVal_id() == field.id;
    });
    if (match == fields.end()) {
        return;
    }
    if (field.i_method == 2) {
        fields.erase(match);
    } else if (field.i_method == 1) {
        // Copies handed out by ToStruct and GetCustomField share the field
        // objects and are read without this lock: put a renamed copy in
        // place instead of writing into the shared one.
        auto renamed = std::make_shared<CAreaCustomField>(*(*match)->GetDataPtr());
        renamed->SetVal_name(field.name);
        *match = std::move(renamed);
    }
}

bool CArea::ISRelateMap() const {
    // The workstation id decides where the answer comes from: the area manager's counts for the
    // host site, the element store for other sites.
    if (GetWorkStationID() == kHostWorkstationID) {
        return CAreaManager::Instance().GetCustomResourceCounts(GetID(), comm_method::RESOURCE_EMAP_CHANGE, false) > 0;
    }
    // A remote site has no placement table: its e-maps are elements of the
    // kinds that remote sites put on maps.
    CIndustryConnectManager::TypeSet types;
    CIndustryConnectManager::Instance().GetSupportRemoteEmapRes(types);
    const CElementManagerInner& store = CElementManagerInner::Instance();
    // Stops at the first type with an element in this area; an empty type set gives false.
    return std::any_of(types.begin(), types.end(), [this, &store](comm_method::ResourceType type) {
        return store.CountElementsByAreaID(GetID(), type) > 0;
    });
}

void CArea::SetRelateEmap(bool related) {
    // The area's own id travels as the child text, with the e-map type beside it: relating a map
    // to area 12 sends CHILD_ADDED with "12" and an empty name.
    SendResourceRecord(related ? ResourceData::IResourceObserver::CHILD_ADDED
                               : ResourceData::IResourceObserver::CHILD_REMOVED,
                       std::string(), std::to_string(GetID()), comm_method::RESOURCE_EMAP_CHANGE, std::string());
}

void CArea::SendResourceDownloadMessage(const Wren::Base::Error::ErrorCode& error, bool deep) {
    // Only the sub error decides. A failure notice carries the error but not the deep flag, a
    // success notice the flag but not the error.
    if (error.GetSubError() != 0) {
        PostNotice(AreaObserverParam(GetID(), AreaObserverParam::RESOURCE_DOWNLOAD_FAIL, error));
    } else {
        PostNotice(AreaObserverParam(GetID(), AreaObserverParam::RESOURCE_DOWNLOAD_FINISH, deep));
    }
}

void CArea::SendCameraElementAbilityChanged(const ID& camera) {
    PostNotice(AreaObserverParam(GetID(), AreaObserverParam::CAMERA_ABILITY_CHANGE, camera));
}

void CArea::NotifyObserversEIT(const CAreaObserver::Param& param) {
    // The local copy gives every observer in this round the same parameter, even if the caller's
    // own variable is reassigned meanwhile.
    const CAreaObserver::Param copy = param;
    Notify(&CAreaObserver::UpdateAreaState, copy);
}

}  // namespace Inventory
