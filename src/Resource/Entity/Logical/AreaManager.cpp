// CAreaManager: the area index, the directory by name, the root lists, and
// the creation, change, move and deletion of areas.

#include "Resource/Entity/Logical/AreaManager.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/ResourceSynchronization/DeferredResourceRecords.h"
#include "Resource/Entity/Logical/AreaManagerData.h"
#include "Resource/WorkStation/WorkStation.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

Wren::Base::CScopedRefptr<CWorkStation> FindSite(ID site) {
    return CWorkStationManager::Instance().FindWorkStationByID(site);
}

}  // namespace
}  // namespace details

CAreaManager::CAreaManager() : m_data(std::make_shared<AreaManagerData>()) {}

CAreaManager::~CAreaManager() = default;

CAreaManager::AreaRef CAreaManager::CreateArea(const AreaStruct& record, bool notify) {
    // One creation at a time; the records it sends leave in that order, but
    // only once the lock is released, so that an observer may create or
    // change areas itself.
    const COrderedDelivery::CDeliverAtScopeEnd told(m_data->create_records);
    boost::lock_guard<boost::mutex> creating(m_data->create_mutex);
    const CDeferredResourceRecords deferred(m_data->create_records);
    if (record.id == INVALID_ID) {
        INVENTORY_LOG_ERROR("[CAreaManager::CreateArea] failed, area_id is invalid");
        return AreaRef();
    }
    if (AreaRef existing = FindAreaByID(record.id)) {
        return existing;
    }

    AreaRef area;
    if (record.parent_id != INVALID_ID) {
        AreaRef parent = FindAreaByID(record.parent_id);
        if (!parent) {
            return AreaRef();
        }
        area = parent->CreateChildArea(record, notify);
        if (!area) {
            INVENTORY_LOG_ERROR("[CAreaManager::CreateArea] failed.");
            return AreaRef();
        }
    } else {
        area = AreaRef(new CArea(record));
        {
            details::IndexWriteLock indexLock(m_data->index_mutex);
            if (!m_data->area_index.emplace(record.id, area).second) {
                return AreaRef();  // cannot happen under the create lock
            }
            details::WriteLock rootsLock(m_data->roots_mutex);
            m_data->root_lists[record.workstation_id].push_back(area);
        }
        RefreshDirectory(record.id);
        INVENTORY_LOG_INFO("[CAreaManager::CreateArea] Success. Area ID: %d", static_cast<int>(record.id));
        if (notify) {
            if (auto site = details::FindSite(record.workstation_id)) {
                site->CreateAreaSendMsg(record);
            }
        }
    }
    if (notify) {
        AddtoAreaSendMsg(record.id);
    }
    return area;
}

bool CAreaManager::DeleteArea(ID id) {
    if (id == INVALID_ID) {
        INVENTORY_LOG_ERROR("[CAreaManager::DeleteArea] failed, area id is invalid");
        return false;
    }
    AreaRef area;
    {
        details::IndexWriteLock lock(m_data->index_mutex);
        auto found = m_data->area_index.find(id);
        if (found == m_data->area_index.end() || !found->second) {
            return false;
        }
        m_data->ForgetHeldAreaNTS();
        area = std::move(found->second);
        m_data->area_index.erase(found);
    }
    RefreshDirectory(id);

    const ID parentId = area->GetParentID();
    if (parentId == INVALID_ID) {
        area->ClearResource();
        const ID site = area->GetWorkStationID();
        RemoveRoot(site, id);
        if (auto station = details::FindSite(site)) {
            station->DeleteAreaSendMsg(id);
        }
        Keystone::PostDestroyEntity(area);
        INVENTORY_LOG_INFO("[CAreaManager::DeleteArea] Success");
        return true;
    }

    AddtoAreaSendMsg(parentId);
    AreaRef parent = FindAreaByID(parentId);
    if (!parent) {
        return false;
    }
    if (!parent->DeleteChildArea(area)) {
        INVENTORY_LOG_ERROR("[CAreaManager::DeleteArea] failed");
        return false;
    }
    return true;
}

bool CAreaManager::ModifyArea(AreaStruct record) {
    AreaRef area;
    {
        details::IndexReadLock lock(m_data->index_mutex);
        auto found = m_data->area_index.find(record.id);
        if (found != m_data->area_index.end()) {
            area = found->second;
            if (!area) {
                INVENTORY_LOG_ERROR("[CAreaManager::ModifyArea] failed\xA3\xAC" "area is null");
                return false;
            }
        }
    }
    if (!area) {
        CreateArea(record, true);
        return true;
    }

    const ID newParentId = record.parent_id;
    // A change that keeps the parent takes no move lock; it replaces the
    // record only while the parent is still the one it keeps, so that it
    // cannot write back a parent a concurrent move has just replaced. When a
    // move came first, this change is a move back, done below.
    if (area->GetParentID() == newParentId && area->ModifyInfoKeepingParent(record)) {
        AddtoAreaSendMsg(area->GetID());
        return true;
    }

    // One move at a time, so that two moves cannot together close a loop
    // that neither makes alone.
    std::lock_guard<std::recursive_mutex> moving(m_data->move_mutex);
    const ID oldParentId = area->GetParentID();
    if (oldParentId == newParentId) {
        area->ModofyAreaInfo(std::move(record));
        AddtoAreaSendMsg(area->GetID());
        return true;
    }
    AreaRef newParent = FindAreaByID(newParentId);
    if (newParentId != INVALID_ID && !newParent) {
        DeleteArea(record.id);
        return true;
    }
    if (newParent && newParent->IsWithinSubTreeOf(area->GetID())) {
        INVENTORY_LOG_ERROR("[CAreaManager::ModifyArea] failed, area %u cannot move below itself or below its "
                            "descendant %u",
                            area->GetID(), newParentId);
        return false;
    }

    AddtoAreaSendMsg(oldParentId);
    AddtoAreaSendMsg(area->GetID());

    if (oldParentId == INVALID_ID) {
        const ID oldSite = area->GetWorkStationID();
        RemoveRoot(oldSite, area->GetID());
        if (auto site = details::FindSite(oldSite)) {
            site->DeleteAreaSendMsg(area->GetID());
        }
    } else if (AreaRef oldParent = FindAreaByID(oldParentId)) {
        oldParent->ModifyChildAreaParent(area, false);
    }

    const AreaStruct moved = record;
    area->ModofyAreaInfo(std::move(record));

    if (newParent) {
        newParent->ModifyChildAreaParent(area, true);
    } else {
        AppendRoot(moved.workstation_id, area);
        INVENTORY_LOG_INFO("[CAreaManager::CreateArea] Success. Area ID: %d", static_cast<int>(moved.id));
        if (auto site = details::FindSite(moved.workstation_id)) {
            site->CreateAreaSendMsg(moved);
        }
    }
    return true;
}

CAreaManager::AreaRef CAreaManager::FindAreaByID(ID id) const {
    details::IndexReadLock lock(m_data->index_mutex);
    auto found = m_data->area_index.find(id);
    return found == m_data->area_index.end() ? AreaRef() : found->second;
}

bool CAreaManager::HoldsArea(ID id) const {
    if (m_data->last_held.load(std::memory_order_seq_cst) == id) {
        return true;
    }
    details::IndexReadLock lock(m_data->index_mutex);
    const auto found = m_data->area_index.find(id);
    const bool held = found != m_data->area_index.end() && found->second;
    if (held) {
        m_data->last_held.store(id, std::memory_order_relaxed);  // ordered before a removal by the lock
    }
    return held;
}

CAreaManager::AreaRef CAreaManager::FindAreaByName(const std::string& name, ID site) const {
    const auto matches = [&name, site](const AreaRef& area) {
        return area && area->GetWorkStationID() == site && area->GetName() == name;
    };
    ID first = INVALID_ID;
    {
        details::ReadLock lock(m_data->directory_mutex);
        first = m_data->directory.FirstByName(site, name);
    }
    if (first == INVALID_ID) {
        return AreaRef();
    }
    AreaRef area = FindAreaByID(first);
    if (matches(area)) {
        return area;
    }
    // Renamed or removed since the directory answered: try every candidate.
    std::set<ID> candidates;
    {
        details::ReadLock lock(m_data->directory_mutex);
        candidates = m_data->directory.FindByName(site, name);
    }
    for (ID id : candidates) {
        area = FindAreaByID(id);
        if (matches(area)) {
            return area;
        }
    }
    return AreaRef();
}

bool CAreaManager::GetAllAreas(std::vector<AreaRef>& out, ID site) const {
    for (const AreaRef& root : CopyRoots(site)) {
        out.push_back(root);
        root->GetAllChildAreas(out, true);
    }
    return true;
}

bool CAreaManager::GetAllNoParentsAreas(std::vector<AreaRef>& out, ID site) const {
    const std::vector<AreaRef> roots = CopyRoots(site);
    out.insert(out.end(), roots.begin(), roots.end());
    return true;
}

bool CAreaManager::GetAllNoParentsAreas(std::vector<AreaRef>& out, const std::shared_ptr<CFilterAreaParam>& filter,
                                        ID site) const {
    // Filtering reaches the index (and the creation of a root holds the index
    // while it takes the roots lock): filter a copy, with no lock held.
    for (const AreaRef& root : CopyRoots(site)) {
        if (!root->FilterEmptyArea(filter)) {
            out.push_back(root);
        }
    }
    return true;
}

std::uint32_t CAreaManager::GetAreaTotalNum(ID site) const {
    details::ReadLock lock(m_data->directory_mutex);
    return m_data->directory.CountOfSite(site);
}

bool CAreaManager::AddAreaToIndex(const AreaRef& area) {
    if (!area) {
        INVENTORY_LOG_ERROR("[CAreaManager::AddAreaToIndex] failed, ptr_area is null");
        return false;
    }
    bool inserted = false;
    {
        details::IndexWriteLock lock(m_data->index_mutex);
        inserted = m_data->area_index.emplace(area->GetID(), area).second;
    }
    if (!inserted) {
        INVENTORY_LOG_ERROR("[CAreaManager::AddAreaToIndex] failed");
        return false;
    }
    RefreshDirectory(area->GetID());
    return true;
}

void CAreaManager::RemoveAreaFromIndex(ID id) {
    if (id == INVALID_ID) {
        INVENTORY_LOG_ERROR("[CAreaManager::RemoveAreaFromIndex] failed, area_id is invalid");
        return;
    }
    {
        details::IndexWriteLock lock(m_data->index_mutex);
        m_data->ForgetHeldAreaNTS();
        m_data->area_index.erase(id);
    }
    RefreshDirectory(id);
}

void CAreaManager::UnInit() {
    {
        details::WriteLock lock(m_data->roots_mutex);
        m_data->root_lists.clear();
    }
    {
        details::IndexWriteLock lock(m_data->index_mutex);
        for (const AreaRef& area : details::AreasInIdOrder(m_data->area_index)) {
            Keystone::PostDestroyEntity(area);
        }
        m_data->ForgetHeldAreaNTS();
        m_data->area_index.clear();
        m_data->top_areas.clear();
    }
    {
        details::WriteLock lock(m_data->directory_mutex);
        m_data->directory.Clear();
    }
    {
        details::WriteLock lock(m_data->flags_mutex);
        m_data->download_flags.clear();
    }
    {
        details::WriteLock lock(m_data->custom_field_mutex);
        m_data->area_custom_fields.clear();
    }
    {
        details::WriteLock lock(m_data->pending_mutex);
        m_data->pending_updates.clear();
    }
    {
        details::WriteLock lock(m_data->custom_resource_mutex);
        m_data->custom_resources.clear();
    }
}

void CAreaManager::RefreshDirectory(ID id) const {
    // Under the directory lock, from what the index and the area hold now:
    // whichever refresh runs last sees the latest rename or removal, so the
    // directory never keeps a stale name.
    details::WriteLock lock(m_data->directory_mutex);
    const AreaRef area = FindAreaByID(id);
    if (area) {
        m_data->directory.Set(id, area->GetWorkStationID(), area->GetName());
    } else {
        m_data->directory.Erase(id);
    }
}

void CAreaManager::AppendRoot(ID site, const AreaRef& area) {
    details::WriteLock lock(m_data->roots_mutex);
    m_data->root_lists[site].push_back(area);
}

void CAreaManager::RemoveRoot(ID site, ID id) {
    details::WriteLock lock(m_data->roots_mutex);
    auto list = m_data->root_lists.find(site);
    if (list == m_data->root_lists.end()) {
        return;
    }
    auto& roots = list->second;
    auto found = std::find_if(roots.begin(), roots.end(), [id](const AreaRef& root) { return root->GetID() == id; });
    if (found != roots.end()) {
        roots.erase(found);
    }
}

std::vector<CAreaManager::AreaRef> CAreaManager::CopyRoots(ID site) const {
    details::ReadLock lock(m_data->roots_mutex);
    auto list = m_data->root_lists.find(site);
    return list == m_data->root_lists.end() ? std::vector<AreaRef>() : list->second;
}

}  // namespace Inventory
