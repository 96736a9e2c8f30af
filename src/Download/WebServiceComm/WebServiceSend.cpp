/*
 * Turns a WebServiceRequestStruct into one blocking exchange with the server. A caller builds the
 * body text with CRequestBody, fills the request, passes it to SendWebServiceRequest and, once a
 * body has come back, hands that to ParseAnswer. The request is only read during the send, so
 * results reach the caller through the outcome and the two reference arguments. CRequestBody and
 * ParseAnswer both work on CRapidJsonProto documents.
 */
#include "Download/WebServiceComm/WebServiceSend.h"

#include <cstring>
#include <utility>

#include "Keystone/NetCommManager.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

namespace {

// The match is exact and case-sensitive: "get" counts as not GET, so its body would travel as send
// data with the standard pattern. The method must not be null.
bool IsGet(const char* method) { return std::strcmp(method, "GET") == 0; }

std::shared_ptr<Wirelink::CClientSendInfo> MakeSendRecord(const WebServiceRequestStruct& request) {
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method(request.method);
    send->SetVal_URL(request.path);
    switch (request.carrier) {
        case BodyCarrier::kRequestData:
            send->SetVal_Request_Data(request.body);
            break;
        case BodyCarrier::kSendData:
            send->SetVal_send_data(request.body);
            break;
        case BodyCarrier::kNone:
            break;
    }
    if (request.standardPattern) {
        send->SetVal_Pattern(Wirelink::NetlibWrapper::kRequestPatternStandard);
    }
    // Tests whether a value is set, not whether it is non-zero: an explicit 0 is still passed on.
    if (request.timeoutMs) {
        send->SetVal_Timeout(*request.timeoutMs);
    }
    if (!request.module.empty()) {
        send->SetVal_PMX_Plugin_ID(request.module);
    }
    return send;
}

void LogFailure(const WebServiceRequestStruct& request, const LogTargetStruct& target,
                const Wren::Base::Error::ErrorCode& error) {
    Wren::Base::details::CLog::Instance().Write(target.level, request.limits, target.logger, request.function,
                                                WREN_LOG_LOCATION, "%s%s[MainError: %d],[SubError: %d]",
                                                request.sendFailedText, request.sendFailedJoin,
                                                error.GetMainError(), error.GetSubError());
}

}  // namespace

// Carrier and pattern are derived once, from the constructor's argument; changing `method` later
// does not change them. The two names are kept as pointers, so their text must outlive the
// request.
WebServiceRequestStruct::WebServiceRequestStruct(const char* functionName, const char* methodName,
                                                 std::string requestPath)
    : function(functionName),
      method(methodName),
      path(std::move(requestPath)),
      carrier(IsGet(methodName) ? BodyCarrier::kRequestData : BodyCarrier::kSendData),
      standardPattern(!IsGet(methodName)) {}

SendOutcome SendWebServiceRequest(const WebServiceRequestStruct& request, std::string& answer,
                                  Wren::Base::Error::ErrorCode& error) {
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    if (!Keystone::CNetCommManager::Instance().ClientSynSend(recv, MakeSendRecord(request), request.site)) {
        error = recv->GetVal_Error_code();
        // Zero means that no sub error is accepted, so a failure whose sub error is 0 is still
        // logged. A match only silences the log: with 5 accepted and 5 received, the caller still
        // gets kSendFailed and must compare the sub error itself.
        if (request.acceptedSendSubError == 0 || error.GetSubError() != request.acceptedSendSubError) {
            LogFailure(request, request.sendFailedLog, error);
        }
        return SendOutcome::kSendFailed;
    }
    if (recv->GetVal_Receive_Data().empty()) {
        if (request.logsEmptyBody && request.emptyBodyText != nullptr) {
            Wren::Base::details::CLog::Instance().Write(request.emptyBodyLog.level, request.limits,
                                                        request.emptyBodyLog.logger, request.function,
                                                        WREN_LOG_LOCATION, "%s", request.emptyBodyText);
        } else if (request.logsEmptyBody) {
            LogFailure(request, request.emptyBodyLog, recv->GetVal_Error_code());
        }
        return SendOutcome::kEmptyBody;
    }
    // The only place that writes `answer`; after the other two outcomes it holds what the caller
    // had in it.
    answer = recv->TakeVal_Receive_Data();
    return SendOutcome::kAnswered;
}

// The prefix carries both slashes, so keys are given without one: root "AreasRequest" and key
// "SiteID" address "/AreasRequest/SiteID".
CRequestBody::CRequestBody(const std::string& root)
    : m_prefix("/" + root + "/"), m_doc(std::make_shared<Wirelink::CRapidJsonProto>()) {}

CRequestBody& CRequestBody::SetInteger(const std::string& key, std::int64_t value) {
    m_doc->set_int64(m_prefix + key, value);
    return *this;
}

CRequestBody& CRequestBody::Set(const std::string& key, const std::string& value) {
    m_doc->set_v(m_prefix + key, value);
    return *this;
}

std::string CRequestBody::Text() const { return m_doc->get_str(Wirelink::CRapidJsonProto::kCompact); }

std::shared_ptr<Wirelink::CRapidJsonProto> ParseAnswer(const std::string& body) {
    auto doc = std::make_shared<Wirelink::CRapidJsonProto>();
    doc->parse(body);  // a body that is not JSON leaves the document empty
    return doc;
}

std::shared_ptr<Wirelink::CRapidJsonProto> ParseAnswer(std::string&& body) {
    auto doc = std::make_shared<Wirelink::CRapidJsonProto>();
    doc->parse(std::move(body));
    return doc;
}

}  // namespace details
}  // namespace Inventory
