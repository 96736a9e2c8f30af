#include "Download/WebServiceComm/ElementListRequest.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/RequestInFlight.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Wirelink/ClientSendInfo.h"
#include "Wirelink/NetlibWrapper.h"
#include "Wirelink/SpareMemoryHold.h"
#include "WrenBase/MessageLoopForNotify.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

constexpr const char* kElementFields =
    "DeviceInfo,Ability,Permission,PictureStorageCfg,RsmDevice,RsmChannel,RelatedElement,AbilityExtend,AreaRelation";
constexpr const char* kThirdPartyFields = "Permission,OperationList,StatusList";

// The "ArmingStatus" text of an arming filter; null for no field.
const char* ArmingStatusText(FilterArmStatus status) {
    switch (static_cast<int>(status)) {
        case -2:
            return "-1,0,99,1,2,3";
        case 0:
            return "1,2,3";
        case 1:
            return "0,99";
        case 2:
            return "-1";
        case 3:
            return "1,2,3,0,99";
        case 4:
            return "1,2,3,-1";
        case 5:
            return "0,99,-1";
        default:
            return nullptr;
    }
}

// Codes and enumerations joined by "," in vector order.
template <typename T>
std::string Joined(const std::vector<T>& values) {
    std::vector<std::int64_t> numbers;
    numbers.reserve(values.size());
    for (const T& value : values) {
        numbers.push_back(static_cast<std::int64_t>(value));
    }
    return Wren::Base::StringUtil::Array2String(numbers, ',');
}

std::string ElementsBody(const ElementRequest& request) {
    CRequestBody body("ElementsRequest");
    body.Set("PageIndex", request.page_index)
        .Set("PageSize", kElementBodyPageSize)
        .Set("MiniInfo", 0)
        .Set("Types", std::to_string(static_cast<int>(request.element_type)))
        .Set("SiteID", request.workstation_id)
        .Set("AreaID", request.area_id)
        .Set("DamSearchCriteria/DeviceID", request.device_id)
        .Set("DepthTraversal", request.is_depth_traversal);
    if (request.nVersion >= 0) {
        // Changes are asked for the whole site, whatever the area says.
        body.Set("AreaID", -1).Set("DepthTraversal", 1).Set("ClientResourceVersion", request.nVersion);
    }
    if (request.extra_request_type != EXTRA_REQUEST_NONE && !request.extra_ids.empty()) {
        std::string ids;
        Set2String(ids, request.extra_ids);
        body.Set("ExtraRequest/ExtraRequestType", static_cast<int>(request.extra_request_type))
            .Set("ExtraRequest/ExtraRequestID", ids);
        if (request.extra_request_type == EXTRA_REQUEST_ELEMENT_IDS) {
            body.Set("SiteID", -1);  // ids are unique across sites
        }
    }
    if (!request.device_types.empty()) {
        std::string types;
        Vector2String(types, request.device_types);
        body.Set("DamSearchCriteria/DeviceTypes", types);
    }
    body.Set("Field", kElementFields);

    const ElementFilterCondition& condition = request.filter_cond_;
    if (!condition.filter_name_.empty()) {
        body.Set("SearchCriteria/Name", condition.filter_name_);
    }
    if (!condition.name_filter_condition_.empty()) {
        body.Set("SearchCriteria/NameFilterCondition", condition.name_filter_condition_);
    }
    if (const char* arming = ArmingStatusText(condition.filter_arm_status_)) {
        body.Set("DamSearchCriteria/ArmingStatus", arming);
    }
    if (condition.filter_bypass_status_ != FILTER_BYPASS_STATUS_ANY) {
        body.Set("DamSearchCriteria/ByPassStatus", std::to_string(static_cast<int>(condition.filter_bypass_status_)));
    }
    if (const std::shared_ptr<FilterElementParam>& filter = condition.filter_element_param_) {
        if (!filter->device_types.empty()) {
            body.Set("DamSearchCriteria/DeviceTypes", Joined(filter->device_types));
        }
        if (!filter->protocal_type.empty()) {
            body.Set("DamSearchCriteria/DeviceAccessProtocolType", Joined(filter->protocal_type));
        }
        if (filter->ability_logical_operator == 3) {
            body.Set("AbilitySearchCriteria/AbilityTypes", filter->custom_ability_set)
                .Set("AbilitySearchCriteria/LogicalOperator", 3);
        } else if (!filter->vc_ability.empty()) {
            body.Set("AbilitySearchCriteria/AbilityTypes", Joined(filter->vc_ability))
                .Set("AbilitySearchCriteria/LogicalOperator", filter->ability_logical_operator);
        }
        body.Set("Online", static_cast<int>(filter->online_element));
        if (!filter->vc_permission.empty()) {
            body.Set("PermissionSearchCriteria/PermissionType", Joined(filter->vc_permission));
        }
    }
    return body.Text();
}

std::string ThirdPartyBody(const ElementRequest& request) {
    CRequestBody body("ThirdPartyElementRequest");
    body.Set("PageIndex", request.page_index)
        .Set("PageSize", request.page_size)
        .Set("AreaID", request.area_id)
        .Set("DepthTraversal", request.is_depth_traversal);
    if (request.extra_request_type != EXTRA_REQUEST_NONE) {
        std::string ids;
        Set2String(ids, request.extra_ids);
        body.Set("ExtraRequest/ExtraRequestType", static_cast<int>(request.extra_request_type))
            .Set("ExtraRequest/ExtraRequestID", ids);
    }
    if (request.nVersion >= 0) {
        body.Set("AreaID", -1).Set("DepthTraversal", 1).Set("Filter/ClientResourceVersion", request.nVersion);
    }
    body.Set("Field", kThirdPartyFields);
    return body.Text();
}

void FillSendRecord(Wirelink::CClientSendInfo& send, const WebServiceRequestStruct& request) {
    send.SetVal_Method(request.method);
    send.SetVal_URL(request.path);
    send.SetVal_send_data(request.body);
    send.SetVal_Pattern(Wirelink::NetlibWrapper::kRequestPatternStandard);
    if (request.timeoutMs) {
        send.SetVal_Timeout(*request.timeoutMs);
    }
    if (!request.module.empty()) {
        send.SetVal_PMX_Plugin_ID(request.module);
    }
}

bool IsShortPage(std::size_t added, int pageSize, TotalComparison comparison) {
    return comparison == TotalComparison::kUnsigned ? added < static_cast<std::uint32_t>(pageSize)
                                                    : static_cast<std::int64_t>(added) < pageSize;
}

std::int64_t WidenTotal(std::int32_t total, TotalComparison comparison) {
    return comparison == TotalComparison::kUnsigned ? static_cast<std::int64_t>(static_cast<std::uint32_t>(total))
                                                    : total;
}

}  // namespace

namespace {

bool IsThirdPartyRequest(const ElementRequest& request) {
    return request.element_type == comm_method::RESOURCE_THIRD_PARTY_ELEMENT;
}

WebServiceRequestStruct BuildThirdPartyRequest(const ElementRequest& request, const char* function) {
    WebServiceRequestStruct send(function, "POST", kThirdPartyElementsPath);
    send.body = ThirdPartyBody(request);
    send.timeoutMs = kElementsTimeoutMs;
    send.module = kThirdPartyModule;
    return send;
}

void LogThirdPartyRequest(const WebServiceRequestStruct& send) {
    DOWNLOAD_LOG_INFO_AS("ThirdPartyRequestSend", "send info:%s", send.body.c_str());
}

}  // namespace

WebServiceRequestStruct BuildElementsRequest(const ElementRequest& request, const char* function) {
    if (IsThirdPartyRequest(request)) {
        return BuildThirdPartyRequest(request, function);
    }
    WebServiceRequestStruct send(function, "POST", kElementsPath);
    send.body = ElementsBody(request);
    send.timeoutMs = kElementsTimeoutMs;
    return send;
}

void LogElementsRequest(const ElementRequest& request, const WebServiceRequestStruct& send) {
    if (IsThirdPartyRequest(request)) {
        LogThirdPartyRequest(send);
    } else {
        DOWNLOAD_LOG_INFO_AS("ElementsRequestSend", "Elements Request send info:%s", send.body.c_str());
    }
}

WebServiceRequestStruct MakeElementsRequest(const ElementRequest& request, const char* function) {
    WebServiceRequestStruct send = BuildElementsRequest(request, function);
    LogElementsRequest(request, send);
    return send;
}

WebServiceRequestStruct MakeThirdPartyRequest(const ElementRequest& request, const char* function) {
    WebServiceRequestStruct send = BuildThirdPartyRequest(request, function);
    LogThirdPartyRequest(send);
    return send;
}

bool ElementsRequestSend(const std::shared_ptr<Wirelink::CClientSendInfo>& send, const ElementRequest& request) {
    if (send) {
        FillSendRecord(*send, MakeElementsRequest(request, "ElementsRequestSend"));
    }
    return true;
}

bool ThirdPartyRequestSend(const std::shared_ptr<Wirelink::CClientSendInfo>& send, const ElementRequest& request) {
    if (send) {
        FillSendRecord(*send, MakeThirdPartyRequest(request, "ThirdPartyRequestSend"));
    }
    return true;
}

bool KeepsElementType(comm_method::ResourceType expected, comm_method::ResourceType read, std::int32_t method) {
    return method == RECORD_METHOD_DELETE || read == expected;
}

bool AcceptElementType(comm_method::ResourceType expected, comm_method::ResourceType read, std::int32_t method,
                       const char* function) {
    if (KeepsElementType(expected, read, method)) {
        return true;
    }
    DOWNLOAD_LOG_ERROR_AS(function, "element_type miss match, get type:%d, response type:%d",
                          static_cast<int>(expected), static_cast<int>(read));
    return false;
}

std::size_t CReceivedRecords::Add(std::vector<std::uint64_t>& page) {
    if (!std::is_sorted(page.begin(), page.end())) {
        std::sort(page.begin(), page.end());
    }
    page.erase(std::unique(page.begin(), page.end()), page.end());
    if (page.empty()) {
        return 0;
    }
    if (m_sorted.empty() || m_sorted.back() < page.front()) {
        m_sorted.insert(m_sorted.end(), page.begin(), page.end());  // the usual page: after all before it
        return page.size();
    }
    m_fresh.clear();
    std::set_difference(page.begin(), page.end(), m_sorted.begin(), m_sorted.end(), std::back_inserter(m_fresh));
    const auto middle = static_cast<std::ptrdiff_t>(m_sorted.size());
    m_sorted.insert(m_sorted.end(), m_fresh.begin(), m_fresh.end());
    std::inplace_merge(m_sorted.begin(), m_sorted.begin() + middle, m_sorted.end());
    return m_fresh.size();
}

ElementListTextsStruct UnheadedListTexts() {
    return ElementListTextsStruct{"failed", " failed, strRawData empty", "failed", " success", "b_singel_page success"};
}

namespace {

// Once a list is over, however it ended, the blocks kept for the values of
// its next large page go back to the system: nothing of this list reuses
// them, and the next list may be far off. A download that runs more lists
// holds them for its next list (Wirelink::CSpareMemoryHold).
class CSpareParseMemoryRelease {
public:
    CSpareParseMemoryRelease() = default;
    ~CSpareParseMemoryRelease() { Wirelink::ReleaseSpareMemoryUnlessHeld(); }
    CSpareParseMemoryRelease(const CSpareParseMemoryRelease&) = delete;
    CSpareParseMemoryRelease& operator=(const CSpareParseMemoryRelease&) = delete;
};

}  // namespace

bool PageElementList(const ElementRequest& callerRequest, const ElementPagingStruct& paging) {
    ElementRequest request = callerRequest;
    if (paging.element_type) {
        request.element_type = *paging.element_type;
    }
    const bool paged = request.page_index == -1 && request.page_size == -1;
    if (paged) {
        request.page_index = 1;
        request.page_size = kElementLoopPageSize;
    }
    Wren::Base::Error::ErrorCode& error = *paging.error;
    const std::string name = std::string("[") + paging.request + "] ";
    const auto textOr = [&name](const std::string& own, const char* headed) {
        return own.empty() ? name + headed : own;
    };
    const std::string failedText = textOr(paging.texts.send_failed, "failed");
    const std::string emptyText = textOr(paging.texts.empty_body, "failed, strRawData empty");
    const std::string parseFailedText = textOr(paging.texts.parse_failed, "failed");
    const std::string successText = textOr(paging.texts.page_success, "success");
    const std::string singlePageText = textOr(paging.texts.single_page, "b_singel_page success");

    CTotalNumPager pager(kElementLoopPageSize);
    // A kind that consumes its pages counts what it received; any other
    // counts what its list holds.
    const std::size_t initial = paging.apply_page ? 0 : paging.records();
    std::size_t received = 0;
    bool result = false;
    // The next request, without its "send info" line.
    const auto buildSend = [&] {
        WebServiceRequestStruct send = BuildElementsRequest(request, paging.function);
        send.sendFailedText = failedText.c_str();
        send.emptyBodyText = emptyText.c_str();
        return send;
    };
    const auto makeSend = [&] {
        WebServiceRequestStruct send = buildSend();
        LogElementsRequest(request, send);
        return send;
    };
    // The next page's request, sent while the page in hand is applied; a
    // kind whose parse is split also reads the answer on that thread, into
    // `ahead`, which is taken here once the page in hand is done.
    const CSpareParseMemoryRelease release;  // last to go
    PageTake ahead;
    CRequestInFlight::Reader readAhead;
    if (paging.read) {
        const auto& read = paging.read_ahead ? paging.read_ahead : paging.read;
        readAhead = [&ahead, &read](std::string&& raw) { ahead = read(std::move(raw)); };
    }
    std::unique_ptr<CRequestInFlight> next;  // destroyed (joined) before `ahead`
    const auto applyPage = [&] {
        if (paging.apply_page) {
            // The page's notices reach the notification loop with one wake-up.
            const Wren::Base::CNoticeBatch notices;
            paging.apply_page();
        }
    };
    // A page taken quietly is applied once the next page is taken (see
    // `quiet_take`), or before anything else happens.
    bool applyPending = false;
    const auto applyPendingPage = [&] {
        if (std::exchange(applyPending, false)) {
            applyPage();
        }
    };
    const auto quietTake = [&] { return paging.quiet_take && paging.quiet_take(); };
    for (;;) {
        std::string raw;
        if (next) {
            next->Join();  // its answer read ahead; its lines come with Wait
        }
        // A page pending is applied before the next request's lines and
        // its take, unless that page is taken quietly.
        bool quiet = ahead && quietTake();
        if (!quiet) {
            applyPendingPage();
        }
        SendOutcome outcome = SendOutcome::kSendFailed;
        try {
            outcome = next ? next->Wait(raw, error) : SendWebServiceRequest(makeSend(), raw, error);
        } catch (...) {
            applyPendingPage();  // the pages before stay applied
            throw;
        }
        next.reset();
        const PageTake take = std::exchange(ahead, PageTake());
        switch (outcome) {
            case SendOutcome::kSendFailed:
                return false;
            case SendOutcome::kEmptyBody:
                if (result) {
                    MarkPartialList(error);  // the pages announced after the last one never came
                }
                return result;
            case SendOutcome::kAnswered:
                break;
        }

        const std::size_t before = paging.records();
        std::int32_t pageTotal = -1;
        if (!(take ? take(pageTotal) : paging.parse(std::move(raw), pageTotal))) {
            applyPendingPage();
            DOWNLOAD_LOG_ERROR_AS(paging.function, "%s, [MainError: %d],[SubError: %d]", parseFailedText.c_str(),
                                  error.GetMainError(), error.GetSubError());
            return false;
        }
        if (!take) {
            quiet = quietTake();  // the page just parsed
        }
        result = true;
        // The page's records as far as the paging counts them are in the
        // list; the rest of them is read here, before the page's line.
        const auto finishPage = [&] {
            if (paging.complete_page) {
                paging.complete_page();
            }
            DOWNLOAD_LOG_INFO_AS(paging.function, "%s", successText.c_str());
        };

        const std::size_t after = paging.records();
        const std::size_t added = after >= before ? after - before : 0;
        const std::size_t fresh = paging.fresh(before);
        received += added;
        const std::size_t held = initial + received;
        const std::int64_t total = WidenTotal(pageTotal, paging.comparison);
        const auto logShortPage = [&] {
            DOWNLOAD_LOG_ERROR_AS(paging.function, "failed, %s total: %d, %s list size: %d", paging.noun,
                                  static_cast<int>(pageTotal), paging.noun, static_cast<int>(paging.records()));
            MarkPartialList(error);
        };
        if (!paged) {
            finishPage();
            if (static_cast<std::int64_t>(held) < total && IsShortPage(added, request.page_size, paging.comparison)) {
                logShortPage();
                return true;
            }
            DOWNLOAD_LOG_INFO_AS(paging.function, "%s", singlePageText.c_str());
            applyPage();
            return true;
        }

        const CTotalNumPager::Step step = pager.AfterPage(total, held, added, fresh);
        if (step != CTotalNumPager::Step::kNextPage) {
            applyPendingPage();
            finishPage();
        }
        switch (step) {
            case CTotalNumPager::Step::kComplete:
                applyPage();
                return true;
            case CTotalNumPager::Step::kShortPage:
                logShortPage();
                return true;
            case CTotalNumPager::Step::kRunaway:
                DOWNLOAD_LOG_ERROR_AS(paging.function,
                                      "failed, %s total: %d, %s list size: %d, page %d brought %d new records; "
                                      "paging stopped",
                                      paging.noun, static_cast<int>(pageTotal), paging.noun,
                                      static_cast<int>(paging.records()), pager.PageIndex() - 1,
                                      static_cast<int>(fresh));
                applyPage();  // what arrived is sound; only the paging is not
                DownloadError::SetOwnError(error, DownloadError::kIncompleteAnswer,
                                           "the element pages do not add up to their total");
                return false;
            case CTotalNumPager::Step::kNextPage:
                request.page_index = pager.PageIndex();
                if (paging.apply_page || paging.complete_page) {
                    // The server builds the next page while this one is
                    // finished and applied.
                    WebServiceRequestStruct send = buildSend();
                    next = std::make_unique<CRequestInFlight>(send, readAhead);
                    applyPendingPage();
                    finishPage();
                    LogElementsRequest(request, send);
                    // Before what looks like the last page the page is
                    // applied now, while that page is fetched: nothing would
                    // be asked for after it.
                    const bool lastAhead = total >= 0 && static_cast<std::int64_t>(held + added) >= total;
                    if (quiet && !lastAhead) {
                        applyPending = true;
                    } else {
                        applyPage();
                    }
                } else {
                    finishPage();
                }
                break;
        }
    }
}

}  // namespace details
}  // namespace Inventory
