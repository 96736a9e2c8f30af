#pragma once
// CRequestInFlight: one web-service request sent on a thread of its own while
// the caller goes on with other work (applying the page it already holds);
// Wait gives exactly what SendWebServiceRequest would have given.
//
//   details::CRequestInFlight next(MakeElementsRequest(request, "..."));
//   ApplyThePageHeldNow();
//   const SendOutcome outcome = next.Wait(raw, error);
//
// The transport is shared by every thread, so the request goes out as it
// would from the caller. When no thread can be started the request is sent
// by Wait itself. The destructor waits for an answer that was never taken.

#include <string>
#include <thread>

#include "Download/WebServiceComm/WebServiceSend.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

class CRequestInFlight {
public:
    explicit CRequestInFlight(WebServiceRequestStruct request);
    ~CRequestInFlight();
    CRequestInFlight(const CRequestInFlight&) = delete;
    CRequestInFlight& operator=(const CRequestInFlight&) = delete;

    // Once: the outcome, the body into `answer`, the transport's error into
    // `error` on a failed send (left as it was otherwise).
    SendOutcome Wait(std::string& answer, Wren::Base::Error::ErrorCode& error);

private:
    void Send();

    const WebServiceRequestStruct m_request;
    std::string m_answer;
    Wren::Base::Error::ErrorCode m_error;  // the transport's, when the send failed
    SendOutcome m_outcome = SendOutcome::kSendFailed;
    bool m_sent = false;
    std::thread m_thread;
};

}  // namespace details
}  // namespace Inventory
