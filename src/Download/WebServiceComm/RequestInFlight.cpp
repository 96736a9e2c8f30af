#include "Download/WebServiceComm/RequestInFlight.h"

#include <system_error>
#include <utility>

namespace Inventory {
namespace details {

CRequestInFlight::CRequestInFlight(WebServiceRequestStruct request) : m_request(std::move(request)) {
    try {
        m_thread = std::thread([this] { Send(); });
    } catch (const std::system_error&) {
        // No thread to be had: Wait sends it.
    }
}

CRequestInFlight::~CRequestInFlight() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CRequestInFlight::Send() {
    m_outcome = SendWebServiceRequest(m_request, m_answer, m_error);
    m_sent = true;
}

SendOutcome CRequestInFlight::Wait(std::string& answer, Wren::Base::Error::ErrorCode& error) {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (!m_sent) {
        Send();
    }
    answer = std::move(m_answer);
    if (m_outcome == SendOutcome::kSendFailed) {
        error = m_error;
    }
    return m_outcome;
}

}  // namespace details
}  // namespace Inventory
