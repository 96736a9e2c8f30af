#pragma once
// One request as the transport sends it: method, path, body, module, pattern
// and time-out. Made per send and owned by one thread at a time.
//
// A request carries its body through one of two setters, and the transport
// reports which one (header "X-Body-Setter"): SetVal_Request_Data or
// SetVal_send_data. If both are called, the later one is the body. A request
// that calls neither has no body.

#include <optional>
#include <string>

#include "Wirelink/NetlibWrapper.h"

namespace Wirelink {

class CClientSendInfo {
public:
    enum class BodySetter { None, RequestData, SendData };

    // "GET", "POST" or "PUT".
    void SetVal_Method(const std::string& method) { m_method = method; }
    const std::string& GetVal_Method() const { return m_method; }

    // The request path, under "/OPCAL/Hornbeam/"; no host.
    void SetVal_URL(const std::string& url) { m_url = url; }
    const std::string& GetVal_URL() const { return m_url; }

    void SetVal_Request_Data(const std::string& body);
    const std::string& GetVal_Request_Data() const { return m_requestData; }

    void SetVal_send_data(const std::string& body);
    const std::string& GetVal_send_data() const { return m_sendData; }

    // The body the request carries (empty when it has none) and its setter.
    const std::string& GetBody() const;
    BodySetter GetBodySetter() const { return m_bodySetter; }

    void SetVal_Pattern(NetlibWrapper::RequestPattern pattern) { m_pattern = pattern; }
    // Unset unless SetVal_Pattern was called.
    std::optional<NetlibWrapper::RequestPattern> GetVal_Pattern() const { return m_pattern; }

    // Milliseconds. 0, like never calling it, leaves the library's default.
    void SetVal_Timeout(unsigned int timeoutMs);
    std::optional<unsigned int> GetVal_Timeout() const { return m_timeoutMs; }
    // The time-out this request travels with, the time-out factor applied.
    unsigned int GetEffectiveTimeoutMs() const { return NetlibWrapper::EffectiveTimeoutMs(m_timeoutMs); }

    // The server module ("integration.s", ...); empty for the core service.
    void SetVal_PMX_Plugin_ID(const std::string& module) { m_module = module; }
    const std::string& GetVal_PMX_Plugin_ID() const { return m_module; }

private:
    std::string m_method;
    std::string m_url;
    std::string m_requestData;
    std::string m_sendData;
    BodySetter m_bodySetter = BodySetter::None;
    std::optional<NetlibWrapper::RequestPattern> m_pattern;
    std::optional<unsigned int> m_timeoutMs;
    std::string m_module;
};

}  // namespace Wirelink
