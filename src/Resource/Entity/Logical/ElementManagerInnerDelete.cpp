// The element store: batch deletions, moves between areas and the element
// lists and counts of areas.

#include <set>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/ElementStore.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

// ---- Batch deletion ---------------------------------------------------------------------------------

template <typename Kind>
void CElementManagerInner::DeleteKind(ID id, comm_method::ResourceType onlyType, AreaCountChanges& changes,
                                      RefList<Kind>& deleted) {
    using Table = ElementStoreKind<Kind>;
    const Ref<Kind> element = details::FindByID<Kind>(*m_store, id);
    if (!element) {
        return;
    }
    const comm_method::ResourceType ownType = element->GetElementType();
    if (onlyType != comm_method::RESOURCE_NONE && ownType != onlyType) {
        return;
    }
    if (!m_store->Index<Kind>().Erase(id)) {
        return;  // another thread deleted it in between
    }
    const comm_method::ResourceType areaType =
        Table::kAreaType == comm_method::RESOURCE_NONE ? ownType : Table::kAreaType;
    const ID site = element->GetWorkStationID();
    const ID areaId = element->GetAreaID();
    const CAreaManager::AreaRef area = CAreaManager::Instance().FindAreaByID(areaId);
    const bool relatedBefore = Table::kTracksEmapRelation && area && area->ISRelateMap();

    DeleteElementFromArea(areaId, ownType, id);
    Table::OnDeleted(*element);
    if (area) {
        area->SendDeleteElementMsg(id, areaType);
        if (relatedBefore && site != kHostWorkstationID && !area->ISRelateMap()) {
            area->SetRelateEmap(false);
        }
        ElementCount& count = changes[area->GetID()][areaType];
        count.total_num -= 1;
        if (element->IsOnline()) {
            count.online_num -= 1;
        }
    }
    if (Table::kDeleteNotice != details::kNoNotice) {
        details::QueueElementNotice(Table::kDeleteNotice, site, id,
                                    Table::kNoticeCarriesType ? ownType : comm_method::RESOURCE_NONE);
    }
    deleted.push_back(element);
}

template <typename Kind>
bool CElementManagerInner::BatchDeleteKind(const std::vector<ID>& ids, AreaCountChanges& changes) {
    RefList<Kind> deleted;
    for (const ID id : ids) {
        DeleteKind<Kind>(id, comm_method::RESOURCE_NONE, changes, deleted);
    }
    if (!deleted.empty()) {
        ElementStoreKind<Kind>::HandOver(deleted);
    }
    return true;
}

bool CElementManagerInner::BatchDeleteCameraElements(const std::vector<ID>& ids, AreaCountChanges& changes) {
    return BatchDeleteKind<CCameraElement>(ids, changes);
}

bool CElementManagerInner::BatchDeleteAlarmInputElements(const std::vector<ID>& ids, AreaCountChanges& changes) {
    return BatchDeleteKind<CAlarmInputElement>(ids, changes);
}

bool CElementManagerInner::BatchDeleteDoorElements(const std::vector<ID>& ids, AreaCountChanges& changes) {
    return BatchDeleteKind<CDoorElement>(ids, changes);
}

bool CElementManagerInner::BatchDeleteRadarElements(const std::vector<ID>& ids, AreaCountChanges& changes) {
    return BatchDeleteKind<CRadarElement>(ids, changes);
}

bool CElementManagerInner::BatchDeleteElevatorElements(const std::vector<ID>& ids, AreaCountChanges& changes) {
    return BatchDeleteKind<CElevatorElement>(ids, changes);
}

bool CElementManagerInner::BatchDeleteThirdPartyElements(const std::vector<ID>& ids, AreaCountChanges& changes) {
    return BatchDeleteKind<CThirdPartyElement>(ids, changes);
}

bool CElementManagerInner::BatchDeleteOtherElements(const std::map<comm_method::ResourceType, std::vector<ID>>& ids,
                                                    AreaCountChanges& changes) {
    RefList<COtherElement> deleted;
    for (const auto& ofType : ids) {
        for (const ID id : ofType.second) {
            DeleteKind<COtherElement>(id, ofType.first, changes, deleted);
        }
    }
    if (!deleted.empty()) {
        ElementStoreKind<COtherElement>::HandOver(deleted);
    }
    return true;
}

void CElementManagerInner::BatchDeleteCameraElementsByWorkstationID(ID site) {
    RefList<CCameraElement> cameras;
    GetAllCameraElements(site, cameras);
    if (cameras.empty()) {
        return;
    }
    std::vector<ID> ids;
    ids.reserve(cameras.size());
    for (const Ref<CCameraElement>& camera : cameras) {
        ids.push_back(camera->GetID());
    }
    AreaCountChanges dropped;
    BatchDeleteCameraElements(ids, dropped);
}

// ---- Area membership ------------------------------------------------------------------------------------

void CElementManagerInner::DeleteElementFromArea(ID area, comm_method::ResourceType type, ID element) {
    m_store->areas.Remove(area, type, element);
}

namespace details {
namespace {

// The resource-update record of an element that moved to `area`.
void SendMovedRecord(ID element, ID area, comm_method::ResourceType type) {
    ResourceData::IResourceObserver::Param record;
    record.id = Wren::Base::StringUtil::T2String(element);
    record.enum_state = ResourceData::IResourceObserver::OTHER_CHANGE;
    Wirelink::CRapidJsonProto json;
    json.set_v("/AreaID", Wren::Base::StringUtil::T2String(area));
    record.other_change_info = json.get_str(Wirelink::CRapidJsonProto::kCompact);
    CResourceUpdateManager::Instance().UpdateResourceInfo(record, type);
}

}  // namespace
}  // namespace details

void CElementManagerInner::ModifyElementToArea(Ref<CElement> element, const ElementAttributeStruct& attr) {
    if (!element) {
        return;
    }
    CAreaManager& areas = CAreaManager::Instance();
    const ID oldAreaId = element->GetAreaID();
    const CAreaManager::AreaRef oldArea = areas.FindAreaByID(oldAreaId);
    if (attr.area_id == oldAreaId) {
        if (!oldArea) {
            AddAreaInfor(oldAreaId, attr.area_name);
        }
        return;
    }
    const ID id = element->GetID();
    const comm_method::ResourceType type = element->GetElementType();
    const ID site = element->GetWorkStationID();
    bool relatedBefore = false;
    if (oldArea) {
        oldArea->SendDeleteElementMsg(id, type);
        relatedBefore = oldArea->ISRelateMap();
    }
    DeleteElementFromArea(oldAreaId, type, id);
    if (oldArea && relatedBefore && !oldArea->ISRelateMap() && site != kHostWorkstationID) {
        oldArea->SetRelateEmap(false);
    }
    element->SetHostArea(attr.area_id);
    bool firstCamera = false;
    AddElementToAreaBuffer(element, firstCamera);
    details::SendMovedRecord(attr.element_id, attr.area_id, attr.element_type);

    if (const CAreaManager::AreaRef newArea = areas.FindAreaByID(attr.area_id)) {
        newArea->SendAddElementMsg(id, type);
        if (firstCamera && site != kHostWorkstationID) {
            newArea->SetRelateEmap(true);
        }
    } else {
        AddAreaInfor(attr.area_id, attr.area_name);
    }
}

void CElementManagerInner::GetElementsByAreaID(ID area, comm_method::ResourceType type, RefList<CElement>& out) const {
    m_store->areas.Copy(area, type, out);
}

std::vector<ID> CElementManagerInner::AreasOfRequest(const ReqElementsInArea& request) const {
    std::vector<ID> ids;
    if (request.area_id != kHostWorkstationID && request.area_id != INVALID_ID) {
        ids.push_back(request.area_id);
    }
    if (!request.is_depth_traversal) {
        return ids;
    }
    // The whole sub-tree of the area in pre-order; for area 0 or INVALID_ID
    // every area of the site.
    std::vector<CAreaManager::AreaRef> below;
    const CAreaManager& areas = CAreaManager::Instance();
    if (request.area_id == kHostWorkstationID || request.area_id == INVALID_ID) {
        areas.GetAllAreas(below, request.workstation_id);
    } else if (const CAreaManager::AreaRef area = areas.FindAreaByID(request.area_id)) {
        area->GetAllChildAreas(below, true);
    }
    ids.reserve(ids.size() + below.size());
    for (const CAreaManager::AreaRef& area : below) {
        ids.push_back(area->GetID());
    }
    return ids;
}

namespace details {
namespace {

bool IsEmptyFilter(const std::shared_ptr<CFilterElementParam>& filter) {
    if (!filter) {
        return true;
    }
    const FilterElementParam& param = *filter->GetDataPtr();
    return param.device_types.empty() && param.vc_ability.empty() && param.custom_ability_set.empty() &&
           param.protocal_type.empty() && param.vc_permission.empty() && param.online_element == FILTER_ONLINE_BOTH;
}

}  // namespace
}  // namespace details

void CElementManagerInner::GetElementsInArea(const ReqElementsInArea& request, RefList<CElement>& out) const {
    RefList<CElement> collected;
    m_store->areas.AppendAreas(AreasOfRequest(request), request.element_type, collected);
    if (details::IsEmptyFilter(request.filter_param)) {
        out.insert(out.end(), collected.begin(), collected.end());
        return;
    }
    for (Ref<CElement>& element : collected) {
        if (element->CheckMeetFilter(request.filter_param)) {
            out.push_back(std::move(element));
        }
    }
}

std::uint32_t CElementManagerInner::CountElementsByAreaID(ID area, comm_method::ResourceType type) const {
    return static_cast<std::uint32_t>(m_store->areas.Count(area, type));
}

ElementCount CElementManagerInner::CountElementsInArea(const ReqElementsInArea& request) const {
    RefList<CElement> elements;
    GetElementsInArea(request, elements);
    ElementCount count;
    count.total_num = static_cast<std::int32_t>(elements.size());
    for (const Ref<CElement>& element : elements) {
        if (element->IsOnline()) {
            ++count.online_num;
        }
    }
    return count;
}

}  // namespace Inventory
