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

// The input's channel part, and its own members there (see CJsonMembers).
enum ElementKey : std::size_t { kChannel };
const Wirelink::CJsonKeys kElementKeys = {"Device/ChannelInfo"};
enum ChannelKey : std::size_t {
    kStatus, kLinkedSubSystems, kArming, kSubSystemID, kSubSystemName, kAlarmInputType, kSupportsGuard,
    kSupportsBypass,
};
const Wirelink::CJsonKeys kChannelKeys = {"Status",       "LinkageSubSystemList/LinkageSubSystem",
                                          "Arming",       "SubSystem/ID",
                                          "SubSystem/Name", "AlarmInputType",
                                          "AbilitySet/IsSupportGuard", "AbilitySet/IsSupportByPass"};

// The input's own state. It lies under the device channel for every site:
// the server does not move it to the remote-site channel the way it moves
// the common parts.
AlarmInputAttributeStruct ReadAlarmInputPart(const Wirelink::CJsonObjectView& element, std::int32_t deviceCategory) {
    const Wirelink::CJsonObjectView channel = Wirelink::CJsonMembers(element, kElementKeys).Child(kChannel);
    const Wirelink::CJsonMembers c(channel, kChannelKeys);
    const Wirelink::CJsonObjectView statusView = c.Child(kStatus);
    const Wirelink::CJsonMembers status(statusView, kStatusKeys);

    std::string linkedSubSystems;
    const int linked = c.Count(kLinkedSubSystems);
    for (int j = 1; j <= linked; ++j) {
        if (j > 1) {
            linkedSubSystems += ':';
        }
        linkedSubSystems += c.Item(kLinkedSubSystems, j).String("No", "");
    }

    bool armed = status.Int(kArmStatus, 0) == 1;
    auto armStatus = static_cast<AlarmInputStatus::ArmStatus>(status.Int(kArmStatus, -1));
    if (deviceCategory == comm_method::RESOURCE_ACCESS_CONTROLLER) {
        // An access controller reports its inputs' arming on a key of its own.
        armed = c.Int(kArming, 0) == 1;
        armStatus = static_cast<AlarmInputStatus::ArmStatus>(c.Int(kArming, -1));
    }
    std::string subSystemName;
    c.StringInto(subSystemName, kSubSystemName, "");

    return AlarmInputAttributeStruct(
        static_cast<ID>(c.Int64(kSubSystemID, -1)),
        static_cast<AlarmInputStatus::BypassStatus>(status.Int(kBypassStatus, -1)), std::move(subSystemName),
        static_cast<AlarmInputStatus::FaultStatus>(status.Int(kFaultStatus, -1)),
        static_cast<AlarmInputStatus::AlarmStatus>(status.Int(kAlarmStatus, -1)),
        static_cast<AlarmInputStatus::DetectorConnectStatus>(status.Int(kDetectorConnectStatus, -1)),
        static_cast<AlarmInputStatus::DetectorPowerStatus>(status.Int(kPowerStatus, -1)),
        static_cast<AlarmInputStatus::AlarmInputSubType>(c.Int(kAlarmInputType, 0)), armed, armStatus,
        c.Int(kSupportsGuard, 0) == 1, c.Int(kSupportsBypass, 0) == 1, std::move(linkedSubSystems));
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
