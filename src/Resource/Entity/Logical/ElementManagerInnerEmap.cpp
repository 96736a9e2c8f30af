// The element store: e-maps (area id -> e-map id -> e-map).
//
// The areas are told of e-maps placed or removed only after the e-map index
// has been released, so that an area's plug-ins, reacting at once on this
// thread, may look e-maps up again.

#include <algorithm>
#include <set>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/ElementStore.h"

namespace Inventory {

namespace details {
namespace {

bool Contains(const std::vector<ID>& ids, ID id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The ids of `ids` that `other` holds (or, with `held` false, does not
// hold), in the order of `ids`.
std::vector<ID> Select(const std::vector<ID>& ids, const std::vector<ID>& other, bool held) {
    std::vector<ID> selected;
    for (const ID id : ids) {
        if (Contains(other, id) == held) {
            selected.push_back(id);
        }
    }
    return selected;
}
std::vector<ID> Without(const std::vector<ID>& ids, const std::vector<ID>& other) { return Select(ids, other, false); }
std::vector<ID> Common(const std::vector<ID>& ids, const std::vector<ID>& other) { return Select(ids, other, true); }

// Tells each area that the e-map was placed under it; an area whose only
// e-map it is is now related to a map.
void TellPlaced(const std::vector<CEmapIndex::AreaResult>& placed, ID emap) {
    for (const CEmapIndex::AreaResult& result : placed) {
        if (const CAreaManager::AreaRef area = CAreaManager::Instance().FindAreaByID(result.area)) {
            area->SendAddElementMsg(emap, comm_method::RESOURCE_EMAP);
            if (result.remaining == 1) {
                area->SetRelateEmap(true);
            }
        }
    }
}

// Tells each area that the e-map left it; an area left without e-maps is no
// longer related to a map.
void TellRemoved(const std::vector<CEmapIndex::AreaResult>& removed, ID emap) {
    for (const CEmapIndex::AreaResult& result : removed) {
        if (const CAreaManager::AreaRef area = CAreaManager::Instance().FindAreaByID(result.area)) {
            area->SendDeleteElementMsg(emap, comm_method::RESOURCE_EMAP);
            if (result.remaining == 0) {
                area->SetRelateEmap(false);
            }
        }
    }
}

}  // namespace
}  // namespace details

CElementManagerInner::Ref<CEmapElement> CElementManagerInner::CreateEmapElement(const Emap& record, bool notify,
                                                                                CustomResourceInfo& info) {
    if (Ref<CEmapElement> found = FindEmapElementByID(record.workstation_id, record.id)) {
        ModifyEmapElement(record, info);
        return found;
    }
    const Ref<CEmapElement> emap(new CEmapElement(record));
    details::QueueElementNotice(details::NoticeState::EMAP_ADD, record.workstation_id, record.id);
    if (record.area_ids.empty()) {
        return emap;  // stands in no index
    }
    const std::vector<CEmapIndex::AreaResult> placed = m_store->emaps.SetUnder(record.area_ids, record.id, emap);
    if (notify) {
        details::TellPlaced(placed, record.id);
    }
    return emap;
}

bool CElementManagerInner::ModifyEmapElement(const Emap& record, CustomResourceInfo& info) {
    const Ref<CEmapElement> emap = FindEmapElementByID(record.workstation_id, record.id);
    if (!emap) {
        return true;
    }
    std::vector<ID> oldAreas;
    emap->GetRelatedAreas(oldAreas);
    info.original_area_id = oldAreas;
    emap->ModifyBasicInfor(record);
    // The areas it stays in: the e-map's site may have changed.
    m_store->emaps.Reindex(details::Common(record.area_ids, oldAreas), emap);

    std::vector<CEmapIndex::AreaResult> removed =
        m_store->emaps.EraseUnder(details::Without(oldAreas, record.area_ids), record.id);
    removed.erase(std::remove_if(removed.begin(), removed.end(),
                                 [](const CEmapIndex::AreaResult& result) { return !result.area_held; }),
                  removed.end());
    details::TellRemoved(removed, record.id);
    details::TellPlaced(m_store->emaps.SetUnder(details::Without(record.area_ids, oldAreas), record.id, emap),
                        record.id);
    return true;
}

void CElementManagerInner::DeleteEmapElement(Ref<CEmapElement> emap) {
    if (!emap) {
        return;
    }
    const ID id = emap->GetID();
    const ID site = emap->GetWorkstationID();
    std::vector<ID> areas;
    emap->GetRelatedAreas(areas);
    const std::vector<CEmapIndex::AreaResult> removed = m_store->emaps.EraseUnder(areas, id);
    // Only the central site's e-maps are announced.
    if (site == kHostWorkstationID) {
        details::TellRemoved(removed, id);
        details::QueueElementNotice(details::NoticeState::HOST_EMAP_DELETE, site, id);
    }
}

void CElementManagerInner::UpdateRemoteEmapByArea(const std::vector<Emap>& records) {
    for (const Emap& record : records) {
        m_store->emaps.SetUnder(record.area_ids, record.id, Ref<CEmapElement>(new CEmapElement(record)));
    }
}

bool CElementManagerInner::BatchDeleteEmapElements(ID site, const std::vector<ID>& ids,
                                                   std::vector<std::shared_ptr<CCustomResourceInfo>>& out) {
    for (const ID id : ids) {
        const Ref<CEmapElement> emap = FindEmapElementByID(site, id);
        if (!emap) {
            continue;
        }
        CustomResourceInfo info;
        info.id = id;
        emap->GetRelatedAreas(info.original_area_id);
        info.method = 2;
        out.push_back(std::make_shared<CCustomResourceInfo>(info));
        DeleteEmapElement(emap);
    }
    return true;
}

// ---- Finds and lists ----------------------------------------------------------------------------------------

CElementManagerInner::Ref<CEmapElement> CElementManagerInner::FindEmapElementByID(ID site, ID emap) {
    return m_store->emaps.Find(site, emap);
}

void CElementManagerInner::GetAllEmapElements(RefList<CEmapElement>& out, ID site) {
    m_store->emaps.AppendSite(site, out);
}

namespace details {
namespace {

// The area and, with `deep`, every area below it. The area manager is asked
// before the e-map index is locked.
std::set<ID> AreaWithDescendants(ID area, bool deep) {
    std::set<ID> ids{area};
    if (!deep) {
        return ids;
    }
    if (const CAreaManager::AreaRef found = CAreaManager::Instance().FindAreaByID(area)) {
        std::vector<CAreaManager::AreaRef> below;
        found->GetAllChildAreas(below, true);
        for (const CAreaManager::AreaRef& child : below) {
            ids.insert(child->GetID());
        }
    }
    return ids;
}

}  // namespace
}  // namespace details

bool CElementManagerInner::GetEmapElementsByAreaIDs(RefList<CEmapElement>& out, ID area, bool deep) {
    m_store->emaps.AppendAreas(details::AreaWithDescendants(area, deep), out);
    return true;
}

std::uint32_t CElementManagerInner::CountEmapElementsByAreaIDs(ID area, bool deep) const {
    return static_cast<std::uint32_t>(m_store->emaps.CountAreas(details::AreaWithDescendants(area, deep)));
}

}  // namespace Inventory
