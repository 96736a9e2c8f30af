#pragma once
// The one send every web-service request makes.
//
//   details::CRequestBody body("AreasRequest");
//   body.Set("SiteID", 0).Set("Field", "CustomField,TopArea");
//   details::WebServiceRequestStruct request("DownloadAreaList", "GET", kAreasPath);
//   request.body = body.Text();
//   request.timeoutMs = 60000;
//   request.sendFailedText = "[CmsAreaList::GetCmsAreaList] failed";
//   std::string answer;
//   switch (details::SendWebServiceRequest(request, answer, list.error_code)) { ... }
//
// The send fills a new send record (method, path, the body as request data or
// as send data, the pattern, the time-out and the module where the request
// has them), calls Keystone::CNetCommManager::ClientSynSend with a new receive
// record and the destination site, and sorts the outcome:
//   kSendFailed  no answer: the transport's error is copied into `error` and
//                "<sendFailedText><sendFailedJoin>[MainError: %d],[SubError: %d]"
//                is logged, unless its sub error is the request's
//                acceptedSendSubError;
//   kEmptyBody   an answer without body: `error` is left as it was and
//                emptyBodyText is logged (unless the request logs nothing
//                for it);
//   kAnswered    `answer` holds the body for the request's parser.
// Log lines carry the request's short function name in front
// ("[DownloadAreaList]..."), go where sendFailedLog and emptyBodyLog say
// (the error logger unless the request says otherwise) and are cut at the
// request's limits (the download code's narrow ones unless it says
// otherwise).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"
#include "WrenBase/Log.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {
namespace details {

// Where a log line of the send goes.
struct LogTargetStruct {
    Wren::Base::LogLevel level;
    const char* logger;
};
inline constexpr LogTargetStruct kErrorLogTarget{Wren::Base::LogLevel::Error,
                                                 Wren::Base::LoggerName::kInventoryError};

// Which send-record setter carries the body.
enum class BodyCarrier { kNone, kRequestData, kSendData };

struct WebServiceRequestStruct {
    // GET bodies travel as request data; POST and PUT bodies as send data with
    // the standard pattern.
    WebServiceRequestStruct(const char* functionName, const char* methodName, std::string requestPath);

    const char* function;  // short name heading the log lines
    const char* method;    // "GET", "POST" or "PUT"
    std::string path;      // under "/OPCAL/Hornbeam/"
    BodyCarrier carrier;
    std::string body;  // the document text; ignored for kNone
    bool standardPattern;
    std::optional<unsigned int> timeoutMs;  // unset: the transport's default
    std::string module;                     // empty: the core service
    unsigned int site = kHostWorkstationID;

    // Followed by sendFailedJoin and "[MainError: %d],[SubError: %d]" when
    // the send fails.
    const char* sendFailedText = "failed";
    const char* sendFailedJoin = ", ";
    LogTargetStruct sendFailedLog = kErrorLogTarget;
    // Logged for an empty body; null logs the send-failed form with the
    // receive record's (cleared) error instead.
    const char* emptyBodyText = "failed, strRawData empty";
    LogTargetStruct emptyBodyLog = kErrorLogTarget;
    // False: an empty body is handed back without a line (the caller logs
    // it, or the request has no line for it).
    bool logsEmptyBody = true;
    Wren::Base::LogLimits limits = Wren::Base::kNarrowLogLimits;
    // A failed send with this sub error ends the request with success, so it
    // is not logged as a failure (0: every failed send is one).
    int acceptedSendSubError = 0;
};

enum class SendOutcome { kAnswered, kSendFailed, kEmptyBody };

SendOutcome SendWebServiceRequest(const WebServiceRequestStruct& request, std::string& answer,
                                  Wren::Base::Error::ErrorCode& error);

// A request body: one root object whose fields are set by their paths below
// it. Integers and flags are written as JSON integers (flags as 0 or 1),
// texts as strings.
class CRequestBody {
public:
    explicit CRequestBody(const std::string& root);

    // Any integer type keeps its value (an unsigned 0xFFFFFFFF stays
    // 4294967295: cast to int first where the wire wants -1).
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    CRequestBody& Set(const std::string& key, T value) {
        return SetInteger(key, static_cast<std::int64_t>(value));
    }
    CRequestBody& Set(const std::string& key, bool value) { return SetInteger(key, value ? 1 : 0); }
    CRequestBody& Set(const std::string& key, const std::string& value);
    CRequestBody& Set(const std::string& key, const char* value) { return Set(key, std::string(value)); }

    std::string Text() const;

private:
    CRequestBody& SetInteger(const std::string& key, std::int64_t value);

    std::string m_prefix;
    std::shared_ptr<Wirelink::CRapidJsonProto> m_doc;
};

// A parsed answer document; a body that is not JSON gives an empty document
// (every read then takes its default).
std::shared_ptr<Wirelink::CRapidJsonProto> ParseAnswer(const std::string& body);
// The same, parsing the body where it stands instead of a copy of it (for a
// caller that does not read the body again).
std::shared_ptr<Wirelink::CRapidJsonProto> ParseAnswer(std::string&& body);

}  // namespace details
}  // namespace Inventory
