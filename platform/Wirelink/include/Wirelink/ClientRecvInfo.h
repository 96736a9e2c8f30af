#pragma once
// The answer to one request as the transport fills it: the body text, the
// HTTP status and, for a failed exchange, the error. A new record holds no
// error; the transport sets one only when the exchange failed, so after a
// successful exchange GetVal_Error_code() reports success.

#include <string>
#include <utility>

#include "WrenBase/Error.h"

namespace Wirelink {

class CClientRecvInfo {
public:
    // The response body; may be empty.
    const std::string& GetVal_Receive_Data() const { return m_body; }
    void SetVal_Receive_Data(std::string body) { m_body = std::move(body); }
    // The body, moved out of the record (which then holds none).
    std::string TakeVal_Receive_Data() { return std::exchange(m_body, std::string()); }

    const Wren::Base::Error::ErrorCode& GetVal_Error_code() const { return m_error; }
    void SetVal_Error_code(const Wren::Base::Error::ErrorCode& error) { m_error = error; }

    // 0 until an HTTP answer arrived.
    int GetVal_Http_Status() const { return m_httpStatus; }
    void SetVal_Http_Status(int status) { m_httpStatus = status; }

    // Back to a new record's state, for a transport that reuses one.
    void Clear();

private:
    std::string m_body;
    Wren::Base::Error::ErrorCode m_error;
    int m_httpStatus = 0;
};

}  // namespace Wirelink
