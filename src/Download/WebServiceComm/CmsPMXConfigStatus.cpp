#include "Download/WebServiceComm/CmsPMXConfigStatus.h"

#include <memory>
#include <string>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsSystemConfig.h"
#include "Download/WebServiceComm/SystemConfigSend.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"  // ParseAnswer
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

bool CmsPMXConfigStatus::GetCmsPMXConfigStatus(CmsPMXConfigStatus& status) {
    return GetCmsPMXThirdPartyConfigStatus(status) && GetCmsTemperatureUnit(status) && GetCmsMaskConfigStatus(status) &&
           GetCmsGetNeedSecondaryAuth(status);
}

bool CmsPMXConfigStatus::GetCmsPMXThirdPartyConfigStatus(CmsPMXConfigStatus& status) {
    constexpr const char* kFunction = "GetCmsPMXThirdPartyConfigStatus";
    std::string answer;
    if (!details::SendSystemConfigRequest({kThirdPartyPath, kThirdPartyTimeoutMs, false, kThirdPartyModule}, answer,
                                          status.error_code)) {
        DOWNLOAD_LOG_ERROR_AS(kFunction, "GetCmsPMXThirdPartyConfigStatus, errorcode:%d",
                              status.error_code.GetSubError());
        return false;
    }
    // A refusal must not read as "not configured": observers would be told a
    // wrong state. So the envelope decides, as for every other answer; an
    // empty answer reads as one without codes.
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = details::ParseAnswer(answer);
    details::ParseError(status.error_code, doc);
    if (answer.empty()) {
        DOWNLOAD_LOG_ERROR_AS(kFunction, "failed, strRawData empty");
        return false;
    }
    if (!details::IsServerSuccess(status.error_code)) {
        DOWNLOAD_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", status.error_code.GetMainError(),
                              status.error_code.GetSubError());
        return false;
    }
    status.b_third_party_configed = doc->get_int("/ResponseStatus/Data/ThirdPartySettings/Enable", 0) == 1;
    return true;
}

bool CmsPMXConfigStatus::GetCmsTemperatureUnit(CmsPMXConfigStatus& status) {
    return CmsPlatformTempertureUnit::GetCmsPlatformTempertureUnit(status.temperature_unit, status.error_code);
}

bool CmsPMXConfigStatus::GetCmsMaskConfigStatus(CmsPMXConfigStatus& status) {
    return CmsPlatformMaskConfig::GetCmsPlatformMaskConfig(status.b_mask_enabled, status.error_code);
}

bool CmsPMXConfigStatus::GetCmsGetNeedSecondaryAuth(CmsPMXConfigStatus& status) {
    return CmsGetNeedSecondaryAuth::GetCmsGetNeedSecondaryAuth(status.b_need_secondary_auth, status.error_code);
}

}  // namespace Inventory
