#pragma once
// INetTransport: what carries one request of CNetCommManager::ClientSynSend
// to a server and brings the answer back.
//
// The default transport speaks HTTP(S) through libcurl; tests install a
// scripted one (CNetCommManager::InstallTransport). A transport sees the
// request as CNetCommManager prepared it: the method and path checked, the
// body taken from whichever setter the caller used, the effective time-out
// computed (the request's own or the configured default, times the
// process-wide factor).
//
// Outcome rules every transport keeps:
//   true   an answer arrived. recv holds its body (possibly empty) and, for
//          HTTP, the status code. The transport passes on every status;
//          CNetCommManager then fails an answer whose status is not a success
//          (see kHttpStatus).
//   false  no answer arrived. recv's error has sub-system 2, main error 20
//          and one of the sub errors below; the body may still hold data (a
//          scripted transport can answer "failed, with data").
// Transports are called from many threads at once and must be thread safe.

#include <optional>
#include <string>

#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "WrenBase/Error.h"

namespace Keystone {

// Error values of a failed exchange (sub-system 2, main error 20). The sub
// errors stay clear of 0, 10, 217, 1126, 3208 and 40001, which callers read
// as success or as "apply anyway".
namespace TransportError {
inline constexpr int kSubSystem = 2;
inline constexpr int kMainError = 20;

inline constexpr int kNoConnection = 3001;    // refused, reset, closed early, unresolvable host
inline constexpr int kTimeout = 3002;         // no complete answer within the time-out
inline constexpr int kTlsFailure = 3003;      // handshake, certificate or host-name check failed
inline constexpr int kNoRoute = 3004;         // no valid address known for the site
inline constexpr int kAnswerTooLarge = 3005;  // the body exceeded the configured maximum
inline constexpr int kInvalidRequest = 3006;  // no send record, unknown method, malformed path or module
inline constexpr int kHttpStatus = 3009;      // answered with a status other than 2xx or 401, and no refusal in the body

Wren::Base::Error::ErrorCode Make(int subError);
}  // namespace TransportError

// One request as a transport receives it.
struct NetRequestStruct {
    unsigned int site = 0;  // 0: the central server
    std::string method;     // "GET", "POST", "PUT" or "DELETE"
    std::string path;       // "/OPCAL/Hornbeam/...", no host
    std::string body;       // empty when the request carries none
    Wirelink::CClientSendInfo::BodySetter bodySetter = Wirelink::CClientSendInfo::BodySetter::None;
    std::string module;                  // empty for the core service
    std::optional<int> pattern;          // unset unless the caller set one
    unsigned int timeoutMs = 0;          // effective time-out, never 0
};

// "request_data", "send_data" or "" (no body): the X-Body-Setter value.
const char* BodySetterName(Wirelink::CClientSendInfo::BodySetter setter);

class INetTransport {
public:
    virtual ~INetTransport() = default;

    // Carries one request synchronously on the calling thread (see above).
    virtual bool Exchange(const NetRequestStruct& request, Wirelink::CClientRecvInfo& recv) = 0;
};

}  // namespace Keystone
