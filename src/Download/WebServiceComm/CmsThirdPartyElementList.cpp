#include "Download/WebServiceComm/CmsThirdPartyElementList.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {
namespace {

constexpr const char* kThirdPartyListPath = "/ResponseStatus/Data/ThirdPartyElementList/";
constexpr const char* kThirdPartyArrayPath = "/ResponseStatus/Data/ThirdPartyElementList/ThirdPartyElement";

// Ids travel as 32-bit values; a missing one reads -1, that is INVALID_ID.
ID ReadId(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    return static_cast<ID>(doc.get_int64(path, -1));
}

ThirdPartyOperationParam ReadParam(Wirelink::CRapidJsonProto& doc, const std::string& q) {
    ThirdPartyOperationParam param;
    param.name = doc.get_string(q + "Name", "");
    param.value = doc.get_string(q + "Value", "");
    param.unit = doc.get_string(q + "Unit", "");
    param.description = doc.get_string(q + "Description", "");
    return param;
}

// An operation's "Status" is asked for but has no meaning settled for the
// client: the outcome of running the operation stays false until it is run.
ThirdPartyOperation ReadOperation(Wirelink::CRapidJsonProto& doc, const std::string& o) {
    ThirdPartyOperation operation;
    operation.str_guid = doc.get_string(o + "GUID", "");
    operation.name = doc.get_string(o + "Name", "");
    operation.operation_return_result = false;
    const std::string params = o + "ParamList/Param";
    const int count = doc.get_count(params);
    operation.vs_params.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        operation.vs_params.push_back(ReadParam(doc, ArrayItemPrefix(params, k)));
    }
    return operation;
}

// The element's own layout: no device, no channel, always the central site.
CmsThirdPartyElement ReadElement(Wirelink::CRapidJsonProto& doc, const std::string& p) {
    CmsThirdPartyElement record;
    record.device_attribute = EncodeDeviceAttribute();
    ElementAttributeStruct& element = record.element_attribute;
    element = ElementAttributeStruct(ReadId(doc, p + "BaseInfo/ResourceID"), doc.get_string(p + "BaseInfo/GUID", ""),
                                     doc.get_string(p + "BaseInfo/Name", ""), INVALID_ID, 0,
                                     doc.get_int(p + "BaseInfo/Online", -1) == 1,
                                     comm_method::RESOURCE_THIRD_PARTY_ELEMENT);
    element.area_id = ReadId(doc, p + "BaseInfo/AreaID");
    element.area_name = doc.get_string(p + "BaseInfo/AreaName", "");
    Wren::Base::StringUtil::String2Array(doc.get_string(p + "Permission", ""), ',', element.permission);
    element.element_id = ReadId(doc, p + "BaseInfo/ID");

    ThirdPartyAttributeStruct& part = record.third_party_attribute;
    part.platform_name = doc.get_string(p + "BaseInfo/PlatformName", "");
    part.type_name = doc.get_string(p + "BaseInfo/TypeName", "");
    const std::string operations = p + "OperationList/Operation";
    const int count = doc.get_count(operations);
    part.operations.reserve(static_cast<std::size_t>(count));
    for (int j = 1; j <= count; ++j) {
        part.operations.push_back(ReadOperation(doc, ArrayItemPrefix(operations, j)));
    }
    record.method = doc.get_int(p + "Method", RECORD_METHOD_ADD);
    return record;
}

// What follows a parsed page of a request that pages itself.
enum class ThirdPartyStep { kNextPage, kComplete, kShortPage, kRunaway };

// Paging goes on while the page was full and fewer records are held than the
// total; a negative total (none given) counts as larger than any list. A full
// page that brings nothing new, or a page past the hard bound, means a server
// that would keep the request paging for ever.
ThirdPartyStep AfterThirdPartyPage(int total, std::size_t held, std::size_t added, std::size_t fresh, int pageSize,
                                   int nextPage) {
    const bool moreExpected = total < 0 || held < static_cast<std::size_t>(total);
    if (!moreExpected) {
        return ThirdPartyStep::kComplete;
    }
    if (added != static_cast<std::size_t>(pageSize)) {
        // The normal end of a list whose total is not known.
        return total < 0 ? ThirdPartyStep::kComplete : ThirdPartyStep::kShortPage;
    }
    if (fresh == 0 || nextPage > CmsThirdPartyElementList::kMaxPages) {
        return ThirdPartyStep::kRunaway;
    }
    return ThirdPartyStep::kNextPage;
}

}  // namespace

bool ParseThirdPartySearchResultRawData(CmsThirdPartyElementList& list, int& total, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    // A refusal must not read as an empty list: the factory would then
    // apply nothing and the elements would count as downloaded.
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    // Saturated, not cut to its low 32 bits: a total past the range still
    // means "more than held", never 0.
    const std::int64_t announced = doc->get_int64(std::string(kThirdPartyListPath) + "TotalNum", -1);
    total = static_cast<int>(std::clamp<std::int64_t>(announced, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    const int count = doc->get_count(kThirdPartyArrayPath);
    list.element_list.reserve(list.element_list.size() + static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        list.element_list.push_back(ReadElement(*doc, ArrayItemPrefix(kThirdPartyArrayPath, i)));
    }
    return true;
}

}  // namespace details

bool CmsThirdPartyElementList::GetCmsThirdPartyElementList(CmsThirdPartyElementList& list,
                                                           const ElementRequest& callerRequest) {
    constexpr const char* kFunction = "GetCmsThirdPartyElementList";
    ElementRequest request = callerRequest;
    request.element_type = comm_method::RESOURCE_THIRD_PARTY_ELEMENT;
    const bool paged = request.page_index == -1 && request.page_size == -1;
    if (paged) {
        request.page_index = 1;
        request.page_size = kPageSize;
    }
    std::set<ID> seen;  // element ids received by this request
    bool result = false;
    for (;;) {
        details::WebServiceRequestStruct send = details::MakeThirdPartyRequest(request, kFunction);
        // The module answers nothing when it has nothing (more) to give.
        send.emptyBodyText = "empty answer, paging ends";
        std::string raw;
        switch (details::SendWebServiceRequest(send, raw, list.error_code)) {
            case details::SendOutcome::kSendFailed:
                return false;
            case details::SendOutcome::kEmptyBody:
                if (result) {
                    details::MarkPartialList(list.error_code);  // the page asked for never came
                } else {
                    // "Nothing" without a list to show it: taken as no
                    // elements, but not as proof that the site holds none.
                    details::MarkUnprovenList(list.error_code);
                }
                return true;
            case details::SendOutcome::kAnswered:
                break;
        }

        const std::size_t before = list.element_list.size();
        int total = -1;
        if (!details::ParseThirdPartySearchResultRawData(list, total, raw)) {
            DOWNLOAD_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", list.error_code.GetMainError(),
                                  list.error_code.GetSubError());
            return false;
        }
        DOWNLOAD_LOG_INFO_AS(kFunction, "success");
        result = true;
        if (!paged) {
            DOWNLOAD_LOG_INFO_AS(kFunction, "b_singel_page success");
            return true;
        }

        std::size_t fresh = 0;
        for (std::size_t i = before; i < list.element_list.size(); ++i) {
            fresh += seen.insert(list.element_list[i].element_attribute.element_id).second ? 1 : 0;
        }
        const std::size_t added = list.element_list.size() - before;
        switch (details::AfterThirdPartyPage(total, list.element_list.size(), added, fresh, request.page_size,
                                             request.page_index + 1)) {
            case details::ThirdPartyStep::kComplete:
                return true;
            case details::ThirdPartyStep::kShortPage:
                details::MarkPartialList(list.error_code);
                return true;
            case details::ThirdPartyStep::kRunaway:
                DOWNLOAD_LOG_ERROR_AS(kFunction, "failed, page %d brought %d new of %d records, total: %d; paging stopped",
                                      request.page_index, static_cast<int>(fresh), static_cast<int>(added), total);
                DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer,
                                           "the third-party pages do not end");
                return false;
            case details::ThirdPartyStep::kNextPage:
                ++request.page_index;
                break;
        }
    }
}

}  // namespace Inventory
