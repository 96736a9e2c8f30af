// CArea: the element counts stored with the area's record, as the server
// reported them and as element changes have kept them since.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaData.h"
#include "Resource/Entity/Logical/AreaManager.h"

namespace Inventory {

namespace details {
namespace {

using CountsReadLock = std::shared_lock<std::shared_mutex>;
using CountsWriteLock = std::unique_lock<std::shared_mutex>;
using CountChanges = std::map<comm_method::ResourceType, ElementCount>;

std::shared_ptr<CElementCount> NewStoredCount(std::int32_t online, std::int32_t total) {
    ElementCount count;
    count.online_num = online;
    count.total_num = total;
    return std::make_shared<CElementCount>(count);
}

// What the area manager counts of a type in the area's sub-tree (the kinds
// placed in areas rather than held by the element store).
std::int32_t PlacedCount(ID area, comm_method::ResourceType type) {
    return static_cast<std::int32_t>(CAreaManager::Instance().GetCustomResourceCounts(area, type, true));
}

bool HasChange(const ElementCount& change) { return change.online_num != 0 || change.total_num != 0; }

// Adds a change to a count, then keeps it sound: nothing below 0 and never
// more online than total.
void AddChange(ElementCount& count, const ElementCount& change) {
    count.total_num += change.total_num;
    count.online_num += change.online_num;
    count.online_num = std::max(count.online_num, 0);
    count.total_num = std::max(count.total_num, 0);
    count.online_num = std::min(count.online_num, count.total_num);
}

}  // namespace
}  // namespace details

void CArea::GetElementCount(comm_method::ResourceType type, std::shared_ptr<CElementCount>& out) const {
    {
        details::CountsReadLock lock(m_data->record_mutex);
        const auto& stored = m_data->record.element_counts;
        const auto found = stored.find(type);
        if (found != stored.end()) {
            out = details::NewStoredCount(found->second.online_num, found->second.total_num);
            return;
        }
    }
    const std::int32_t placed = details::PlacedCount(GetID(), type);
    out = details::NewStoredCount(placed, placed);
}

void CArea::GetElementCounts(const std::vector<comm_method::ResourceType>& types,
                             std::shared_ptr<CElementCount>& out) const {
    std::int32_t online = 0;
    std::int32_t total = 0;
    std::vector<comm_method::ResourceType> notStored;
    {
        details::CountsReadLock lock(m_data->record_mutex);
        const auto& stored = m_data->record.element_counts;
        if (stored.empty()) {
            out = details::NewStoredCount(-1, -1);
            return;
        }
        for (comm_method::ResourceType type : types) {
            const auto found = stored.find(type);
            if (found == stored.end()) {
                notStored.push_back(type);
                continue;
            }
            online += found->second.online_num;
            total += found->second.total_num;
        }
    }
    for (comm_method::ResourceType type : notStored) {
        const std::int32_t placed = details::PlacedCount(GetID(), type);
        online += placed;
        total += placed;
    }
    out = details::NewStoredCount(online, total);
}

void CArea::SetElementCount(const std::map<comm_method::ResourceType, ElementCount>& counts, bool incremental) {
    if (!incremental) {
        {
            details::CountsWriteLock lock(m_data->record_mutex);
            m_data->record.element_counts = counts;
        }
        TellInfoChanged();
        return;
    }
    std::vector<Ref> reached;
    AddToElementCounts(counts, reached);
    // Told once every record lock is released (a plug-in receiving the
    // record may read the areas at once), the top area first: the change
    // went up the tree, so `reached` runs from this area to the top.
    for (auto area = reached.rbegin(); area != reached.rend(); ++area) {
        (*area)->TellInfoChanged();
    }
}

void CArea::AddToElementCounts(const std::map<comm_method::ResourceType, ElementCount>& changes,
                               std::vector<Ref>& reached) {
    reached.emplace_back(this);
    details::CountsWriteLock lock(m_data->record_mutex);
    bool ancestorsDone = false;
    for (const auto& entry : changes) {
        if (!details::HasChange(entry.second)) {
            continue;
        }
        if (!ancestorsDone) {
            ancestorsDone = true;
            // The parent takes the change while this area's lock is held
            // (record locks go child before parent). An area reached before
            // means a damaged tree: the change stops there rather than circle
            // or wait on a lock it holds itself.
            const ID parentId = m_data->record.parent_id;
            const bool reachedBefore = std::any_of(reached.begin(), reached.end(), [parentId](const Ref& area) {
                return area->GetID() == parentId;
            });
            if (parentId != INVALID_ID && !reachedBefore) {
                const Ref parent = CAreaManager::Instance().FindAreaByID(parentId);
                if (parent) {
                    parent->AddToElementCounts(changes, reached);
                }
            }
        }
        details::AddChange(m_data->record.element_counts[entry.first], entry.second);
    }
}

}  // namespace Inventory
