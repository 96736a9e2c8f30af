#include "Download/ElementFactories.h"

#include <functional>
#include <set>

#include "Download/WebServiceComm/ElementListFamily.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace Inventory {
namespace details {
namespace {

template <typename T>
using Ref = Wren::Base::CScopedRefptr<T>;

// What one kind does with the store, beside the shared record loop.
template <typename Record>
struct FactoryKindStruct {
    ElementApplyKind<Record> apply;  // log names, find, create, modify
    std::function<void(const std::vector<ID>&, AreaCountChanges&)> batch_delete;
    comm_method::ResourceType source_type = comm_method::RESOURCE_NONE;
};

// A kind's row: its log names, its source type and its four store
// operations. `Record` is the list's record, which may extend the record the
// store takes (`Stored`).
template <typename Record, typename Element, typename Stored>
FactoryKindStruct<Record> StoreKind(const char* function, const char* noun, comm_method::ResourceType sourceType,
                                    Ref<Element> (CElementManagerInner::*find)(ID) const,
                                    Ref<Element> (CElementManagerInner::*create)(const Stored&, bool),
                                    bool (CElementManagerInner::*modify)(const Stored&),
                                    bool (CElementManagerInner::*batchDelete)(const std::vector<ID>&,
                                                                              AreaCountChanges&)) {
    FactoryKindStruct<Record> kind;
    kind.apply.function = function;
    kind.apply.noun = noun;
    kind.apply.find = [find](ID id) -> Ref<CElement> { return (CElementManagerInner::Instance().*find)(id); };
    kind.apply.create = [create](const Record& record, bool announce) {
        (CElementManagerInner::Instance().*create)(record, announce);
    };
    kind.apply.modify = [modify](const Record& record) { (CElementManagerInner::Instance().*modify)(record); };
    kind.batch_delete = [batchDelete](const std::vector<ID>& ids, AreaCountChanges& changes) {
        (CElementManagerInner::Instance().*batchDelete)(ids, changes);
    };
    kind.source_type = sourceType;
    return kind;
}

// In this order: every record (lookup, log, create, modify or collect), the
// one batch deletion, the related cameras, the area-update message and its
// sending.
template <typename List, typename Record>
bool ApplyElementList(const List* list, const FactoryKindStruct<Record>& kind, bool announce, std::string& areaMessage,
                      bool sendAreaMessage, const std::vector<CameraStruct>* relatedCameras) {
    if (list == nullptr) {
        return true;
    }
    std::set<ID> areas;
    const std::vector<ID> deleted = ApplyElementRecords(list->element_list, kind.apply, announce, &areas);
    if (!deleted.empty()) {
        AreaCountChanges changes;  // the store keeps the area counts itself
        kind.batch_delete(deleted, changes);
    }
    if (relatedCameras != nullptr) {
        CreateRelatedCameras(*relatedCameras);
    }
    TellChangedAreas(kind.source_type, areas, areaMessage, sendAreaMessage);
    return true;
}

}  // namespace
}  // namespace details

bool CCameraElementFactory::CreateCameraElementsFromRawData(const CmsCameraElementList* list, bool announce,
                                                            std::string& areaMessage, bool sendAreaMessage) {
    static const auto kind = details::StoreKind<CameraStruct>(
        "CreateCameraElementsFromRawData", "CameraElement", comm_method::RESOURCE_CAMERA,
        &CElementManagerInner::FindCameraElementByID, &CElementManagerInner::CreateCameraElement,
        &CElementManagerInner::ModifyCameraElement, &CElementManagerInner::BatchDeleteCameraElements);
    return details::ApplyElementList(list, kind, announce, areaMessage, sendAreaMessage, nullptr);
}

bool CDoorElementFactory::CreateDoorElementsFromRawData(const CmsDoorElementList* list, bool announce,
                                                        std::string& areaMessage, bool sendAreaMessage) {
    static const auto kind = details::StoreKind<DoorStruct>(
        "CreateDoorElementsFromRawData", "DoorElement", comm_method::RESOURCE_DOOR,
        &CElementManagerInner::FindDoorElementByID, &CElementManagerInner::CreateDoorElement,
        &CElementManagerInner::ModifyDoorElement, &CElementManagerInner::BatchDeleteDoorElements);
    return details::ApplyElementList(list, kind, announce, areaMessage, sendAreaMessage,
                                     list ? &list->camera_list : nullptr);
}

bool CRadarElementFactory::CreateRadarElementsFromRawData(const CmsRadarElementList* list, bool announce,
                                                          std::string& areaMessage, bool sendAreaMessage) {
    static const auto kind = details::StoreKind<CmsRadar>(
        "CreateRadarElementsFromRawData", "RadarElement", comm_method::RESOURCE_RADAR,
        &CElementManagerInner::FindRadarElementByID, &CElementManagerInner::CreateRadarElement,
        &CElementManagerInner::ModifyRadarElement, &CElementManagerInner::BatchDeleteRadarElements);
    return details::ApplyElementList(list, kind, announce, areaMessage, sendAreaMessage,
                                     list ? &list->camera_list : nullptr);
}

bool CThirdPartyElementFactory::CreateThirdPartyElementFromRawData(const CmsThirdPartyElementList* list, bool announce,
                                                                   std::string& areaMessage, bool sendAreaMessage) {
    static const auto kind = details::StoreKind<CmsThirdPartyElement>(
        "CreateThirdPartyElementFromRawData", "ThirdPartyElement", comm_method::RESOURCE_THIRD_PARTY_ELEMENT,
        &CElementManagerInner::FindThirdPartyElementByID, &CElementManagerInner::CreateThirdPartyElement,
        &CElementManagerInner::ModifyThirdPartyElement, &CElementManagerInner::BatchDeleteThirdPartyElements);
    return details::ApplyElementList(list, kind, announce, areaMessage, sendAreaMessage, nullptr);
}

namespace details {

void CreateRelatedCameras(const std::vector<CameraStruct>& cameras) {
    if (cameras.empty()) {
        return;
    }
    CmsCameraElementList related;
    related.element_list = cameras;
    std::string message;  // the cameras' own; the caller's text stays as it is
    CCameraElementFactory::CreateCameraElementsFromRawData(&related, false, message, true);
}

}  // namespace details
}  // namespace Inventory
