#include "Download/WebServiceComm/CmsDeviceDetectSession.h"

#include <cstdint>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

std::string DetectResultTOXML(const std::vector<std::shared_ptr<CDetectResult>>& results) {
    Wirelink::CRapidJsonProto doc;
    int index = 0;
    for (const std::shared_ptr<CDetectResult>& result : results) {
        if (!result) {
            continue;
        }
        const std::string entry = ArrayItemPrefix("/DeviceNetworkList/DeviceNetwork", ++index);
        doc.set_int64(entry + "LinkCode", result->GetVal_error_code());
        doc.set_int64(entry + "DeviceID", static_cast<std::int64_t>(result->GetVal_device_id()));
        doc.set_int64(entry + "AccessWay", static_cast<std::int64_t>(result->GetVal_accsess_way()));
        doc.set_v(entry + "DeviceIp", result->GetVal_ip());
    }
    return doc.get_str(Wirelink::CRapidJsonProto::kCompact);
}

bool ParseDetectResultRawData(CmsSendDetectResult& res, const std::string& raw) {
    Wren::Base::Error::ErrorCode error;
    ParseError(error, ParseAnswer(raw));
    res.main_error = error.GetMainError();
    res.sub_error = error.GetSubError();
    return res.sub_error == 0;
}

}  // namespace details

bool CmsSendDetectResult::SendDetectResult(CmsSendDetectResult& res,
                                           const std::vector<std::shared_ptr<CDetectResult>>& results) {
    details::WebServiceRequestStruct request("SendDetectResult", "POST", "/OPCAL/Hornbeam/Platform/V0/DeviceNetwork");
    request.limits = Wren::Base::kStandardLogLimits;
    request.standardPattern = false;
    request.body = details::DetectResultTOXML(results);
    INVENTORY_LOG_INFO("send data %s", request.body.c_str());

    std::string raw;
    Wren::Base::Error::ErrorCode sendError;
    switch (details::SendWebServiceRequest(request, raw, sendError)) {
        case details::SendOutcome::kSendFailed:
            res.main_error = sendError.GetMainError();
            res.sub_error = sendError.GetSubError();
            return false;
        case details::SendOutcome::kEmptyBody:
            return false;
        case details::SendOutcome::kAnswered:
            break;
    }
    if (!details::ParseDetectResultRawData(res, raw)) {
        INVENTORY_LOG_ERROR("failed, [MainError: %d],[SubError: %d]", res.main_error, res.sub_error);
        return false;
    }
    INVENTORY_LOG_INFO("success");
    return true;
}

}  // namespace Inventory
