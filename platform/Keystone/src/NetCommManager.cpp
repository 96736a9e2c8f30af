/*
 * Sends requests synchronously to a site and guarantees that a failure reaches the caller as an
 * error code, not as an exception. ClientSynSend checks the send record and copies it into a
 * NetRequestStruct, hands that to the active transport, then judges the HTTP status and body. An
 * installed transport takes precedence over the built-in HTTP one, which Configure rebuilds from
 * the routes and settings. The HTTP transport asks CLoginManager for session tokens, while the
 * login exchange itself sends through this class. m_mutex covers the transport pointers and the
 * default timeout and is not held during an exchange.
 */
#include "Keystone/NetCommManager.h"

#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "HeaderText.h"
#include "HttpTransport.h"
#include "Keystone/LoginManager.h"
#include "Wirelink/NetlibWrapper.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Keystone {
namespace {

using Wren::Base::LoggerName::kCommLayer;

// The comparison is case-sensitive, so "get" is refused.
bool IsKnownMethod(const std::string& method) {
    return method == "GET" || method == "POST" || method == "PUT" || method == "DELETE";
}

// Fills `request` from the send record; the reason when the record cannot
// travel as it is.
const char* PrepareRequest(const Wirelink::CClientSendInfo& send, unsigned int site, unsigned int defaultTimeoutMs,
                           NetRequestStruct& request) {
    // All checks come before the first write to `request`, so a refused record leaves it
    // untouched. A null return means the request is ready.
    if (!IsKnownMethod(send.GetVal_Method())) {
        return "method is not GET, POST, PUT or DELETE";
    }
    const std::string& path = send.GetVal_URL();
    if (path.empty() || path.front() != '/' || !details::IsHeaderSafeToken(path)) {
        return "path is not an absolute path of visible characters";
    }
    if (!details::IsHeaderSafeToken(send.GetVal_PMX_Plugin_ID())) {
        return "module holds characters a header cannot carry";
    }
    request.site = site;
    request.method = send.GetVal_Method();
    request.path = path;
    request.body = send.GetBody();
    request.bodySetter = send.GetBodySetter();
    request.module = send.GetVal_PMX_Plugin_ID();
    if (send.GetVal_Pattern().has_value()) {
        request.pattern = static_cast<int>(*send.GetVal_Pattern());
    }
    // The record's own timeout wins over the configured default, and either one passes through
    // EffectiveTimeoutMs.
    request.timeoutMs = Wirelink::NetlibWrapper::EffectiveTimeoutMs(send.GetVal_Timeout().value_or(defaultTimeoutMs));
    return nullptr;
}

Wren::Base::Error::ErrorCode Described(int subError, const std::string& description) {
    Wren::Base::Error::ErrorCode error = TransportError::Make(subError);
    error.SetDetail("description", description);
    return error;
}

// Whether the body is the server's envelope of a refusal: its own error,
// which the caller reads and reports, whatever status came with it.
bool IsServerRefusal(const std::string& body) {
    Wirelink::CRapidJsonProto envelope;
    // A body that is not JSON, or that has no error code or the code 0, is no refusal.
    return envelope.parse(body) && envelope.get_int64("/ResponseStatus/ErrorCode", 0) != 0;
}

// Whether an answer is one the caller is to read. A status of 0 comes from a
// transport that speaks no HTTP; 401 is the login exchange's to read.
bool IsReadableAnswer(const Wirelink::CClientRecvInfo& recv) {
    // For example, 204 is readable, and so is 500 with a JSON envelope whose ErrorCode is 7. A 502
    // with an HTML page is not, and ClientSynSend reports it as kHttpStatus.
    const int status = recv.GetVal_Http_Status();
    if (status == 0 || (status >= 200 && status < 300) || status == 401) {
        return true;
    }
    return IsServerRefusal(recv.GetVal_Receive_Data());
}

std::shared_ptr<INetTransport> MakeHttpTransport(const CSiteRouting& routing, const CKeystoneConfig& config) {
    details::HttpTransportSettingsStruct settings;
    settings.caFile = config.caFile;
    settings.insecureSkipTlsVerify = config.insecureSkipTlsVerify;
    settings.maxResponseBytes = config.maxResponseBytes;
    // The token is looked up when the transport calls this, not when it is built, so a new login
    // needs no new transport.
    settings.tokenForSite = [](unsigned int site) { return CLoginManager::Instance().SessionTokenForSite(site); };
    return std::make_shared<details::CHttpTransport>(routing, std::move(settings));
}

}  // namespace

// m_routing must be constructed before m_http, which is built from it. The default configuration
// gives ActiveTransport something to return before Configure has run.
CNetCommManager::CNetCommManager() : m_http(MakeHttpTransport(m_routing, CKeystoneConfig())) {}

// Replaces the former routes entirely. A route that cannot be used is logged and left out while
// the others still take effect, so the caller gets no failure result.
void CNetCommManager::Configure(const CKeystoneConfig& config) {
    m_routing.Clear();
    std::string reason;
    if (!config.server.host.empty() && !m_routing.SetConfiguredRoute(0, config.server, &reason)) {
        WREN_LOG(Error, kCommLayer, "central server not usable: %s", reason.c_str());
    }
    for (const SiteRouteStruct& route : config.sites) {
        if (!m_routing.SetConfiguredRoute(route.site, route.endpoint, &reason)) {
            WREN_LOG(Error, kCommLayer, "route of site %u not usable: %s", route.site, reason.c_str());
        }
    }
    std::shared_ptr<INetTransport> http = MakeHttpTransport(m_routing, config);
    // Taken only once the new transport is complete, so that the pointer and the default timeout
    // change together. A request already running holds its own shared_ptr and finishes on the old
    // transport.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_http = std::move(http);
    m_defaultTimeoutMs = config.defaultTimeoutMs;
}

std::shared_ptr<INetTransport> CNetCommManager::InstallTransport(std::shared_ptr<INetTransport> transport) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The swap hands the previous transport back to the caller, who can install it again later.
    // Passing null removes the installed one and brings the HTTP transport back into use.
    std::swap(m_installed, transport);
    return transport;
}

unsigned int CNetCommManager::GetDefaultTimeoutMs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_defaultTimeoutMs;
}

std::shared_ptr<INetTransport> CNetCommManager::ActiveTransport() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_installed ? m_installed : m_http;
}

bool CNetCommManager::ClientSynSend(std::shared_ptr<Wirelink::CClientRecvInfo> const& recv,
                                    std::shared_ptr<Wirelink::CClientSendInfo> const& send, unsigned int site) {
    // Without a receive record there is nowhere to put the error, so it goes to SetLastError
    // instead.
    if (!recv) {
        Wren::Base::Error::SetLastError(Described(TransportError::kInvalidRequest, "no receive record"));
        WREN_LOG(Warn, kCommLayer, "request to site %u refused: no receive record", site);
        return false;
    }
    recv->Clear();
    try {
        NetRequestStruct request;
        const char* problem = send ? PrepareRequest(*send, site, GetDefaultTimeoutMs(), request) : "no send record";
        if (problem != nullptr) {
            recv->SetVal_Error_code(Described(TransportError::kInvalidRequest, problem));
            WREN_LOG(Warn, kCommLayer, "request to site %u refused: %s", site, problem);
            return false;
        }

        // The local shared_ptr keeps the transport alive for the whole exchange even if another
        // thread replaces it meanwhile.
        const std::shared_ptr<INetTransport> transport = ActiveTransport();
        const auto start = std::chrono::steady_clock::now();
        const bool answered = transport->Exchange(request, *recv);
        const long long elapsedMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();

        // An answer can arrive and still be a failure: a status such as 502 without a server
        // envelope has nothing for the caller to read. The status is also stored as its own
        // detail, so callers need not parse the description.
        if (answered && !IsReadableAnswer(*recv)) {
            Wren::Base::Error::ErrorCode error =
                Described(TransportError::kHttpStatus, "HTTP status " + std::to_string(recv->GetVal_Http_Status()));
            error.SetDetail("http_status", std::to_string(recv->GetVal_Http_Status()));
            recv->SetVal_Error_code(error);
            WREN_LOG(Warn, kCommLayer, "%s %s site %u failed, HTTP status %d, %lld ms", request.method.c_str(),
                     request.path.c_str(), site, recv->GetVal_Http_Status(), elapsedMs);
            return false;
        }
        if (answered) {
            // Success here means only that a readable answer arrived. A refusal inside the body
            // still has to be read by the caller, as LoginExchange does with its envelope.
            recv->SetVal_Error_code(Wren::Base::Error::ErrorCode());
            WREN_LOG(Info, kCommLayer, "%s %s site %u status %d, %lld ms", request.method.c_str(),
                     request.path.c_str(), site, recv->GetVal_Http_Status(), elapsedMs);
            return true;
        }
        // A transport may return false without setting an error. The record would then look like a
        // success, so a general reason is filled in.
        if (recv->GetVal_Error_code().IsSuccess()) {
            recv->SetVal_Error_code(Described(TransportError::kNoConnection, "transport gave no reason"));
        }
        const Wren::Base::Error::ErrorCode& error = recv->GetVal_Error_code();
        WREN_LOG(Warn, kCommLayer, "%s %s site %u failed, sub error %d (%s), %lld ms", request.method.c_str(),
                 request.path.c_str(), site, error.GetSubError(), error.GetDetail("description").c_str(), elapsedMs);
        return false;
    } catch (const std::exception&) {
        // Nothing may leave this call as an exception; the request simply
        // did not go through.
        recv->SetVal_Error_code(Described(TransportError::kNoConnection, "transport raised an exception"));
    } catch (...) {
        // Catches thrown values that do not derive from std::exception. Both handlers continue to
        // the common log line and the false return below.
        recv->SetVal_Error_code(Described(TransportError::kNoConnection, "transport raised an exception"));
    }
    WREN_LOG(Warn, kCommLayer, "request to site %u failed: transport raised an exception", site);
    return false;
}

}  // namespace Keystone
