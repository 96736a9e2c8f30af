#include "Download/WebServiceComm/CmsAlarmInputElementList.h"

#include <utility>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListFamily.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {
namespace {

// The input's own state. It lies under the device channel for every site:
// the server does not move it to the remote-site channel the way it moves
// the common parts.
AlarmInputAttributeStruct ReadAlarmInputPart(Wirelink::CRapidJsonProto& doc, const std::string& element,
                                             std::int32_t deviceCategory) {
    const std::string c = element + "Device/ChannelInfo/";

    std::string linkedSubSystems;
    const std::string linkedPath = c + "LinkageSubSystemList/LinkageSubSystem";
    const int linked = doc.get_count(linkedPath);
    for (int j = 1; j <= linked; ++j) {
        if (j > 1) {
            linkedSubSystems += ':';
        }
        linkedSubSystems += doc.get_string(ArrayItemPrefix(linkedPath, j) + "No", "");
    }

    bool armed = doc.get_int(c + "Status/ArmStatus", 0) == 1;
    auto armStatus = static_cast<AlarmInputStatus::ArmStatus>(doc.get_int(c + "Status/ArmStatus", -1));
    if (deviceCategory == comm_method::RESOURCE_ACCESS_CONTROLLER) {
        // An access controller reports its inputs' arming on a key of its own.
        armed = doc.get_int(c + "Arming", 0) == 1;
        armStatus = static_cast<AlarmInputStatus::ArmStatus>(doc.get_int(c + "Arming", -1));
    }

    return AlarmInputAttributeStruct(
        static_cast<ID>(doc.get_int64(c + "SubSystem/ID", -1)),
        static_cast<AlarmInputStatus::BypassStatus>(doc.get_int(c + "Status/BypassStatus", -1)),
        doc.get_string(c + "SubSystem/Name", ""),
        static_cast<AlarmInputStatus::FaultStatus>(doc.get_int(c + "Status/FaultStatus", -1)),
        static_cast<AlarmInputStatus::AlarmStatus>(doc.get_int(c + "Status/AlarmStatus", -1)),
        static_cast<AlarmInputStatus::DetectorConnectStatus>(doc.get_int(c + "Status/DetectorConnectStatus", -1)),
        static_cast<AlarmInputStatus::DetectorPowerStatus>(doc.get_int(c + "Status/PowerStatus", -1)),
        static_cast<AlarmInputStatus::AlarmInputSubType>(doc.get_int(c + "AlarmInputType", 0)), armed, armStatus,
        doc.get_int(c + "AbilitySet/IsSupportGuard", 0) == 1, doc.get_int(c + "AbilitySet/IsSupportByPass", 0) == 1,
        std::move(linkedSubSystems));
}

}  // namespace

bool ParseRawAlarmInputElementData(CmsAlarmInputElementList& list, const std::string& raw) {
    return ForEachListedElement(raw, list.error_code, list.total_num, [&list](const auto& doc, const std::string& p) {
        AlarmInputStruct input;
        if (!ReadListedElement(input.device_attribute, input.element_attribute, input.method, doc, p,
                               comm_method::RESOURCE_ALARM_INPUT, "ParseRawAlarmInputElementData")) {
            return;
        }
        input.alarm_input_attribute = ReadAlarmInputPart(*doc, p, input.device_attribute.device_category);
        list.element_list.push_back(std::move(input));
    });
}

}  // namespace details

bool CmsAlarmInputElementList::GetCmsAlarmInputElementList(CmsAlarmInputElementList& list,
                                                           const ElementRequest& request) {
    auto kind = details::UnsignedTotalKind<CmsAlarmInputElementList>(
        "GetCmsAlarmInputElementList", "CmsAlarmInputElementList::GetCmsAlarmInputElementList", "alarmin",
        &details::ParseRawAlarmInputElementData);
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
