#pragma once
// CRequestInFlight: one web-service request sent on a thread of its own while
// the caller goes on with other work (applying the page it already holds);
// Wait gives exactly what SendWebServiceRequest would have given.
//
//   details::CRequestInFlight next(MakeElementsRequest(request, "..."));
//   ApplyThePageHeldNow();
//   const SendOutcome outcome = next.Wait(raw, error);
//
// A reader, when given, runs on the same thread once the request is
// answered (never for a failed send or an empty body), and is handed the
// body to keep: the caller's next page is parsed while it still applies the
// one in hand, and Wait hands out what the reader left of the body (nothing,
// when it took it). What the reader writes is the caller's to read once Wait
// returned; an exception it throws is thrown again by Wait.
//
// The lines the send writes on its thread (a failed send, an empty body)
// are held and written by Wait (or, for an answer never taken, by the
// destructor) on the caller's thread, where SendWebServiceRequest would
// have written them: a page the caller finishes meanwhile keeps its lines
// before them. The reader holds its own lines where it must.
//
// The transport is shared by every thread, so the request goes out as it
// would from the caller. When no thread can be started the request is sent
// (and read) by Wait itself. The destructor waits for an answer that was
// never taken, reader included.

#include <exception>
#include <functional>
#include <string>
#include <thread>

#include "Download/WebServiceComm/WebServiceSend.h"
#include "WrenBase/Error.h"
#include "WrenBase/LogHold.h"

namespace Inventory {
namespace details {

class CRequestInFlight {
public:
    using Reader = std::function<void(std::string&& answer)>;

    explicit CRequestInFlight(WebServiceRequestStruct request, Reader reader = Reader());
    ~CRequestInFlight();
    CRequestInFlight(const CRequestInFlight&) = delete;
    CRequestInFlight& operator=(const CRequestInFlight&) = delete;

    // Waits until the request is answered and read, writing nothing yet:
    // what the reader left is the caller's to look at before Wait.
    void Join();
    // Once: the lines the send wrote, then the outcome, the body into `answer`, the transport's error into
    // `error` on a failed send (left as it was otherwise).
    SendOutcome Wait(std::string& answer, Wren::Base::Error::ErrorCode& error);

private:
    void Send();

    const WebServiceRequestStruct m_request;
    const Reader m_reader;
    std::string m_answer;
    Wren::Base::Error::ErrorCode m_error;  // the transport's, when the send failed
    SendOutcome m_outcome = SendOutcome::kSendFailed;
    std::exception_ptr m_failure;  // thrown by the send or the reader
    Wren::Base::CHeldLogLines m_lines;  // written by the send, for Wait
    bool m_sent = false;
    std::thread m_thread;
};

}  // namespace details
}  // namespace Inventory
