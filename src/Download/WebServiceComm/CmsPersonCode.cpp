#include "Download/WebServiceComm/CmsPersonCode.h"

#include <memory>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {
namespace {

// The two services answer alike; only the path and the log prefix differ.
struct PersonCodeSourceStruct {
    const char* function;
    const char* path;
};

constexpr PersonCodeSourceStruct kPlatformSource{"GetCmsGetPersonCode", CmsGetPersonCode::kPlatformPath};
constexpr PersonCodeSourceStruct kIntelligentSource{"GetCmsGetPersonCodeFromIntelligent",
                                                    CmsGetPersonCode::kIntelligentPath};

bool FetchPersonCode(CmsGetPersonCode& result, const PersonCodeSourceStruct& source) {
    WebServiceRequestStruct request(source.function, "GET", source.path);
    request.limits = Wren::Base::kStandardLogLimits;
    request.carrier = BodyCarrier::kNone;
    request.sendFailedText = "[CmsGetPersonCode::GetCmsGetPersonCode] failed";
    request.emptyBodyText = "[CmsGetPersonCode::GetCmsGetPersonCode] failed, strRawData empty";
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        REQUEST_LOG_ERROR_AS(source.function, "%s, [MainError: %d],[SubError: %d]", request.sendFailedText,
                             result.error.GetMainError(), result.error.GetSubError());
        return false;
    }
    result.person_code = doc->get_string("/ResponseStatus/Data/PersonCode", "");
    REQUEST_LOG_INFO_AS(source.function, "[CmsGetPersonCode::GetCmsGetPersonCode] success");
    return true;
}

}  // namespace
}  // namespace details

bool CmsGetPersonCode::GetCmsGetPersonCode(CmsGetPersonCode& result) {
    return details::FetchPersonCode(result, details::kPlatformSource);
}

bool CmsGetPersonCode::GetCmsGetPersonCodeFromIntelligent(CmsGetPersonCode& result) {
    return details::FetchPersonCode(result, details::kIntelligentSource);
}

}  // namespace Inventory
