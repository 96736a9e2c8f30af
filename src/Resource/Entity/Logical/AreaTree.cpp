// CArea: the child list and the edits of the tree below an area.
//
// Every edit changes the list under the children lock and does the rest
// (index, notices, records, child operations) after releasing it.

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaData.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

using ChildrenReadLock = std::shared_lock<std::shared_mutex>;
using ChildrenWriteLock = std::unique_lock<std::shared_mutex>;

// Removes `child` (the same object) from `children`; false when absent.
bool EraseChild(std::vector<CArea::Ref>& children, const CArea::Ref& child) {
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return false;
    }
    children.erase(found);
    return true;
}

}  // namespace
}  // namespace details

CArea::Ref CArea::CreateChildArea(const AreaStruct& record, bool notify) {
    if (record.parent_id != GetID()) {
        return Ref();
    }
    Ref child(new CArea(record));
    {
        details::ChildrenWriteLock lock(m_data->children_mutex);
        m_data->children.push_back(child);
    }
    CAreaManager::Instance().AddAreaToIndex(child);
    if (notify) {
        TellChildAdded(record.id);
    }
    return child;
}

bool CArea::DeleteChildArea(Ref& child) {
    if (!child || child->GetParentID() != GetID()) {
        return false;
    }
    {
        details::ChildrenWriteLock lock(m_data->children_mutex);
        if (!details::EraseChild(m_data->children, child)) {
            return false;
        }
    }
    DeleteChildAreaNTS(child);
    return true;
}

void CArea::DeleteChildAreaNTS(const Ref& child) {
    if (!child) {
        return;
    }
    const ID childId = child->GetID();
    child->ClearResource();
    Keystone::PostDestroyEntity(child);
    TellChildRemoved(childId);
}

void CArea::ModifyChildAreaParent(Ref& child, bool attach) {
    if (!child || child->GetParentID() != GetID()) {
        return;
    }
    const ID childId = child->GetID();
    if (attach) {
        // Below itself the area would leave its site's tree in a loop.
        if (IsWithinSubTreeOf(childId)) {
            INVENTORY_LOG_ERROR("[CArea::ModifyChildAreaParent] failed, area %u lies above area %u", childId,
                                GetID());
            return;
        }
        {
            details::ChildrenWriteLock lock(m_data->children_mutex);
            auto& children = m_data->children;
            if (std::find(children.begin(), children.end(), child) != children.end()) {
                return;
            }
            children.push_back(child);
        }
        TellChildAdded(childId);
    } else {
        {
            details::ChildrenWriteLock lock(m_data->children_mutex);
            if (!details::EraseChild(m_data->children, child)) {
                return;
            }
        }
        TellChildRemoved(childId);
    }
}

void CArea::ClearResource() {
    std::vector<Ref> taken;
    {
        details::ChildrenWriteLock lock(m_data->children_mutex);
        taken.swap(m_data->children);
    }
    CAreaManager& manager = CAreaManager::Instance();
    for (const Ref& child : taken) {
        child->ClearResource();
        manager.RemoveAreaFromIndex(child->GetID());
        PostNotice(AreaObserverParam(GetID(), AreaObserverParam::CHILD_AREA_DELETE, child->GetID()));
        Keystone::PostDestroyEntity(child);
    }
}

bool CArea::GetAllChildAreas(std::vector<Ref>& out, bool deep) const {
    details::ChildrenReadLock lock(m_data->children_mutex);
    for (const Ref& child : m_data->children) {
        out.push_back(child);
        if (deep) {
            child->GetAllChildAreas(out, true);
        }
    }
    return true;
}

bool CArea::GetAllChildAreas(std::vector<Ref>& out, bool deep, const std::shared_ptr<CFilterAreaParam>& filter) const {
    // Filtering counts elements through the store and the area manager, so
    // it runs on a copy of the list, with no lock of this area held.
    std::vector<Ref> children;
    {
        details::ChildrenReadLock lock(m_data->children_mutex);
        children = m_data->children;
    }
    for (const Ref& child : children) {
        if (child->FilterEmptyArea(filter)) {
            continue;
        }
        out.push_back(child);
        if (deep) {
            child->GetAllChildAreas(out, true);
        }
    }
    return true;
}

std::uint32_t CArea::GetChildAreaCount() const {
    details::ChildrenReadLock lock(m_data->children_mutex);
    return static_cast<std::uint32_t>(m_data->children.size());
}

}  // namespace Inventory
