#include "Download/WebServiceComm/CmsAlarmInputElementList.h"

#include <utility>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListFamily.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {
namespace {

enum StatusKey : std::size_t { kArmStatus, kBypassStatus, kFaultStatus, kAlarmStatus, kDetectorConnectStatus, kPowerStatus };
const Wirelink::CJsonKeys kStatusKeys = {"ArmStatus",   "BypassStatus",          "FaultStatus",
                                         "AlarmStatus", "DetectorConnectStatus", "PowerStatus"};

// The input's own state. It lies under the device channel for every site:
// the server does not move it to the remote-site channel the way it moves
// the common parts.
AlarmInputAttributeStruct ReadAlarmInputPart(const Wirelink::CJsonObjectView& element, std::int32_t deviceCategory) {
    const Wirelink::CJsonObjectView c = element.Child("Device/ChannelInfo");
    const Wirelink::CJsonObjectView statusView = c.Child("Status");
    const Wirelink::CJsonMembers status(statusView, kStatusKeys);

    std::string linkedSubSystems;
    const Wirelink::CJsonObjectView linkedList = c.Child("LinkageSubSystemList");
    const int linked = linkedList.Count("LinkageSubSystem");
    for (int j = 1; j <= linked; ++j) {
        if (j > 1) {
            linkedSubSystems += ':';
        }
        linkedSubSystems += linkedList.Item("LinkageSubSystem", j).String("No", "");
    }

    bool armed = status.Int(kArmStatus, 0) == 1;
    auto armStatus = static_cast<AlarmInputStatus::ArmStatus>(status.Int(kArmStatus, -1));
    if (deviceCategory == comm_method::RESOURCE_ACCESS_CONTROLLER) {
        // An access controller reports its inputs' arming on a key of its own.
        armed = c.Int("Arming", 0) == 1;
        armStatus = static_cast<AlarmInputStatus::ArmStatus>(c.Int("Arming", -1));
    }

    return AlarmInputAttributeStruct(
        static_cast<ID>(c.Int64("SubSystem/ID", -1)),
        static_cast<AlarmInputStatus::BypassStatus>(status.Int(kBypassStatus, -1)), c.String("SubSystem/Name", ""),
        static_cast<AlarmInputStatus::FaultStatus>(status.Int(kFaultStatus, -1)),
        static_cast<AlarmInputStatus::AlarmStatus>(status.Int(kAlarmStatus, -1)),
        static_cast<AlarmInputStatus::DetectorConnectStatus>(status.Int(kDetectorConnectStatus, -1)),
        static_cast<AlarmInputStatus::DetectorPowerStatus>(status.Int(kPowerStatus, -1)),
        static_cast<AlarmInputStatus::AlarmInputSubType>(c.Int("AlarmInputType", 0)), armed, armStatus,
        c.Int("AbilitySet/IsSupportGuard", 0) == 1, c.Int("AbilitySet/IsSupportByPass", 0) == 1,
        std::move(linkedSubSystems));
}

ListedRecordKind<AlarmInputStruct> AlarmInputRecords() {
    ListedRecordKind<AlarmInputStruct> kind;
    kind.expected = comm_method::RESOURCE_ALARM_INPUT;
    kind.function = "ParseRawAlarmInputElementData";
    kind.read_part = [](AlarmInputStruct& input, const Wirelink::CJsonObjectView& at) {
        input.alarm_input_attribute = ReadAlarmInputPart(at, input.device_attribute.device_category);
    };
    return kind;
}

}  // namespace

bool ParseRawAlarmInputElementData(CmsAlarmInputElementList& list, const std::string& raw) {
    return CListedElementPages<CmsAlarmInputElementList, AlarmInputStruct>(AlarmInputRecords()).Parse(list, raw);
}

}  // namespace details

bool CmsAlarmInputElementList::GetCmsAlarmInputElementList(CmsAlarmInputElementList& list,
                                                           const ElementRequest& request) {
    details::CListedElementPages<CmsAlarmInputElementList, AlarmInputStruct> pages(details::AlarmInputRecords());
    auto kind = details::UnsignedTotalKind(
        "GetCmsAlarmInputElementList", "CmsAlarmInputElementList::GetCmsAlarmInputElementList", "alarmin", pages);
    kind.element_type = comm_method::RESOURCE_ALARM_INPUT;
    kind.texts.single_page = "b_singel_page success";
    return details::RunElementListRequest(list, request, kind);
}

bool CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(const CmsAlarmInputElementList* list,
                                                                    bool announce) {
    if (!list) {
        return true;
    }
    CElementManagerInner& store = CElementManagerInner::Instance();
    details::ElementApplyKind<AlarmInputStruct> kind;
    kind.function = "CreateAlarmInputElementsFromRawData";
    kind.noun = "AlarmInputElement";
    kind.find = [&store](ID id) { return store.FindAlarmInputElementByID(id); };
    kind.create = [&store](const AlarmInputStruct& record, bool notify) {
        store.CreateAlarmInputElement(record, notify);
    };
    kind.modify = [&store](const AlarmInputStruct& record) { store.ModifyAlarmInputElement(record); };
    const std::vector<ID> deleted = details::ApplyElementRecords(list->element_list, kind, announce, nullptr);
    if (!deleted.empty()) {
        AreaCountChanges changes;
        store.BatchDeleteAlarmInputElements(deleted, changes);
    }
    return true;
}

}  // namespace Inventory
