#include "Download/WebServiceComm/CmsPersonCustomFieldList.h"

#include <memory>
#include <set>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsPersonFieldReader.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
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
    std::set<ID> held;
    for (const CustomFieldInfor& field : result.custom_field_list) {
        held.insert(field.id);
    }
    // The service answers in pages of 20 and sends no total: a full page
    // may be followed by more.
    for (int page = 1;; ++page) {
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
        const std::size_t added = result.custom_field_list.size() - before;
        std::size_t fresh = 0;
        for (std::size_t i = before; i < result.custom_field_list.size(); ++i) {
            fresh += held.insert(result.custom_field_list[i].id).second ? 1 : 0;
        }
        if (added < static_cast<std::size_t>(kPageSize)) {
            break;
        }
        if (fresh == 0 || page >= kMaxPages) {
            // A server that ignores PageIndex, or never ends its list: keep
            // what came, without a repeated page, and stop asking.
            if (fresh == 0) {
                result.custom_field_list.resize(before);
            }
            REQUEST_LOG_ERROR_AS(kFunction, "page %d brought no new definition or is the last allowed; paging stopped",
                                 page);
            break;
        }
    }
    REQUEST_LOG_INFO_AS(kFunction, "success");
    return true;
}

}  // namespace Inventory
