#include "Download/WebServiceComm/CmsDeployControlGroupList.h"

#include <cstdint>
#include <memory>
#include <set>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kFunction = "GetCmsDeployControlGroupList";
constexpr const char* kGroupArrayPath = "/ResponseStatus/Data/ControlGroupList";

DeployControlGroupStruct ReadGroup(Wirelink::CRapidJsonProto& doc, const std::string& prefix) {
    DeployControlGroupStruct group;
    group.group_id = static_cast<ID>(doc.get_int64(prefix + "ID", -1));
    group.name = doc.get_string(prefix + "Name", "");
    group.group_type = doc.get_int(prefix + "GroupType", -1);
    group.status = doc.get_int(prefix + "Status", -1);
    const std::string cameras = prefix + "CameraElementList/Element";
    const int count = doc.get_count(cameras);
    for (int j = 1; j <= count; ++j) {
        group.camera_element_ids.insert(static_cast<ID>(doc.get_int64(ArrayItemPrefix(cameras, j) + "ElementID", -1)));
    }
    group.method = doc.get_int(prefix + "Method", 0);
    return group;
}

std::string RequestBody(int pageIndex, int version) {
    CRequestBody body("ControlGroupRequest");
    body.Set("PageSize", CmsDeployControlGroupList::kPageSize)
        .Set("PageIndex", pageIndex)
        .Set("SearchCritical/Filter", "CameraList")
        .Set("ClientResourceVersion", version);
    return body.Text();
}

}  // namespace

bool ParseDeployControlGroupRawData(CmsDeployControlGroupList& list, int& total, const std::string& text) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(text);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kWarningAndMore,
                    "ParseDeployControlGroupRawData", "Deploy Control group download failed: %d",
                    list.error_code.GetSubError());
        return false;
    }
    total = doc->get_int("/ResponseStatus/Data/ControlGroupList/Total", -1);
    const int count = doc->get_count(kGroupArrayPath);
    for (int i = 1; i <= count; ++i) {
        list.groups.push_back(ReadGroup(*doc, ArrayItemPrefix(kGroupArrayPath, i) + "ControlGroup/"));
    }
    return true;
}

}  // namespace details

bool CmsDeployControlGroupList::GetCmsDeployControlGroupList(CmsDeployControlGroupList& list, int version) {
    using namespace details;
    std::set<ID> listed;
    for (const DeployControlGroupStruct& group : list.groups) {
        listed.insert(group.group_id);
    }
    for (int page = 1;; ++page) {
        WebServiceRequestStruct request(kFunction, "GET", kControlGroupPath);
        request.body = RequestBody(page, version);
        request.limits = Wren::Base::kStandardLogLimits;
        request.emptyBodyLog = {Wren::Base::LogLevel::Error, Wren::Base::LoggerName::kCommLayer};
        request.acceptedSendSubError = kNothingToSendSubError;
        std::string raw;
        Wren::Base::Error::ErrorCode sendError;
        switch (SendWebServiceRequest(request, raw, sendError)) {
            case SendOutcome::kSendFailed:
                if (sendError.GetSubError() == kNothingToSendSubError) {
                    return true;
                }
                list.error_code = sendError;
                return false;
            case SendOutcome::kEmptyBody:
                return false;
            case SendOutcome::kAnswered:
                break;
        }
        const std::size_t before = list.groups.size();
        int total = 0;
        if (!ParseDeployControlGroupRawData(list, total, raw)) {
            WREN_LOG_AS(Warn, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kCommLayer, kFunction,
                        "failed, [MainError: %d],[SubError: %d]", list.error_code.GetMainError(),
                        list.error_code.GetSubError());
            return false;
        }
        const std::size_t added = list.groups.size() - before;
        if (added < static_cast<std::size_t>(kPageSize) || static_cast<std::int64_t>(list.groups.size()) == total) {
            return true;
        }
        // Without "Total" only a short page ends the paging: a server that
        // repeats its pages must not keep the download thread asking.
        std::size_t fresh = 0;
        for (std::size_t i = before; i < list.groups.size(); ++i) {
            fresh += listed.insert(list.groups[i].group_id).second ? 1 : 0;
        }
        if (fresh == 0 || page >= kMaxPages) {
            DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer,
                                       "the deploy-control group pages do not end");
            WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryError, kFunction,
                        "page %d brought no new group or exceeds the page bound; "
                        "paging stopped",
                        page);
            return false;
        }
    }
}

}  // namespace Inventory
