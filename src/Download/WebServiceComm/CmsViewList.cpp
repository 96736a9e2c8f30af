#include "Download/WebServiceComm/CmsViewList.h"

#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/ViewGroupManager.h"

namespace Inventory {

namespace {

// How the two raw-text requests differ.
struct RawTextRequestStruct {
    const char* function;
    const char* path;
    const char* root;
    const char* successText;
    const char* emptyText;
};

const RawTextRequestStruct kViews{"GetCmsViewList", "/OPCAL/Hornbeam/Platform/V0/Views", "ViewsRequest",
                                  "[CmsViewList::GetCmsViewList] success",
                                  "[CmsViewList::GetCmsViewList] failed, strRawData empty"};
const RawTextRequestStruct kViewGroups{"GetCmsViewGroupList", "/OPCAL/Hornbeam/Platform/V0/ViewGroups",
                                       "ViewGroupsRequest", "success", "failed, strRawData empty"};

// One request for the text of `version`: true with a non-empty answer in
// `text`; an empty answer empties `text`, a failed send keeps it.
bool FetchRawText(const RawTextRequestStruct& kind, int version, unsigned int timeoutMs, std::string& text,
                  Wren::Base::Error::ErrorCode& error) {
    details::WebServiceRequestStruct request(kind.function, "GET", kind.path);
    request.limits = Wren::Base::kStandardLogLimits;
    request.body = details::CRequestBody(kind.root).Set("ClientResourceVersion", version).Text();
    request.timeoutMs = timeoutMs;
    request.emptyBodyText = kind.emptyText;
    std::string answer;
    switch (details::SendWebServiceRequest(request, answer, error)) {
        case details::SendOutcome::kSendFailed:
            return false;
        case details::SendOutcome::kEmptyBody:
            text.clear();
            return false;
        case details::SendOutcome::kAnswered:
            break;
    }
    text = std::move(answer);
    REQUEST_LOG_INFO_AS(kind.function, "%s", kind.successText);
    return true;
}

}  // namespace

bool CmsViewList::GetCmsViewList(CmsViewList& list, int version) {
    return FetchRawText(kViews, version, kTimeoutMs, list.strRawData, list.error_code);
}

bool CmsViewGroupList::GetCmsViewGroupList(CmsViewGroupList& list, int version) {
    if (!FetchRawText(kViewGroups, version, kTimeoutMs, list.strRawData, list.error_code)) {
        return false;
    }
    // A full download (0 or below) is stored by its download object; the
    // changes go to the plug-in that registered for them.
    if (version > 0) {
        CViewGroupManager::Instance().UpdateViewGroupsData(list.strRawData);
    }
    return true;
}

}  // namespace Inventory
