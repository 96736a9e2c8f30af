#include "Download/WebServiceComm/CmsElevatorElementList.h"

#include <utility>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListFamily.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {
namespace {

// A comma list of numbers; empty pieces are dropped, a missing text gives none.
template <typename T>
std::vector<T> ReadNumberList(const Wirelink::CJsonObjectView& at, std::string_view path) {
    std::vector<T> numbers;
    std::string spare;
    Wren::Base::StringUtil::String2Array(at.StringView(path, spare), ',', numbers);
    return numbers;
}

// One floor; a key the answer lacks reads -1 (ids, number and both states),
// not the floor record's own defaults.
FloorElementStruct ReadFloor(const Wirelink::CJsonObjectView& floor) {
    const Wirelink::CJsonObjectView base = floor.Child("BaseInfo");
    FloorElementStruct out;
    out.id = static_cast<ID>(base.Int64("ID", -1));
    out.remote_id = static_cast<ID>(base.Int64("IDInRemoteSite", -1));
    base.StringInto(out.guid, "GUID", "");
    base.StringInto(out.name, "Name", "");
    out.floor_no = static_cast<unsigned int>(base.Int64("FloorNo", -1));
    out.lock_state = static_cast<DoorLockStateType>(floor.Int("FloorStatus/LockState", -1));
    out.open_policy = static_cast<DoorOpenPolicyStateType>(floor.Int("FloorStatus/PolicyState", -1));
    out.permission = ReadNumberList<unsigned int>(floor, "Permission");
    return out;
}

// The elevator's own part hangs directly under the element, for every site.
ElevatorAttributeStruct ReadElevatorPart(const Wirelink::CJsonObjectView& element) {
    ElevatorAttributeStruct out;
    out.door_control_ability = ReadNumberList<std::int32_t>(element, "AbilityExtend/DoorControl");
    out.door_status_show_type = ReadNumberList<std::int32_t>(element, "AbilityExtend/DoorStatusDiaplay");
    const Wirelink::CJsonObjectView floors = element.Child("FloorElementList");
    const int count = floors.Count("FloorElement");
    out.floors.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int j = 1; j <= count; ++j) {
        out.floors.push_back(ReadFloor(floors.Item("FloorElement", j)));
    }
    return out;
}

ListedRecordKind<CmsElevator> ElevatorRecords(MissingCameraSet& missing) {
    ListedRecordKind<CmsElevator> kind;
    kind.expected = comm_method::RESOURCE_ELEVATOR;
    kind.function = "ParseRawElevatorElementData";
    kind.read_part = [](CmsElevator& elevator, const Wirelink::CJsonObjectView& at) {
        elevator.elevator_attribute = ReadElevatorPart(at);
    };
    kind.missing = &missing;
    return kind;
}

}  // namespace

bool ParseRawElevatorElementData(CmsElevatorElementList& list, const std::string& raw, std::set<ID>& missing) {
    return CListedElementPages<CmsElevatorElementList, CmsElevator>(ElevatorRecords(missing)).Parse(list, raw);
}

}  // namespace details

bool CmsElevatorElementList::GetCmsElevatorElementList(CmsElevatorElementList& list, const ElementRequest& request) {
    // One set over all pages, so that each missing camera is asked for once.
    std::set<ID> missing;
    details::CListedElementPages<CmsElevatorElementList, CmsElevator> pages(details::ElevatorRecords(missing));
    auto kind = details::UnsignedTotalKind(
        "GetCmsElevatorElementList", "CmsElevatorElementList::GetCmsElevatorElementList", "elevator", pages);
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
