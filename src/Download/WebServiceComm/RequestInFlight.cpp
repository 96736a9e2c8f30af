#include "Download/WebServiceComm/RequestInFlight.h"

#include <system_error>
#include <utility>

namespace Inventory {
namespace details {

CRequestInFlight::CRequestInFlight(WebServiceRequestStruct request, Reader reader)
    : m_request(std::move(request)), m_reader(std::move(reader)) {
    try {
        m_thread = std::thread([this] { Send(); });
    } catch (const std::system_error&) {
        // No thread to be had: Wait sends it.
    }
}

CRequestInFlight::~CRequestInFlight() {
    Join();
    try {
        m_lines.WriteAll();  // an answer never taken: its lines are not lost
    } catch (...) {
        // No memory to write them: they go with the request.
    }
}

void CRequestInFlight::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CRequestInFlight::Send() {
    const Wren::Base::CLogLineHold hold(m_lines);
    try {
        m_outcome = SendWebServiceRequest(m_request, m_answer, m_error);
        if (m_outcome == SendOutcome::kAnswered && m_reader) {
            m_reader(std::move(m_answer));
        }
    } catch (...) {
        m_failure = std::current_exception();  // for Wait, on the caller's thread
    }
    m_sent = true;
}

SendOutcome CRequestInFlight::Wait(std::string& answer, Wren::Base::Error::ErrorCode& error) {
    Join();
    if (!m_sent) {
        Send();
    }
    m_lines.WriteAll();
    if (m_failure) {
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
    answer = std::move(m_answer);
    if (m_outcome == SendOutcome::kSendFailed) {
        error = m_error;
    }
    return m_outcome;
}

}  // namespace details
}  // namespace Inventory
