#include "Download/WebServiceComm/CmsNvrServerLoginParam.h"

#include <cstdint>
#include <memory>
#include <string>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kNvrTokenPath = "/OPCAL/Hornbeam/Platform/V0/SAM/NVRSubSystem/Token";
constexpr const char* kTokenPath = "/ResponseStatus/Data/NVRSubSysToken/Token";
constexpr const char* kSessionPath = "/ResponseStatus/Data/NVRSubSysToken/Session";

}  // namespace

bool ParseNvrServerLoginParam(CmsNvrServerLoginParam& param, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(param.error, doc);
    if (!IsServerSuccess(param.error)) {
        return false;
    }
    WipeSecretText(param.login.strUserPwd);
    param.login.strUserPwd = doc->get_string(kTokenPath, "");
    param.login.strUserName = doc->get_string(kSessionPath, "");
    return true;
}

}  // namespace details

CmsNvrServerLoginParam::~CmsNvrServerLoginParam() { details::WipeSecretText(login.strUserPwd); }

bool CmsNvrServerLoginParam::GetCmsNvrServerLoginParam(CmsNvrServerLoginParam& param) {
    details::WebServiceRequestStruct request("GetCmsNvrServerLoginParam", "GET", details::kNvrTokenPath);
    request.limits = Wren::Base::kStandardLogLimits;
    request.body = details::CRequestBody("NVRSubInfoReq").Set("ID", static_cast<int>(param.server_id)).Text();
    request.timeoutMs = kTimeoutMs;
    request.sendFailedText = "failed";
    request.emptyBodyText = "failed, strRawData empty";
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, param.error) != details::SendOutcome::kAnswered) {
        return false;
    }
    const bool parsed = details::ParseNvrServerLoginParam(param, raw);
    details::WipeSecretText(raw);  // the answer held the token
    if (!parsed) {
        INVENTORY_LOG_ERROR("failed, [MainError: %d],[SubError: %d]", param.error.GetMainError(),
                            param.error.GetSubError());
        return false;
    }
    INVENTORY_LOG_INFO("get success");
    return true;
}

}  // namespace Inventory
