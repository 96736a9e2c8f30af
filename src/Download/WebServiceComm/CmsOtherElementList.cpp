#include "Download/WebServiceComm/CmsOtherElementList.h"

#include <utility>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListFamily.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/JsonObjectView.h"

namespace Inventory {
namespace details {

namespace {

// These kinds have no part of their own.
ListedRecordKind<OtherElementStruct> OtherRecords(comm_method::ResourceType type, MissingCameraSet& missing) {
    ListedRecordKind<OtherElementStruct> kind;
    kind.expected = type;
    kind.function = "ParseRawOtherElementData";
    kind.missing = &missing;
    return kind;
}

}  // namespace

bool ParseRawOtherElementData(CmsOtherElementList& list, const std::string& raw, comm_method::ResourceType type,
                              std::set<ID>& missing) {
    return CListedElementPages<CmsOtherElementList, OtherElementStruct>(OtherRecords(type, missing)).Parse(list, raw);
}

}  // namespace details

bool CmsOtherElementList::GetCmsOtherElementList(CmsOtherElementList& list, const ElementRequest& request) {
    // One set over all pages, so that each missing camera is asked for once.
    std::set<ID> missing;
    const comm_method::ResourceType type = request.element_type;
    // The short-page line says "alarm output" whatever the kind fetched.
    details::CListedElementPages<CmsOtherElementList, OtherElementStruct> pages(details::OtherRecords(type, missing));
    auto kind = details::UnsignedTotalKind(
        "GetCmsOtherElementList", "CmsOtherElementList::GetCmsOtherElementList", "alarm output", pages);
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
