/*
 * Runs element and area searches on the caller's thread or on one worker, and turns raw server
 * lists into the results callers receive. An asynchronous search empties the stored hits, starts
 * the worker with a copy of the parameter, files the new raw list and then queues a notice; the
 * fetch methods convert the stored list on demand. Synchronous searches keep their list local and
 * touch neither the worker nor the stored lists. result_mutex is not held while waiting for the
 * worker or the server, so a slow request does not block a fetch.
 */
#include "Resource/Entity/Logical/SearchElementByParam.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

#include "Download/DownloadResult.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Util/WorkerThread.h"
#include "WrenBase/Log.h"

namespace Inventory {

struct SearchElementByParamData {
    CWorkerThread worker{"CSearchElementByParam"};
    // Raw results of the last asynchronous searches. A worker works on its
    // own copy and files it here when its request has returned, so callers
    // on other threads may start, and fetch, at any time.
    std::mutex result_mutex;
    CmsElementPathList element_path_list;  // guarded by result_mutex
    CmsAreaList area_list;                 // guarded by result_mutex
};

namespace detailCustom {

// std::tolower is undefined for negative values other than EOF, and a plain char may be negative,
// hence the unsigned byte. Bytes from 0x80 up are returned untouched, so UTF-8 sequences survive
// whatever the locale.
char toLower(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? static_cast<char>(std::tolower(byte)) : c;
}

bool caseInsensitiveCompare(char a, char b) { return toLower(a) == toLower(b); }

std::string::size_type CaseInsensitiveFind(const std::string& text, const std::string& pattern) {
    const auto it = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), caseInsensitiveCompare);
    // A non-empty pattern that matches starts before the end, so reaching the end means no match.
    // An empty pattern in an empty text also gives end(), which equals begin(), and must still
    // yield 0. Example: "gate" in "North Gate" is found at 6.
    if (it == text.end() && !pattern.empty()) {
        return std::string::npos;
    }
    return static_cast<std::string::size_type>(it - text.begin());
}

}  // namespace detailCustom

namespace details {
namespace {

// Rounds up: 45 hits at 20 a page give 2 full pages plus 1, so 3, while 40 give exactly 2. A page
// size of 0 would otherwise divide by zero. Testing the remainder avoids the overflow that adding
// pageSize - 1 to a large total could cause.
std::int32_t PagesFor(std::int32_t total, std::int32_t pageSize) {
    if (pageSize <= 0 || total <= 0) {
        return 0;
    }
    return total / pageSize + (total % pageSize != 0 ? 1 : 0);
}

TopAreaPairList TopAreaPairs(const std::vector<TopAreaStruct>& tops) {
    TopAreaPairList pairs;
    pairs.reserve(tops.size());
    for (const TopAreaStruct& top : tops) {
        pairs.emplace_back(top.id, top.parent_id);
    }
    return pairs;
}

// Whether the area tree already holds what the search needs: the site's
// areas below the area asked, and every element type of the filter.
bool LocalResourcesDownloaded(const GetAreaParam& param, const FilterAreaParam& filter) {
    auto request = std::make_shared<CDownloadLogicalResource>();
    request->SetVal_site_id(static_cast<std::int32_t>(param.workstation_id));
    request->SetVal_area_id(param.idArea);
    // The whole subtree is asked for even if the search itself wants one level.
    request->SetVal_is_depth_traversal(true);
    CWorkStationManager& stations = CWorkStationManager::Instance();
    if (!stations.HostLogicalResourceIsDownload(comm_method::RESOURCE_AREA, request)) {
        return false;
    }
    // With no element types in the filter this is true, so the areas alone decide.
    return std::all_of(filter.vc_types.begin(), filter.vc_types.end(), [&](comm_method::ResourceType type) {
        return stations.HostLogicalResourceIsDownload(type, request);
    });
}

}  // namespace

// `out` is pointed at a new object, so a result fetched earlier and still held elsewhere does not
// change.
void ElementPathListToResult(std::shared_ptr<CSearchElementResult>& out, const CmsElementPathList& list) {
    SearchElementResult result;
    result.error_code = ReportedListError(list.error_code);  // a cut-short list says so
    result.iPageIndex = list.iPageIndex;
    result.iPageSize = list.iPageSize;
    result.iTotalNum = list.iTotalNum;
    result.vsTopArea = TopAreaPairs(list.vsTopArea);
    for (const auto& entry : list.map_element_path) {
        auto& target = result.map_element_path[entry.first];
        target.first = entry.second.first;
        AppendWrappedCopies(entry.second.second, target.second);
    }
    out = std::make_shared<CSearchElementResult>(std::move(result));
}

void AreaListToResult(std::shared_ptr<CSearchAreaResult>& out, const CmsAreaList& list) {
    SearchAreaResult result;
    result.error_code = list.error_code;
    result.vsArea.reserve(list.area_list.size());
    for (const CmsArea& area : list.area_list) {
        // Stand-alone: in no index, without children.
        result.vsArea.emplace_back(new CArea(static_cast<const AreaStruct&>(area)));
    }
    result.vsTopArea = TopAreaPairs(list.top_area_list);
    out = std::make_shared<CSearchAreaResult>(std::move(result));
}

}  // namespace details

CSearchElementByParam::CSearchElementByParam() : m_data(std::make_shared<SearchElementByParamData>()) {}

// The worker's task holds a bare `this`, so the object must outlive it.
CSearchElementByParam::~CSearchElementByParam() {
    // The worker may still be queueing its notice: let it end, then make sure
    // no queued notice reaches this object.
    m_data->worker.Join();
    RevokeNotices();
}

// A worker that cannot be started is reported by the return value alone; unlike the area search,
// no notice is queued for it.
bool CSearchElementByParam::SearchElementByParam(const std::shared_ptr<CSearchElementParam>& param) {
    if (!param) {
        return false;
    }
    m_data->worker.Join();  // a running search is waited for, never cancelled
    {
        // Taken only after the join: the running worker needs this mutex to file its result, so
        // joining with it held would deadlock. A fetch made before the new search ends then finds
        // no hits instead of the previous ones.
        std::lock_guard<std::mutex> lock(m_data->result_mutex);
        m_data->element_path_list.map_element_path.clear();
        m_data->element_path_list.iTotalNum = 0;
    }
    // The worker gets its own copy, so the caller may change or release the parameter as soon as
    // this returns.
    SearchElementParam copy = *param->GetDataPtr();
    // The worker's start joins any worker another caller started meanwhile.
    return m_data->worker.Start([this, copy = std::move(copy)]() { DownloadEIT(copy); });
}

void CSearchElementByParam::GetElementPathList(std::shared_ptr<CSearchElementResult>& out) {
    // Held through the conversion, so a worker filing its list cannot replace it halfway.
    std::lock_guard<std::mutex> lock(m_data->result_mutex);
    details::ElementPathListToResult(out, m_data->element_path_list);
}

// Sends no notice and can run beside an asynchronous search. After a failed request `out` is still
// filled, so that the caller can read the error code.
bool CSearchElementByParam::SynSearchElementByParam(const std::shared_ptr<CSearchElementParam>& param,
                                                    std::shared_ptr<CSearchElementResult>& out) {
    if (!param) {
        return false;
    }
    CmsElementPathList list;
    const bool ok = CmsElementPathList::GetCmsElementPathList(list, *param->GetDataPtr());
    details::ElementPathListToResult(out, list);
    return ok;
}

void CSearchElementByParam::DownloadEIT(SearchElementParam param) {
    CmsElementPathList list;
    {
        std::lock_guard<std::mutex> lock(m_data->result_mutex);
        list = m_data->element_path_list;
    }
    // A search started by another caller may have filed its hits since this
    // one emptied the list: start from no hits again.
    list.map_element_path.clear();
    list.iTotalNum = 0;
    const bool found = CmsElementPathList::GetCmsElementPathList(list, param);
    {
        std::lock_guard<std::mutex> lock(m_data->result_mutex);
        // Filed before the notice is queued, since observers fetch the result when they are told.
        // A failed search is filed too, and its error code reaches the caller through the fetch.
        m_data->element_path_list = list;
    }
    if (found) {
        SearchElementByParamObserverParam notice(CSearchElementByParamObserverParam::SEARCH_ELEMENT_SUCCEEDED,
                                                 Wren::Base::Error::ErrorCode());
        notice.total_num = list.iTotalNum;
        notice.total_page = details::PagesFor(list.iTotalNum, list.iPageSize);
        QueueNotice(notice);
    } else {
        QueueNotice({CSearchElementByParamObserverParam::SEARCH_ELEMENT_FAILED, list.error_code});
    }
}

// `out` is left alone whenever this returns false, so the callers can go on to a server search
// with it.
bool CSearchElementByParam::GetLocalAreasList(const GetAreaParam& param, std::shared_ptr<CSearchAreaResult>& out) {
    if (!param.user_local_resource) {
        return false;
    }
    const FilterAreaParam filter = param.filter_param ? *param.filter_param->GetDataPtr() : FilterAreaParam();
    // Must come before the tree is read: a partly downloaded tree would pass for a complete answer
    // with areas missing.
    if (!details::LocalResourcesDownloaded(param, filter)) {
        return false;
    }

    CWorkStationManager& stations = CWorkStationManager::Instance();
    std::vector<CArea::Ref> candidates;
    stations.GetAreasByParent(candidates, param.workstation_id, static_cast<ID>(param.idArea),
                              param.is_depth_traversal);
    std::vector<CArea::Ref> taken;
    if (filter.vc_types.empty()) {
        // Without element types every area under the parent is taken; the
        // name is not looked at.
        taken = std::move(candidates);
    } else {
        for (CArea::Ref& area : candidates) {
            // Both tests must pass: the name contains the text asked for, and FilterEmptyArea does
            // not reject the area. An empty name matches every area, which leaves the decision to
            // the filter.
            if (detailCustom::CaseInsensitiveFind(area->GetName(), param.name) != std::string::npos &&
                !area->FilterEmptyArea(param.filter_param)) {
                taken.push_back(std::move(area));
            }
        }
    }

    // A result object passed in by the caller is filled in place; AreaListToResult instead hands
    // out a new one.
    if (!out) {
        out = std::make_shared<CSearchAreaResult>();
    }
    TopAreaPairList tops;
    stations.GetTopAreas(param.workstation_id, tops);
    out->SetVal_vsArea(taken);
    out->SetVal_vsTopArea(tops);
    return true;
}

// With a null parameter neither answeredLocally nor `out` is written, so the caller must not read
// a meaning into them.
void CSearchElementByParam::SearchAreasList(const std::shared_ptr<CGetAreaParam>& param, bool& answeredLocally,
                                            std::shared_ptr<CSearchAreaResult>& out) {
    if (!param) {
        return;
    }
    answeredLocally = true;
    if (GetLocalAreasList(*param->GetDataPtr(), out)) {
        return;
    }
    answeredLocally = false;
    // As in the element search, the join comes before the lock because the worker needs the mutex
    // to finish.
    m_data->worker.Join();
    {
        std::lock_guard<std::mutex> lock(m_data->result_mutex);
        m_data->area_list.area_list.clear();
    }
    GetAreaParam copy = *param->GetDataPtr();
    if (!m_data->worker.Start([this, copy = std::move(copy)]() { GetAreasListEIT(copy); })) {
        // The caller waits for the end of the search: tell it that it failed.
        INVENTORY_LOG_ERROR("[CSearchElementByParam::SearchAreasList] failed, the area search could not be started");
        QueueNotice({CSearchElementByParamObserverParam::SEARCH_AREA_FAILED, Wren::Base::Error::ErrorCode(2, 20, 2)});
    }
}

void CSearchElementByParam::GetAreasList(std::shared_ptr<CSearchAreaResult>& out) {
    std::lock_guard<std::mutex> lock(m_data->result_mutex);
    details::AreaListToResult(out, m_data->area_list);
}

void CSearchElementByParam::SynSearchAreasList(const std::shared_ptr<CGetAreaParam>& param,
                                               std::shared_ptr<CSearchAreaResult>& out) {
    if (!param) {
        return;
    }
    const GetAreaParam& asked = *param->GetDataPtr();
    // The host's own site may be answered from memory whatever is_remote_local_resource says, but
    // GetLocalAreasList still requires user_local_resource. When the flag rules memory out, the
    // short circuit skips the lookup.
    if ((!asked.is_remote_local_resource || asked.workstation_id == kHostWorkstationID) &&
        GetLocalAreasList(asked, out)) {
        return;
    }
    CmsAreaList list;
    // The returned flag is not used here: a failure reaches the caller as the error code in `out`.
    CmsAreaList::GetCmsAreaList(list, asked);
    details::AreaListToResult(out, list);
}

// Follows the steps of DownloadEIT: copy under the lock, request without it, file under it again,
// then notify. The notices carry no totals, which stay 0.
void CSearchElementByParam::GetAreasListEIT(GetAreaParam param) {
    CmsAreaList list;
    {
        std::lock_guard<std::mutex> lock(m_data->result_mutex);
        list = m_data->area_list;
    }
    list.area_list.clear();
    const bool found = CmsAreaList::GetCmsAreaList(list, param);
    {
        std::lock_guard<std::mutex> lock(m_data->result_mutex);
        m_data->area_list = list;
    }
    if (found) {
        QueueNotice({CSearchElementByParamObserverParam::SEARCH_AREA_SUCCEEDED, Wren::Base::Error::ErrorCode()});
    } else {
        QueueNotice({CSearchElementByParamObserverParam::SEARCH_AREA_FAILED, list.error_code});
    }
}

void CSearchElementByParam::NotifyObserversEIT(const CSearchElementByParamObserver::Param& param) {
    Notify(&CSearchElementByParamObserver::UpdateSearchElementByParamState, param);
}

// Copies the record into a shared one, so callers may pass a temporary. It is called on the worker
// and, when an area search cannot start, on the searching caller's thread.
void CSearchElementByParam::QueueNotice(const SearchElementByParamObserverParam& record) {
    AddToNotifyQueue(std::make_shared<CSearchElementByParamObserverParam>(record));
}

}  // namespace Inventory
