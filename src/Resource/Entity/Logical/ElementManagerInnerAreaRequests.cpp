// CElementManagerInner: the radars and alarm inputs of an area, fetched from
// the server for a caller that wants them without storing them.

#include "Download/WebServiceComm/CmsAlarmInputElementList.h"
#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/ElementStoreKinds.h"
#include "WrenBase/Log.h"

namespace Inventory {
namespace details {
namespace {

// Sends the kind's list request on this thread and hands back fresh elements
// made from its records; they enter no index and no area, and nobody is told.
// A failure copies the request's error and leaves `out` and `total` as they were.
template <typename Kind, typename List>
bool FetchAreaElements(CElementManagerInner::RefList<Kind>& out, int& total, Wren::Base::Error::ErrorCode& error,
                       const std::shared_ptr<CElementRequest>& request,
                       bool (*fetch)(List&, const ElementRequest&), const char* failureLog) {
    if (!request || !request->GetDataPtr()) {
        return false;
    }
    List list;
    if (!fetch(list, *request->GetDataPtr())) {
        if (failureLog != nullptr) {
            INVENTORY_LOG_INFO("%s", failureLog);
        }
        error = list.error_code;
        return false;
    }
    total = static_cast<int>(list.total_num);
    for (const auto& record : list.element_list) {
        out.push_back(ElementStoreKind<Kind>::New(record));
    }
    return true;
}

}  // namespace
}  // namespace details

bool CElementManagerInner::RequestRadarByAreaId(RefList<CRadarElement>& out, int& total,
                                                Wren::Base::Error::ErrorCode& error,
                                                const std::shared_ptr<CElementRequest>& request) {
    return details::FetchAreaElements<CRadarElement>(out, total, error, request,
                                                     &CmsRadarElementList::GetCmsRadarElementList,
                                                     "RequestRadarByAreaId failed");
}

bool CElementManagerInner::RequestAlarmInputByAreaId(RefList<CAlarmInputElement>& out, int& total,
                                                     Wren::Base::Error::ErrorCode& error,
                                                     const std::shared_ptr<CElementRequest>& request) {
    return details::FetchAreaElements<CAlarmInputElement>(out, total, error, request,
                                                          &CmsAlarmInputElementList::GetCmsAlarmInputElementList,
                                                          nullptr);
}

}  // namespace Inventory
