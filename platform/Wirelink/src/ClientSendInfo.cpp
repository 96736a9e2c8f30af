/*
 * Keeps a request's two possible bodies apart; the setter called last decides which one GetBody
 * returns.
 */
#include "Wirelink/ClientSendInfo.h"

namespace Wirelink {

void CClientSendInfo::SetVal_Request_Data(const std::string& body) {
    m_requestData = body;
    m_bodySetter = BodySetter::RequestData;
}

void CClientSendInfo::SetVal_send_data(const std::string& body) {
    m_sendData = body;
    m_bodySetter = BodySetter::SendData;
}

const std::string& CClientSendInfo::GetBody() const {
    // Static, because the reference returned when no setter has run must outlive the call.
    static const std::string kNoBody;
    switch (m_bodySetter) {
        case BodySetter::RequestData:
            return m_requestData;
        case BodySetter::SendData:
            return m_sendData;
        case BodySetter::None:
            break;
    }
    return kNoBody;
}

void CClientSendInfo::SetVal_Timeout(unsigned int timeoutMs) {
    // Zero unsets the time-out: 5000 and then 0 leaves no value, not 0.
    if (timeoutMs == 0) {
        m_timeoutMs.reset();
    } else {
        m_timeoutMs = timeoutMs;
    }
}

}  // namespace Wirelink
