#include "Download/WebServiceComm/CmsEmapList.h"

#include <map>
#include <memory>
#include <set>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Keystone/KeystoneAuthManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kFunction = "GetCmsEmapList";
constexpr const char* kEmapArrayPath = "/ResponseStatus/Data/EmapList/Emap";
constexpr const char* kHotSpotArrayPath = "/ResponseStatus/Data/HotSpotList/HotSpot";

ID ReadId(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    return static_cast<ID>(doc.get_int64(path, -1));
}

// The body of the e-map pages; PageIndex is set per page.
CRequestBody EmapBody(const EmapRequestParam& param, int clientVersion, std::string& root) {
    if (param.workstation_id != kHostWorkstationID) {
        root = "AreaLinkEmapRequest";
        CRequestBody body(root);
        body.Set("SearchCriteria/SiteID", param.workstation_id)
            .Set("SearchCriteria/AreaID", static_cast<std::int32_t>(param.area_id));
        return body;
    }
    root = "EmapRequest";
    CRequestBody body(root);
    body.Set("ClientResourceVersion", clientVersion).Set("SearchCriteria/Keyword", param.keyword);
    if (param.area_id != INVALID_ID) {
        body.Set("SearchCriteria/AreaID", param.area_id).Set("SearchCriteria/IncludeSubArea", param.is_include_sub_area);
    }
    return body;
}

// A whole remote site's e-maps are shown for the areas of their camera hot
// spots, not for the areas the e-map list names.
void AreasFromHotSpots(CmsEmapList& list, ID site) {
    std::vector<ID> ids;
    for (const Emap& emap : list.emap_list) {
        ids.push_back(emap.id);
    }
    CRequestBody body("HotSpotRequest");
    body.Set("SearchCriteria/SiteID", site)
        .Set("SearchCriteria/EmapIDs", Wren::Base::StringUtil::Array2String(ids, ','))
        .Set("SearchCriteria/ResourceType", "1001");
    WebServiceRequestStruct request(kFunction, "GET", CmsEmapList::kHotSpotsPath);
    request.body = body.Text();
    request.timeoutMs = CmsEmapList::kTimeoutMs;
    std::string raw;
    if (SendWebServiceRequest(request, raw, list.error_code) != SendOutcome::kAnswered) {
        // Without the hot spots the areas are unknown: keep those the list
        // gave rather than leave every e-map without areas.
        return;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    Wren::Base::Error::ErrorCode envelope;
    ParseError(envelope, doc);
    if (!IsServerSuccess(envelope)) {
        list.error_code = envelope;
        DOWNLOAD_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", envelope.GetMainError(),
                              envelope.GetSubError());
        return;
    }
    std::map<ID, std::set<ID>> areas;
    const int n = doc->get_count(kHotSpotArrayPath);
    for (int i = 1; i <= n; ++i) {
        const std::string h = ArrayItemPrefix(kHotSpotArrayPath, i);
        areas[ReadId(*doc, h + "EmapID")].insert(ReadId(*doc, h + "AreaID"));
    }
    for (Emap& emap : list.emap_list) {
        const auto found = areas.find(emap.id);
        emap.area_ids = found == areas.end() ? std::vector<ID>() : std::vector<ID>(found->second.begin(), found->second.end());
    }
}

// Notes the ids of the e-maps from `begin` on; returns how many were new.
std::size_t CountNew(const std::vector<Emap>& emaps, std::size_t begin, std::set<ID>& seen) {
    std::size_t fresh = 0;
    for (std::size_t i = begin; i < emaps.size(); ++i) {
        fresh += seen.insert(emaps[i].id).second ? 1 : 0;
    }
    return fresh;
}

}  // namespace

bool ParseEmapData(std::vector<Emap>& emaps, int& count, const std::string& raw, unsigned int site) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    count = doc->get_count(kEmapArrayPath);
    for (int i = 1; i <= count; ++i) {
        const std::string e = ArrayItemPrefix(kEmapArrayPath, i);
        Emap emap;
        emap.workstation_id = site;
        emap.id = ReadId(*doc, e + "ID");
        emap.name = doc->get_string(e + "Name", "");
        emap.file_path = doc->get_string(e + "FilePath", "");
        emap.method = doc->get_int(e + "Method", 0);
        Wren::Base::StringUtil::String2Array(doc->get_string(e + "AreaIDs", ""), ',', emap.area_ids);
        emaps.push_back(std::move(emap));
    }
    return true;
}

}  // namespace details

bool CmsEmapList::GetCmsEmapList(CmsEmapList& list, const EmapRequestParam& param, int clientVersion) {
    using namespace details;
    static_assert(kEmapPermissionItem == Keystone::AuthData::ControlPermission::kEmapControl, "one item guards e-maps");
    if (!Keystone::CKeystoneAuthManager::Instance().EnableControlPermissionItem(
            Keystone::AuthData::ControlPermission::kEmapControl)) {
        DOWNLOAD_LOG_ERROR_AS(kFunction, "No control permission 10");
        return true;
    }
    std::string root;
    CRequestBody body = EmapBody(param, clientVersion, root);
    body.Set("PageSize", kPageSize);
    const bool remote = param.workstation_id != kHostWorkstationID;

    bool parsed = false;
    std::set<ID> seen;
    CountNew(list.emap_list, 0, seen);
    CTotalNumPager pager(kPageSize);
    for (;;) {
        const int page = pager.PageIndex();
        body.Set("PageIndex", page);
        WebServiceRequestStruct request(kFunction, "POST", remote ? kAreaLinkEmapsPath : kEmapsPath);
        request.body = body.Text();
        request.timeoutMs = kTimeoutMs;
        request.module = kEmapModule;
        request.sendFailedText = "[CmsEmapList::RequestRemoteEmap] failed";
        std::string raw;
        const SendOutcome outcome = SendWebServiceRequest(request, raw, list.error_code);
        if (outcome == SendOutcome::kEmptyBody) {
            return true;
        }
        if (outcome == SendOutcome::kSendFailed) {
            break;
        }
        // A refusal reads as a failed page, not as a last page without e-maps.
        Wren::Base::Error::ErrorCode envelope;
        ParseError(envelope, ParseAnswer(raw));
        if (!IsServerSuccess(envelope)) {
            list.error_code = envelope;
            DOWNLOAD_LOG_ERROR_AS(kFunction, "[CmsEmapList::RequestRemoteEmap] failed, [MainError: %d],[SubError: %d]",
                                  envelope.GetMainError(), envelope.GetSubError());
            break;
        }
        const std::size_t before = list.emap_list.size();
        int count = 0;
        ParseEmapData(list.emap_list, count, raw, param.workstation_id);
        parsed = true;
        const std::size_t listed = count > 0 ? static_cast<std::size_t>(count) : 0;
        const CTotalNumPager::Step step = pager.AfterPageWithoutTotal(listed, CountNew(list.emap_list, before, seen));
        if (step == CTotalNumPager::Step::kRunaway) {
            // A full page of e-maps already received (the server ignores the
            // page index), or full pages past the hard page limit: asking on
            // would never end.
            DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer,
                                       "the e-map pages do not end");
            DOWNLOAD_LOG_ERROR_AS(kFunction, "page %d brought no new e-map or is the last allowed; paging stopped",
                                  page);
            parsed = false;  // not a later page that failed: the list has no end
            break;
        }
        if (step != CTotalNumPager::Step::kNextPage) {
            break;
        }
    }
    if (remote && param.area_id == INVALID_ID) {
        AreasFromHotSpots(list, param.workstation_id);
    }
    return parsed;
}

}  // namespace Inventory
