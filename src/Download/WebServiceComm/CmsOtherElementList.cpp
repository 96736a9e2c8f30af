#include "Download/WebServiceComm/CmsOtherElementList.h"

#include <utility>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListFamily.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/JsonObjectView.h"

namespace Inventory {
namespace details {

bool ParseRawOtherElementData(CmsOtherElementList& list, const std::string& raw, comm_method::ResourceType type,
                              std::set<ID>& missing) {
    // These kinds have no part of their own.
    return ForEachListedElement(raw, list.error_code, list.total_num, [&](const Wirelink::CJsonObjectView& at) {
        OtherElementStruct element;
        if (!ReadListedElement(element.device_attribute, element.element_attribute, element.method, at, type,
                               "ParseRawOtherElementData")) {
            return;
        }
        CollectMissingRelatedCameras(element.element_attribute, missing);
        list.element_list.push_back(std::move(element));
    });
}

}  // namespace details

bool CmsOtherElementList::GetCmsOtherElementList(CmsOtherElementList& list, const ElementRequest& request) {
    // One set over all pages, so that each missing camera is asked for once.
    std::set<ID> missing;
    const comm_method::ResourceType type = request.element_type;
    // The short-page line says "alarm output" whatever the kind fetched.
    auto kind = details::UnsignedTotalKind<CmsOtherElementList>(
        "GetCmsOtherElementList", "CmsOtherElementList::GetCmsOtherElementList", "alarm output",
        [&missing, type](CmsOtherElementList& l, const std::string& raw) {
            return details::ParseRawOtherElementData(l, raw, type, missing);
        });
    kind.texts = details::ElementListTextsStruct{"failed", "failed, strRawData empty", " failed", " success",
                                                 "b_singel_page success"};
    if (!details::RunElementListRequest(list, request, kind)) {
        return false;
    }
    details::FetchMissingRelatedCameras(missing, list.camera_list);
    return true;
}

bool COtherElementFactory::CreateOtherElementsFromRawData(const CmsOtherElementList* list, bool announce,
                                                          comm_method::ResourceType type, std::string& areaMessage,
                                                          bool sendAreaMessage) {
    if (!list) {
        return true;
    }
    CElementManagerInner& store = CElementManagerInner::Instance();
    details::ElementApplyKind<OtherElementStruct> kind;
    kind.function = "CreateOtherElementsFromRawData";
    kind.noun = "OtherElement";
    kind.find = [&store](ID id) { return store.FindOtherElementByID(id); };
    kind.create = [&store](const OtherElementStruct& record, bool notify) { store.CreateOtherElement(record, notify); };
    kind.modify = [&store](const OtherElementStruct& record) { store.ModifyOtherElement(record); };
    std::set<ID> areas;
    std::vector<ID> deleted = details::ApplyElementRecords(list->element_list, kind, announce, &areas);
    if (!deleted.empty()) {
        AreaCountChanges changes;
        store.BatchDeleteOtherElements({{type, std::move(deleted)}}, changes);
    }
    details::ApplyRelatedCameras(list->camera_list);
    details::TellChangedAreas(type, areas, areaMessage, sendAreaMessage);
    return true;
}

}  // namespace Inventory
