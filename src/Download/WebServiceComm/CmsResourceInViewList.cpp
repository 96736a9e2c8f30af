#include "Download/WebServiceComm/CmsResourceInViewList.h"

#include <set>
#include <string>

#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/ViewGroupManager.h"

namespace Inventory {
namespace details {
namespace {

// Extra request type 1: the listed ids are the elements asked for.
constexpr ExtraRequestType kRequestByIds = static_cast<ExtraRequestType>(1);

// One element kind the changed views can name: its request and the member
// list that request fills.
struct ViewResourceKindStruct {
    comm_method::ResourceType type;
    bool (*fetch)(CmsResourceInViewList& list, const ElementRequest& request);
    const Wren::Base::Error::ErrorCode& (*error)(const CmsResourceInViewList& list);
};

template <typename List, List CmsResourceInViewList::*member, bool (*request)(List&, const ElementRequest&)>
bool Fetch(CmsResourceInViewList& list, const ElementRequest& elementRequest) {
    return request(list.*member, elementRequest);
}

template <typename List, List CmsResourceInViewList::*member>
const Wren::Base::Error::ErrorCode& ErrorOf(const CmsResourceInViewList& list) {
    return (list.*member).error_code;
}

template <typename List, List CmsResourceInViewList::*member, bool (*request)(List&, const ElementRequest&)>
constexpr ViewResourceKindStruct Kind(comm_method::ResourceType type) {
    return {type, &Fetch<List, member, request>, &ErrorOf<List, member>};
}

const ViewResourceKindStruct kViewResourceKinds[] = {
    Kind<CmsCameraElementList, &CmsResourceInViewList::camera_list, &CmsCameraElementList::GetCmsCameraElementList>(
        comm_method::RESOURCE_CAMERA),
    Kind<CmsDoorElementList, &CmsResourceInViewList::door_list, &CmsDoorElementList::GetCmsDoorElementList>(
        comm_method::RESOURCE_DOOR),
    Kind<CmsElevatorElementList, &CmsResourceInViewList::elevator_list,
         &CmsElevatorElementList::GetCmsElevatorElementList>(comm_method::RESOURCE_ELEVATOR),
    Kind<CmsRadarElementList, &CmsResourceInViewList::radar_list, &CmsRadarElementList::GetCmsRadarElementList>(
        comm_method::RESOURCE_RADAR),
};

const ViewResourceKindStruct* FindKind(comm_method::ResourceType type) {
    for (const ViewResourceKindStruct& kind : kViewResourceKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace details

bool CmsResourceInViewList::GetCmsResourceInViewList(CmsResourceInViewList& list) {
    // The report is handed over whole under the view-group manager's own
    // lock, so each call fetches its own part and no lock is held while the
    // requests wait for the server.
    ChangedViewsMap report;
    CViewGroupManager::Instance().GetResourceChangedViews(report);

    bool allSucceeded = true;
    std::string failedTypes;
    ChangedViewsMap failed;  // handed back to the report, to be asked again
    for (const auto& [type, ids] : report) {  // ascending type
        const details::ViewResourceKindStruct* kind = details::FindKind(type);
        if (kind == nullptr) {
            continue;
        }
        ElementRequest request;
        request.extra_ids = std::set<ID>(ids.begin(), ids.end());
        request.extra_request_type = details::kRequestByIds;
        const bool succeeded = kind->fetch(list, request);
        list.error_code = kind->error(list);
        if (!succeeded) {
            allSucceeded = false;
            failedTypes += (failedTypes.empty() ? "" : ",") + std::to_string(static_cast<int>(type));
            failed[type] = ids;
        }
    }
    if (!failed.empty()) {
        CViewGroupManager::Instance().AddResourceChangedViews(failed);
    }
    // The error code stays the last request's, on which the apply step
    // rests; a failure before it is not hidden from who reads the details.
    if (!failedTypes.empty()) {
        list.error_code.SetDetail(kFailedTypesDetail, failedTypes);
    }
    return allSucceeded;
}

}  // namespace Inventory
