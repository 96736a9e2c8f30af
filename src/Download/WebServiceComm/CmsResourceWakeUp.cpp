#include "Download/WebServiceComm/CmsResourceWakeUp.h"

#include <cstdint>
#include <string>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {

bool ParseWakeUpResultData(CmsResourceWakeUp& res, const std::string& raw) {
    ParseError(res.error_code, ParseAnswer(raw));
    return IsServerSuccess(res.error_code);
}

}  // namespace details

bool CmsResourceWakeUp::SendCmsResourceWakeUp(CmsResourceWakeUp& res, const ID& site, const ID& device,
                                              const ID& channel) {
    details::WebServiceRequestStruct request(
        "SendCmsResourceWakeUp", "PUT", "/OPCAL/Hornbeam/Platform/V1/DAM/Devices/" + std::to_string(device) + "/Wakeup");
    request.limits = Wren::Base::kStandardLogLimits;
    request.carrier = details::BodyCarrier::kNone;
    request.standardPattern = false;
    request.timeoutMs = kTimeoutMs;
    request.site = site;
    if (channel != INVALID_ID) {
        Wirelink::CRapidJsonProto body;
        body.set_int64("/ChannelID", static_cast<std::int64_t>(channel));
        request.body = body.get_str(Wirelink::CRapidJsonProto::kCompact);
        request.carrier = details::BodyCarrier::kSendData;
    }
    INVENTORY_LOG_INFO("send info:%s", request.body.c_str());
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, res.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    if (!details::ParseWakeUpResultData(res, raw)) {
        INVENTORY_LOG_ERROR("failed, [MainError: %d],[SubError: %d]", res.error_code.GetMainError(),
                                   res.error_code.GetSubError());
        return false;
    }
    INVENTORY_LOG_INFO("success");
    return true;
}

}  // namespace Inventory
