#include "Download/WebServiceComm/CameraAttributeRequest.h"

#include <memory>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/LogFormat.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

constexpr const char* kAttributeModule = "intelligencebiz.s";
constexpr unsigned int kAttributeTimeoutMs = 30000;

}  // namespace

bool SendCameraAttributeRequest(const CameraAttributeRequestStruct& request, ID site,
                                const std::vector<ID>& cameraIds, std::string& raw,
                                Wren::Base::Error::ErrorCode& error) {
    auto body = std::make_shared<Wirelink::CRapidJsonProto>();
    body->set_v(request.idsField, Wren::Base::StringUtil::Array2String(cameraIds, ','));

    WebServiceRequestStruct send(request.function, "POST", request.path);
    send.body = body->get_str(Wirelink::CRapidJsonProto::kCompact);
    send.timeoutMs = kAttributeTimeoutMs;
    send.module = kAttributeModule;
    send.site = site;
    send.sendFailedText = request.failedText;
    send.emptyBodyText = "strRawData empty";
    raw.clear();
    switch (SendWebServiceRequest(send, raw, error)) {
        case SendOutcome::kSendFailed:
            return false;
        case SendOutcome::kEmptyBody:
            return true;
        case SendOutcome::kAnswered:
            break;
    }
    for (const std::string& piece : Wren::Base::details::SplitIntoPieces(raw, Wren::Base::kLogPieceSize)) {
        DOWNLOAD_LOG_INFO_AS(request.function, "%s%s", request.rawDataText, piece.c_str());
    }
    // A refusal is a failure, not "these cameras support nothing".
    Wren::Base::Error::ErrorCode envelope;
    ParseError(envelope, ParseAnswer(raw));
    if (!IsServerSuccess(envelope)) {
        error = envelope;
        DOWNLOAD_LOG_ERROR_AS(request.function, "%s, [MainError: %d],[SubError: %d]", request.failedText,
                              envelope.GetMainError(), envelope.GetSubError());
        raw.clear();
        return false;
    }
    return true;
}

std::vector<std::int32_t> AttributeValues(const std::string& text) {
    std::vector<std::int32_t> values;
    Wren::Base::StringUtil::String2Array(text, ',', values);
    return values;
}

}  // namespace details
}  // namespace Inventory
