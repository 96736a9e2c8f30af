#include "Download/WebServiceComm/CmsSearchElementSession.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsSearchElementParse.h"
#include "Download/WebServiceComm/CmsSearchElementRequest.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"

namespace Inventory {
namespace details {
namespace {

// Pages of at least this size are gathered from pages of kGatherPageSize.
constexpr std::int32_t kGatherFromPageSize = 301;
constexpr std::int32_t kGatherPageSize = 300;
// Areas are searched in pages of this size until a short page (or the hard
// page limit of WebServicePaging.h).
constexpr std::int32_t kUnpagedPageSize = 1000;

// Sub errors of a failed exchange that the search takes for success.
constexpr int kToleratedSubErrors[] = {217, 1126};

// The queue kind is fetched only for cameras with this ability.
constexpr std::uint32_t kQueueAbility = 10;

enum class PageOutcome {
    kAnswered,   // `raw` holds a page to parse
    kEmpty,      // an answer without body: no hits
    kTolerated,  // a failure the search takes for success (sub error cleared)
    kNothing,    // nothing to ask (an e-map search without name or area)
    kFailed,     // list.error_code holds the failure
};

PageOutcome SendPage(CmsElementPathList& list, const SearchElementParam& param, comm_method::ResourceType type,
                     const char* function, std::string& raw) {
    WebServiceRequestStruct request(function, "POST", "");
    request.limits = Wren::Base::kStandardLogLimits;
    if (!ElementsRequestSend(request, param, type)) {
        return PageOutcome::kNothing;
    }
    request.sendFailedText = "failed";
    request.emptyBodyText = "no hits, strRawData empty";
    switch (SendWebServiceRequest(request, raw, list.error_code)) {
        case SendOutcome::kAnswered:
            return PageOutcome::kAnswered;
        case SendOutcome::kEmptyBody:
            return PageOutcome::kEmpty;
        case SendOutcome::kSendFailed:
            break;
    }
    const int sub = list.error_code.GetSubError();
    if (std::find(std::begin(kToleratedSubErrors), std::end(kToleratedSubErrors), sub) !=
        std::end(kToleratedSubErrors)) {
        list.error_code.SetSubError(0);
        return PageOutcome::kTolerated;
    }
    return PageOutcome::kFailed;
}

bool ParsePage(CmsElementPathList& list, const std::string& raw, ID site, comm_method::ResourceType type,
               const char* function) {
    if (ParseElementRawData(list, raw, site, type)) {
        return true;
    }
    REQUEST_LOG_ERROR_AS(function, "failed, [MainError: %d],[SubError: %d]", list.error_code.GetMainError(),
                         list.error_code.GetSubError());
    return false;
}

CmsElementPathList::HitList& HitsOf(CmsElementPathList& list, comm_method::ResourceType type) {
    return list.map_element_path[type].second;
}

// Adds the ids of hits[begin..] to `held`; returns how many were new.
std::size_t CountFresh(const CmsElementPathList::HitList& hits, std::size_t begin, std::unordered_set<ID>& held) {
    std::size_t fresh = 0;
    for (std::size_t i = begin; i < hits.size(); ++i) {
        fresh += held.insert(hits[i].iElementID).second ? 1 : 0;
    }
    return fresh;
}

bool Runaway(CmsElementPathList& list, const char* function, comm_method::ResourceType type) {
    REQUEST_LOG_ERROR_AS(function, "failed, the pages of type %d do not end; paging stopped", static_cast<int>(type));
    DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer,
                               "the search pages do not add up to their total");
    return false;
}

// Keeps the hits of the caller's page; a page that starts beyond the hits
// is empty (the total stays).
void CutToWindow(CmsElementPathList::HitList& hits, std::int64_t pageIndex, std::int64_t pageSize) {
    const std::int64_t begin = (pageIndex - 1) * pageSize;
    const std::int64_t end = pageIndex * pageSize;
    const auto n = static_cast<std::int64_t>(hits.size());
    if (begin >= n) {
        hits.clear();
        return;
    }
    hits.erase(hits.begin() + std::min(end, n), hits.end());
    hits.erase(hits.begin(), hits.begin() + begin);
}

bool HasAbility(const ElementPathStruct& hit, std::uint32_t ability) {
    return std::find(hit.vc_ability.begin(), hit.vc_ability.end(), ability) != hit.vc_ability.end();
}

void FetchRules(ResourceTypeInCamera kind, const ElementPathStruct& camera, const SearchElementParam& param) {
    CInnerCameraManager& cache = CInnerCameraManager::Instance();
    RuleInCameraList rules;
    switch (kind) {
        case RESOURCE_IN_CAMERA_VCA_RULE:
            if (!cache.GetVCARules(camera.iElementID, rules, param.except_event_type,
                                   CInnerCameraManager::kDefaultSubType) ||
                rules.empty()) {
                cache.SynDownloadVCARuleEIT(camera.site_id, camera.iElementID, param.except_event_type);
            }
            break;
        case RESOURCE_IN_CAMERA_THERMAL_IMAGERY:
            if (!cache.GetThermalImagerys(camera.iElementID, rules) || rules.empty()) {
                cache.SynDownloadThermalImageryEIT(camera.site_id, camera.iElementID);
            }
            break;
        case RESOURCE_IN_CAMERA_QUEUE:
            if (HasAbility(camera, kQueueAbility) && (!cache.GetQueues(camera.iElementID, rules) || rules.empty())) {
                cache.SynDownloadQueueEIT(camera.site_id, camera.iElementID);
            }
            break;
    }
}

}  // namespace

bool GetSingelElementPathList(CmsElementPathList& list, const SearchElementParam& param,
                              comm_method::ResourceType type) {
    static constexpr const char* kFunction = "GetSingelElementPathList";
    if (type == comm_method::RESOURCE_AREA) {
        return GetNoPageSingelElementPathList(list, param, type);
    }
    SearchElementParam copy = param;
    if (copy.workstation_id != INVALID_ID && copy.workstation_id != kHostWorkstationID &&
        !CIndustryConnectManager::Instance().CheckSupportRemoteRes(type)) {
        return true;  // remote sites do not serve this type
    }

    const bool gather = param.page_size >= kGatherFromPageSize && param.page_index >= 1;
    if (!gather) {
        std::string raw;
        switch (SendPage(list, copy, type, kFunction, raw)) {
            case PageOutcome::kFailed:
                return false;
            case PageOutcome::kAnswered:
                return ParsePage(list, raw, copy.workstation_id, type, kFunction);
            case PageOutcome::kEmpty:
            case PageOutcome::kTolerated:
            case PageOutcome::kNothing:
                return true;
        }
        return true;
    }

    // Gather pages of 300 until the caller's window is held, then cut it.
    const std::int64_t windowEnd = static_cast<std::int64_t>(param.page_index) * param.page_size;
    CTotalNumPager pager(kGatherPageSize);
    copy.page_size = kGatherPageSize;
    std::unordered_set<ID> held;
    CountFresh(HitsOf(list, type), 0, held);
    for (;;) {
        copy.page_index = pager.PageIndex();
        const std::size_t before = HitsOf(list, type).size();
        std::string raw;
        const PageOutcome outcome = SendPage(list, copy, type, kFunction, raw);
        if (outcome == PageOutcome::kFailed) {
            return false;
        }
        if (outcome == PageOutcome::kEmpty && copy.page_index > 1) {
            // The page the last one asked for never came.
            MarkPartialList(list.error_code);
        }
        if (outcome != PageOutcome::kAnswered) {
            break;
        }
        if (!ParsePage(list, raw, copy.workstation_id, type, kFunction)) {
            return false;
        }
        const CmsElementPathList::HitList& hits = HitsOf(list, type);
        const std::size_t added = hits.size() - before;
        const std::size_t fresh = CountFresh(hits, before, held);
        const CTotalNumPager::Step step = pager.AfterPage(list.map_element_path[type].first, held.size(), added, fresh);
        if (step == CTotalNumPager::Step::kRunaway) {
            return Runaway(list, kFunction, type);
        }
        if (step == CTotalNumPager::Step::kShortPage) {
            MarkPartialList(list.error_code);  // fewer than announced, and no more to come
        }
        if (step != CTotalNumPager::Step::kNextPage || static_cast<std::int64_t>(hits.size()) > windowEnd) {
            break;
        }
    }
    CutToWindow(HitsOf(list, type), param.page_index, param.page_size);
    return true;
}

bool GetNoPageSingelElementPathList(CmsElementPathList& list, const SearchElementParam& param,
                                    comm_method::ResourceType type) {
    static constexpr const char* kFunction = "GetNoPageSingelElementPathList";
    SearchElementParam copy = param;
    copy.page_size = kUnpagedPageSize;
    std::unordered_set<ID> held;
    CountFresh(HitsOf(list, type), 0, held);
    CTotalNumPager pager(kUnpagedPageSize);
    for (;;) {
        copy.page_index = pager.PageIndex();
        const std::size_t before = HitsOf(list, type).size();
        std::string raw;
        switch (SendPage(list, copy, type, kFunction, raw)) {
            case PageOutcome::kFailed:
                return false;
            case PageOutcome::kAnswered:
                break;
            case PageOutcome::kEmpty:
            case PageOutcome::kTolerated:
            case PageOutcome::kNothing:
                return true;
        }
        if (!ParsePage(list, raw, copy.workstation_id, type, kFunction)) {
            return false;
        }
        const CmsElementPathList::HitList& hits = HitsOf(list, type);
        // A full page: more may follow, unless the server repeats itself or
        // pages past the hard page limit.
        switch (pager.AfterPageWithoutTotal(hits.size() - before, CountFresh(hits, before, held))) {
            case CTotalNumPager::Step::kNextPage:
                break;
            case CTotalNumPager::Step::kRunaway:
                return Runaway(list, kFunction, type);
            case CTotalNumPager::Step::kComplete:
            case CTotalNumPager::Step::kShortPage:
                return true;
        }
    }
}

void ProcessResourceTypeInCamera(const CmsElementPathList& list, const SearchElementParam& param) {
    if (param.inner_camera_type.empty()) {
        return;
    }
    const auto cameras = list.map_element_path.find(comm_method::RESOURCE_CAMERA);
    if (cameras == list.map_element_path.end() || cameras->second.second.empty()) {
        return;
    }
    for (ResourceTypeInCamera kind : param.inner_camera_type) {
        for (const ElementPathStruct& camera : cameras->second.second) {
            FetchRules(kind, camera, param);
        }
    }
}

}  // namespace details

bool CmsElementPathList::GetCmsElementPathList(CmsElementPathList& list, const SearchElementParam& param) {
    list.iPageIndex = param.page_index;
    list.iPageSize = param.page_size;
    if (param.name.empty() && !param.area_ids.empty() && param.vc_type.size() >= 2) {
        return GetCmsElementPathByArea(list, param);
    }
    for (comm_method::ResourceType type : param.vc_type) {
        if (!details::GetSingelElementPathList(list, param, type)) {
            return false;
        }
        if (type == comm_method::RESOURCE_CAMERA && !param.inner_camera_type.empty()) {
            details::ProcessResourceTypeInCamera(list, param);
        }
    }
    return true;
}

bool CmsElementPathList::GetCmsElementPathByArea(CmsElementPathList& list, const SearchElementParam& param) {
    static constexpr const char* kFunction = "GetCmsElementPathByArea";
    SearchElementParam copy = param;
    copy.vc_type.clear();
    bool withEmaps = false;
    bool withThirdParty = false;
    for (comm_method::ResourceType type : param.vc_type) {
        if (type == comm_method::RESOURCE_EMAP_CHANGE) {
            withEmaps = true;
        } else if (type == comm_method::RESOURCE_THIRD_PARTY_ELEMENT) {
            withThirdParty = true;
        } else {
            copy.vc_type.push_back(type);
        }
    }

    // An element request without types would ask for every type.
    if (!copy.vc_type.empty()) {
        std::string raw;
        switch (details::SendPage(list, copy, comm_method::RESOURCE_NONE, kFunction, raw)) {
            case details::PageOutcome::kFailed:
                return false;
            case details::PageOutcome::kTolerated:
                return true;  // nothing more is fetched
            case details::PageOutcome::kAnswered:
                if (!details::ParsePage(list, raw, copy.workstation_id, comm_method::RESOURCE_NONE, kFunction)) {
                    return false;
                }
                break;
            case details::PageOutcome::kEmpty:
            case details::PageOutcome::kNothing:
                break;
        }
        details::ProcessResourceTypeInCamera(list, copy);
    }

    bool result = true;
    if (withThirdParty) {
        result = details::GetSingelElementPathList(list, param, comm_method::RESOURCE_THIRD_PARTY_ELEMENT) && result;
    }
    if (withEmaps) {
        result = details::GetSingelElementPathList(list, param, comm_method::RESOURCE_EMAP_CHANGE) && result;
    }
    return result;
}

}  // namespace Inventory
