#include "Download/WebServiceComm/CmsElevatorElementList.h"

#include <utility>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListFamily.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {
namespace {

// A comma list of numbers; empty pieces are dropped, a missing text gives none.
template <typename T>
std::vector<T> ReadNumberList(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    std::vector<T> numbers;
    Wren::Base::StringUtil::String2Array(doc.get_string(path, ""), ',', numbers);
    return numbers;
}

// One floor; a key the answer lacks reads -1 (ids, number and both states),
// not the floor record's own defaults.
FloorElementStruct ReadFloor(Wirelink::CRapidJsonProto& doc, const std::string& floor) {
    FloorElementStruct out;
    out.id = static_cast<ID>(doc.get_int64(floor + "BaseInfo/ID", -1));
    out.remote_id = static_cast<ID>(doc.get_int64(floor + "BaseInfo/IDInRemoteSite", -1));
    out.guid = doc.get_string(floor + "BaseInfo/GUID", "");
    out.name = doc.get_string(floor + "BaseInfo/Name", "");
    out.floor_no = static_cast<unsigned int>(doc.get_int64(floor + "BaseInfo/FloorNo", -1));
    out.lock_state = static_cast<DoorLockStateType>(doc.get_int(floor + "FloorStatus/LockState", -1));
    out.open_policy = static_cast<DoorOpenPolicyStateType>(doc.get_int(floor + "FloorStatus/PolicyState", -1));
    out.permission = ReadNumberList<unsigned int>(doc, floor + "Permission");
    return out;
}

// The elevator's own part hangs directly under the element, for every site.
ElevatorAttributeStruct ReadElevatorPart(Wirelink::CRapidJsonProto& doc, const std::string& element) {
    ElevatorAttributeStruct out;
    out.door_control_ability = ReadNumberList<std::int32_t>(doc, element + "AbilityExtend/DoorControl");
    out.door_status_show_type = ReadNumberList<std::int32_t>(doc, element + "AbilityExtend/DoorStatusDiaplay");
    const std::string floors = element + "FloorElementList/FloorElement";
    const int count = doc.get_count(floors);
    out.floors.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int j = 1; j <= count; ++j) {
        out.floors.push_back(ReadFloor(doc, ArrayItemPrefix(floors, j)));
    }
    return out;
}

}  // namespace

bool ParseRawElevatorElementData(CmsElevatorElementList& list, const std::string& raw, std::set<ID>& missing) {
    return ForEachListedElement(raw, list.error_code, list.total_num, [&](const auto& doc, const std::string& p) {
        CmsElevator elevator;
        if (!ReadListedElement(elevator.device_attribute, elevator.element_attribute, elevator.method, doc, p,
                               comm_method::RESOURCE_ELEVATOR, "ParseRawElevatorElementData")) {
            return;
        }
        elevator.elevator_attribute = ReadElevatorPart(*doc, p);
        CollectMissingRelatedCameras(elevator.element_attribute, missing);
        list.element_list.push_back(std::move(elevator));
    });
}

}  // namespace details

bool CmsElevatorElementList::GetCmsElevatorElementList(CmsElevatorElementList& list, const ElementRequest& request) {
    // One set over all pages, so that each missing camera is asked for once.
    std::set<ID> missing;
    auto kind = details::UnsignedTotalKind<CmsElevatorElementList>(
        "GetCmsElevatorElementList", "CmsElevatorElementList::GetCmsElevatorElementList", "elevator",
        [&missing](CmsElevatorElementList& l, const std::string& raw) {
            return details::ParseRawElevatorElementData(l, raw, missing);
        });
    kind.element_type = comm_method::RESOURCE_ELEVATOR;
    kind.texts = details::UnheadedListTexts();
    if (!details::RunElementListRequest(list, request, kind)) {
        return false;
    }
    details::FetchMissingRelatedCameras(missing, list.camera_list);
    return true;
}

bool CElevatorElementFactory::CreateElevatorElementsFromRawData(const CmsElevatorElementList* list, bool announce,
                                                                std::string& areaMessage, bool sendAreaMessage) {
    if (!list) {
        return true;
    }
    CElementManagerInner& store = CElementManagerInner::Instance();
    details::ElementApplyKind<CmsElevator> kind;
    kind.function = "CreateElevatorElementsFromRawData";
    kind.noun = "ElevatorElement";
    kind.find = [&store](ID id) { return store.FindElevatorElementByID(id); };
    kind.create = [&store](const CmsElevator& record, bool notify) { store.CreateElevatorElement(record, notify); };
    kind.modify = [&store](const CmsElevator& record) { store.ModifyElevatorElement(record); };
    std::set<ID> areas;
    const std::vector<ID> deleted = details::ApplyElementRecords(list->element_list, kind, announce, &areas);
    if (!deleted.empty()) {
        AreaCountChanges changes;
        store.BatchDeleteElevatorElements(deleted, changes);
    }
    details::ApplyRelatedCameras(list->camera_list);
    details::TellChangedAreas(comm_method::RESOURCE_ELEVATOR, areas, areaMessage, sendAreaMessage);
    return true;
}

}  // namespace Inventory
