#include "Download/WebServiceComm/CmsSystemResource.h"

#include <memory>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

bool CmsSystemResource::GetCmsSystemResource(CmsSystemResource& result) {
    details::WebServiceRequestStruct request("GetCmsSystemResource", "GET", kPath);
    request.timeoutMs = kTimeoutMs;  // an empty body, as request data
    request.sendFailedText = " failed";
    std::string answer;
    switch (details::SendWebServiceRequest(request, answer, result.error_code)) {
        case details::SendOutcome::kSendFailed:
            return false;
        case details::SendOutcome::kEmptyBody:
            // Nothing came back: the error must not read as a success.
            details::ParseError(result.error_code, nullptr);
            return false;
        case details::SendOutcome::kAnswered:
            break;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = details::ParseAnswer(answer);
    details::ParseError(result.error_code, doc);
    if (!details::IsServerSuccess(result.error_code)) {
        DOWNLOAD_LOG_ERROR_AS(request.function, "failed, [MainError: %d],[SubError: %d]",
                              result.error_code.GetMainError(), result.error_code.GetSubError());
        return false;
    }
    result.system_name = doc->get_string("/ResponseStatus/Data/SystemProperties/SystemName", "");
    DOWNLOAD_LOG_INFO_AS(request.function, " success");
    return true;
}

}  // namespace Inventory
