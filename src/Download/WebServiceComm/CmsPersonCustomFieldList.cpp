#include "Download/WebServiceComm/CmsPersonCustomFieldList.h"

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsPersonFieldReader.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {

std::string CustomFieldListRequestBody(int pageIndex) {
    CRequestBody body("CustomFieldsRequest");
    body.Set("PageIndex", pageIndex).Set("PageSize", CmsGetCustomFieldList::kPageSize);
    return body.Text();
}

bool ParseCustomFieldListRawData(CmsGetCustomFieldList& result, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        return false;
    }
    // Definitions carry no personal text: the site only matters for
    // deciphering, which no key read here asks for.
    const CPersonFieldReader list(*doc, "/ResponseStatus/Data/", kHostWorkstationID);
    ReadCustomFieldList(list, "CustomFieldList/CustomField", result.custom_field_list);
    return true;
}

}  // namespace details

bool CmsGetCustomFieldList::GetCmsGetCustomFieldList(CmsGetCustomFieldList& result) {
    using namespace details;
    constexpr const char* kFunction = "GetCmsGetCustomFieldList";
    // Definitions are told apart by what they say, not by id alone: a
    // definition may come without one (0xFFFFFFFF), and two such are not the
    // same definition.
    using DefinitionKey = std::tuple<ID, std::string, int, std::string>;
    const auto keyOf = [](const CustomFieldInfor& field) {
        return DefinitionKey{field.id, field.name, static_cast<int>(field.custom_field_type_), field.value};
    };
    std::set<DefinitionKey> held;
    for (const CustomFieldInfor& field : result.custom_field_list) {
        held.insert(keyOf(field));
    }
    // The service answers in pages of 20 and sends no total: a full page
    // may be followed by more.
    CTotalNumPager pager(kPageSize, kMaxPages);
    for (;;) {
        const int page = pager.PageIndex();
        WebServiceRequestStruct request(kFunction, "GET", kCustomFieldsPath);
        request.limits = Wren::Base::kStandardLogLimits;
        request.carrier = BodyCarrier::kSendData;
        request.body = CustomFieldListRequestBody(page);
        std::string raw;
        if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
            return false;
        }
        const std::size_t before = result.custom_field_list.size();
        if (!ParseCustomFieldListRawData(result, raw)) {
            REQUEST_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", result.error.GetMainError(),
                                 result.error.GetSubError());
            return false;
        }
        std::size_t fresh = 0;
        for (std::size_t i = before; i < result.custom_field_list.size(); ++i) {
            fresh += held.insert(keyOf(result.custom_field_list[i])).second ? 1 : 0;
        }
        const CTotalNumPager::Step step = pager.AfterPageWithoutTotal(result.custom_field_list.size() - before, fresh);
        if (step == CTotalNumPager::Step::kRunaway) {
            // A server that ignores PageIndex, or never ends its list: the
            // definitions after the last page asked for are unknown, so the
            // list is no answer to "every definition".
            if (fresh == 0) {
                result.custom_field_list.resize(before);  // the repeated page, kept once
            }
            DownloadError::SetOwnError(result.error, DownloadError::kIncompleteAnswer,
                                       "the custom-field pages do not end");
            REQUEST_LOG_ERROR_AS(kFunction, "page %d brought no new definition or is the last allowed; paging stopped",
                                 page);
            return false;
        }
        if (step != CTotalNumPager::Step::kNextPage) {
            break;
        }
    }
    REQUEST_LOG_INFO_AS(kFunction, "success");
    return true;
}

}  // namespace Inventory
