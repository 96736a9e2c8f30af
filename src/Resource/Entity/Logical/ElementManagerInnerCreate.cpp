// The element store: creation and modification of elements, the area buffer
// entry and the announcement of a new element to its area.

#include <utility>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/ElementStore.h"

namespace Inventory {

namespace details {
namespace {

template <typename Record>
ID SiteOf(const Record& record) {
    return record.device_attribute.workstation_id;
}

template <typename Kind>
void QueueKindNotice(std::int32_t state, ID site, ID element, comm_method::ResourceType type) {
    if (state == kNoNotice) {
        return;
    }
    QueueElementNotice(state, site, element,
                       ElementStoreKind<Kind>::kNoticeCarriesType ? type : comm_method::RESOURCE_NONE);
}

}  // namespace
}  // namespace details

template <typename Kind>
CElementManagerInner::Ref<Kind> CElementManagerInner::CreateKind(const typename ElementStoreKind<Kind>::Record& record,
                                                                 bool notify) {
    return CreateKind<Kind>(record, notify, details::FindByID<Kind>(*m_store, record.element_attribute.element_id));
}

template <typename Kind>
CElementManagerInner::Ref<Kind> CElementManagerInner::CreateKind(const typename ElementStoreKind<Kind>::Record& record,
                                                                 bool notify, Ref<Kind> held) {
    using Table = ElementStoreKind<Kind>;
    const ElementAttributeStruct& attr = record.element_attribute;
    const ID site = details::SiteOf(record);

    Ref<Kind> element = std::move(held);
    bool firstCamera = false;
    const bool created = !element;
    if (!created) {
        ModifyKind<Kind>(record);
    } else {
        Ref<Kind> made = Table::New(record);
        AddElementToAreaBuffer(Ref<CElement>(made), attr.area_id, attr.element_type, firstCamera);
        // Two threads creating the same element at once both get here; the
        // first insert wins and both go on with the element indexed.
        element = m_store->Index<Kind>().Insert(attr.element_id, made);
        if (element != made) {
            // The area lists the element the index holds, not the one dropped.
            m_store->areas.ReplaceListed(made->GetAreaID(), made->GetElementType(), Ref<CElement>(made),
                                         Ref<CElement>(element));
        }
    }
    // The camera's notice goes out also for a record of a camera held.
    if (created || Table::kTracksEmapRelation) {
        details::QueueKindNotice<Kind>(Table::kCreateNotice, site, attr.element_id, attr.element_type);
    }
    AddElementToAreaSendMsg(attr, notify);

    // A remote site's area that receives its first camera is now shown on a map.
    if (Table::kTracksEmapRelation && firstCamera && notify && site != kHostWorkstationID) {
        if (const CAreaManager::AreaRef area = CAreaManager::Instance().FindAreaByID(attr.area_id)) {
            area->SetRelateEmap(true);
        }
    }
    return element;
}

template <typename Kind>
bool CElementManagerInner::ModifyKind(const typename ElementStoreKind<Kind>::Record& record) {
    using Table = ElementStoreKind<Kind>;
    const ElementAttributeStruct& attr = record.element_attribute;
    const Ref<Kind> element = details::FindByID<Kind>(*m_store, attr.element_id);
    if (!element) {
        CreateKind<Kind>(record, true);
        return true;
    }
    // The notices that name the element's site name the one it had.
    const ID noticeSite = Table::kModifyNoticeSite == details::NoticeSite::kRecord ? details::SiteOf(record)
                                                                                   : element->GetWorkStationID();
    ModifyElementToArea(Ref<CElement>(element), attr);
    Table::Update(*element, record);
    // Numbers, site, device, type and floors may have changed.
    m_store->Index<Kind>().Reindex(attr.element_id);
    details::QueueKindNotice<Kind>(Table::kModifyNotice, noticeSite, attr.element_id, attr.element_type);
    return true;
}

// ---- The kinds' operations ---------------------------------------------------------------------------

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::CreateCameraElement(const CameraStruct& record,
                                                                                    bool notify) {
    return CreateKind<CCameraElement>(record, notify);
}

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::CreateCameraElement(const CameraStruct& record,
                                                                                    bool notify,
                                                                                    Ref<CCameraElement> held) {
    return CreateKind<CCameraElement>(record, notify, std::move(held));
}

void CElementManagerInner::ExpectCameraElements(std::size_t more) { m_store->Index<CCameraElement>().Reserve(more); }

CElementManagerInner::Ref<CAlarmInputElement> CElementManagerInner::CreateAlarmInputElement(
    const AlarmInputStruct& record, bool notify) {
    return CreateKind<CAlarmInputElement>(record, notify);
}

CElementManagerInner::Ref<COtherElement> CElementManagerInner::CreateOtherElement(const OtherElementStruct& record,
                                                                                  bool notify) {
    return CreateKind<COtherElement>(record, notify);
}

CElementManagerInner::Ref<CDoorElement> CElementManagerInner::CreateDoorElement(const DoorStruct& record, bool notify) {
    return CreateKind<CDoorElement>(record, notify);
}

CElementManagerInner::Ref<CRadarElement> CElementManagerInner::CreateRadarElement(const RadarStruct& record,
                                                                                  bool notify) {
    return CreateKind<CRadarElement>(record, notify);
}

CElementManagerInner::Ref<CElevatorElement> CElementManagerInner::CreateElevatorElement(
    const ElevatorElementStruct& record, bool notify) {
    return CreateKind<CElevatorElement>(record, notify);
}

CElementManagerInner::Ref<CThirdPartyElement> CElementManagerInner::CreateThirdPartyElement(
    const ThirdPartyElementStruct& record, bool notify) {
    return CreateKind<CThirdPartyElement>(record, notify);
}

bool CElementManagerInner::ModifyCameraElement(const CameraStruct& record) {
    return ModifyKind<CCameraElement>(record);
}

bool CElementManagerInner::ModifyAlarmInputElement(const AlarmInputStruct& record) {
    return ModifyKind<CAlarmInputElement>(record);
}

bool CElementManagerInner::ModifyOtherElement(const OtherElementStruct& record) {
    return ModifyKind<COtherElement>(record);
}

bool CElementManagerInner::ModifyDoorElement(const DoorStruct& record) { return ModifyKind<CDoorElement>(record); }

bool CElementManagerInner::ModifyRadarElement(const RadarStruct& record) { return ModifyKind<CRadarElement>(record); }

bool CElementManagerInner::ModifyElevatorElement(const ElevatorElementStruct& record) {
    return ModifyKind<CElevatorElement>(record);
}

bool CElementManagerInner::ModifyThirdPartyElement(const ThirdPartyElementStruct& record) {
    return ModifyKind<CThirdPartyElement>(record);
}

// ---- Area buffer and announcement ----------------------------------------------------------------------

void CElementManagerInner::AddElementToAreaBuffer(const Ref<CElement>& element, bool& firstCamera) {
    firstCamera = false;
    if (!element) {
        return;
    }
    AddElementToAreaBuffer(element, element->GetAreaID(), element->GetElementType(), firstCamera);
}

void CElementManagerInner::AddElementToAreaBuffer(const Ref<CElement>& element, ID area,
                                                  comm_method::ResourceType type, bool& firstCamera) {
    const CElementAreaBuffer::AddResult result = m_store->areas.Add(area, type, element);
    firstCamera = result == CElementAreaBuffer::AddResult::kOpenedList && type == comm_method::RESOURCE_CAMERA;
}

void CElementManagerInner::AddElementToAreaSendMsg(const ElementAttributeStruct& attr, bool notify) {
    if (!notify) {
        // Only an area not held is told of (a download's elements, one area's after the other).
        if (!CAreaManager::Instance().HoldsArea(attr.area_id)) {
            AddAreaInfor(attr.area_id, attr.area_name);
        }
        return;
    }
    const CAreaManager::AreaRef area = CAreaManager::Instance().FindAreaByID(attr.area_id);
    if (!area) {
        AddAreaInfor(attr.area_id, attr.area_name);
    } else if (notify) {
        area->SendAddElementMsg(attr.element_id, attr.element_type);
    }
}

}  // namespace Inventory
