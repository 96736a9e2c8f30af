#pragma once
// What the alarm-input, elevator and other-element lists share beyond the
// common loop: their kind table (totals kept unsigned), and the step that
// applies a downloaded list to the element store.
//
//   details::CListedElementPages<CmsAlarmInputElementList, AlarmInputStruct> pages(AlarmInputRecords());
//   auto kind = details::UnsignedTotalKind(
//       "GetCmsAlarmInputElementList", "CmsAlarmInputElementList::GetCmsAlarmInputElementList", "alarmin", pages);
//   kind.element_type = comm_method::RESOURCE_ALARM_INPUT;
//   details::RunElementListRequest(list, request, kind);
//
// Applying a list: each record in list order is logged ("Method %d <Kind>
// [Workstationid: %d][element_id: %d][name: %s]") and then, by its "Method",
// created (0, announced by its area when `announce` says so), modified (1)
// or collected for one batch deletion (2; only ids the store holds). Other
// methods leave the record ignored. The store itself turns a creation of a
// held id into a modification and a modification of an unknown id into an
// announced creation, so neither is lost.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/ListedElementPages.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/Element.h"
#include "WrenBase/MessageLoopForNotify.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {
namespace details {

// The pages are those of `pages` (which the kind must not outlive); the
// loop reads a missing total (0xFFFFFFFF) as no limit.
template <typename List, typename Record>
ElementListKind<List> UnsignedTotalKind(const char* function, const char* request, const char* noun,
                                        CListedElementPages<List, Record>& pages) {
    ElementListKind<List> kind;
    kind.function = function;
    kind.request = request;
    kind.noun = noun;
    kind.comparison = TotalComparison::kUnsigned;
    pages.Into(kind);
    return kind;
}

// The store operations of one kind.
template <typename Record>
struct ElementApplyKind {
    const char* function = "";  // short name of the log lines
    const char* noun = "";      // the word after "Method %d "
    std::function<Wren::Base::CScopedRefptr<CElement>(ID)> find;
    std::function<void(const Record&, bool announce)> create;
    std::function<void(const Record&)> modify;
};

// Applies `records` in order and returns the held ids marked deleted, for
// the kind's batch deletion. With `areas`, the areas the records leave or
// enter are added to it: a held element's current area and a record's area
// (when it names one).
template <typename Record>
std::vector<ID> ApplyElementRecords(const std::vector<Record>& records, const ElementApplyKind<Record>& kind,
                                    bool announce, std::set<ID>* areas) {
    // The records' notices reach the notification loop with one wake-up.
    const Wren::Base::CNoticeBatch notices;
    std::vector<ID> deleted;
    for (const Record& record : records) {
        const ElementAttributeStruct& element = record.element_attribute;
        const Wren::Base::CScopedRefptr<CElement> held = kind.find(element.element_id);
        if (areas) {
            if (held) {
                areas->insert(held->GetAreaID());
            }
            if (element.area_id != INVALID_ID) {
                areas->insert(element.area_id);
            }
        }
        DOWNLOAD_LOG_INFO_AS(kind.function, "Method %d %s [Workstationid: %d][element_id: %d][name: %s]", record.method,
                             kind.noun, static_cast<int>(record.device_attribute.workstation_id),
                             static_cast<int>(element.element_id), element.name.c_str());
        switch (record.method) {
            case RECORD_METHOD_DELETE:
                if (held) {
                    deleted.push_back(element.element_id);
                }
                break;
            case RECORD_METHOD_MODIFY:
                kind.modify(record);
                break;
            case RECORD_METHOD_ADD:
                kind.create(record, announce);
                break;
            default:
                break;
        }
    }
    return deleted;
}

// The cameras fetched with a list go through the camera factory (created
// unannounced, modified, their areas told), like every kind's cameras.
void ApplyRelatedCameras(const std::vector<CameraStruct>& cameras);

// The area-update message for `sourceType` over `areas` into `message`
// (left as it was when no area is known), sent when `send` says so.
void TellChangedAreas(comm_method::ResourceType sourceType, const std::set<ID>& areas, std::string& message, bool send);

}  // namespace details
}  // namespace Inventory
