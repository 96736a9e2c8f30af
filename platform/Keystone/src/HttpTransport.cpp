#include "HttpTransport.h"

#include <algorithm>
#include <new>
#include <utility>

#include "Keystone/StandInPaths.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Keystone {
namespace details {
namespace {

using Wren::Base::LoggerName::kCommLayer;

// Collects the answer body up to the cap.
struct ResponseSinkStruct {
    CURL* curl = nullptr;
    std::uint64_t limit = 0;
    std::string body;
    bool overflow = false;
    bool sized = false;  // room for the announced length was asked for
};

// Takes room for the whole body once its length is known (the headers are in
// when the first piece arrives), so that a large answer is not copied each
// time it outgrows its buffer. The room never exceeds the cap; an answer
// without a length, or one whose room cannot be had, grows as it comes.
void ReserveAnnouncedLength(ResponseSinkStruct& sink) {
    sink.sized = true;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(sink.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK || announced <= 0) {
        return;
    }
    const std::uint64_t room = std::min(static_cast<std::uint64_t>(announced), sink.limit);
    // With the room a JSON answer needs to be parsed where it stands; a large
    // one in the memory of an answer parsed before. Without room, it grows
    // piece by piece.
    sink.body = Wirelink::CRapidJsonProto::RoomForText(static_cast<size_t>(room) +
                                                       Wirelink::CRapidJsonProto::kInPlaceRoom);
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ResponseSinkStruct*>(user);
    const std::uint64_t bytes = static_cast<std::uint64_t>(size) * count;
    if (sink->body.size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0;  // libcurl ends the exchange with CURLE_WRITE_ERROR
    }
    if (!sink->sized) {
        ReserveAnnouncedLength(*sink);
    }
    try {
        sink->body.append(data, static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        sink->overflow = true;
        return 0;
    }
    return static_cast<size_t>(bytes);
}

bool IsTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return true;
        default:
            return false;
    }
}

int SubErrorOf(CURLcode code, bool overflow) {
    if (code == CURLE_OPERATION_TIMEDOUT) {
        return TransportError::kTimeout;
    }
    if (IsTlsFailure(code)) {
        return TransportError::kTlsFailure;
    }
    if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && overflow)) {
        return TransportError::kAnswerTooLarge;
    }
    return TransportError::kNoConnection;
}

bool Fail(Wirelink::CClientRecvInfo& recv, int subError, const char* description) {
    Wren::Base::Error::ErrorCode error = TransportError::Make(subError);
    error.SetDetail("description", description);
    recv.SetVal_Error_code(error);
    return false;
}

bool Append(CurlSlistPtr& list, const std::string& line) {
    curl_slist* extended = curl_slist_append(list.get(), line.c_str());
    if (extended == nullptr) {
        return false;
    }
    static_cast<void>(list.release());
    list.reset(extended);
    return true;
}

}  // namespace

CHttpTransport::CHttpTransport(const CSiteRouting& routing, HttpTransportSettingsStruct settings)
    : m_routing(routing), m_settings(std::move(settings)), m_handles(kMaxIdleHandles) {}

void CHttpTransport::WarnOnceAboutHost(const SiteEndpointStruct& endpoint) {
    const bool plain = endpoint.scheme == "http";
    if (!plain && !m_settings.insecureSkipTlsVerify) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_warnedMutex);
        if (!m_warnedHosts.insert(endpoint.host).second) {
            return;
        }
    }
    if (plain) {
        WREN_LOG(Warn, kCommLayer, "plain HTTP to %s: requests are not encrypted", endpoint.host.c_str());
    } else {
        WREN_LOG(Warn, kCommLayer, "TLS verification disabled for %s", endpoint.host.c_str());
    }
}

CurlSlistPtr CHttpTransport::BuildHeaders(const NetRequestStruct& request, const std::string& token) const {
    CurlSlistPtr list;
    bool ok = Append(list, "X-Request-Timeout-Ms: " + std::to_string(request.timeoutMs)) &&
              Append(list, "X-Site-Id: " + std::to_string(request.site)) && Append(list, "Accept: application/json") &&
              Append(list, "Expect:");  // no 100-continue round trip before large bodies
    if (ok && !token.empty()) {
        ok = Append(list, "X-Session-Token: " + token);
    }
    if (ok && !request.module.empty()) {
        ok = Append(list, "X-Module: " + request.module);
    }
    if (ok && request.pattern.has_value()) {
        ok = Append(list, "X-Request-Pattern: " + std::to_string(*request.pattern));
    }
    if (ok && request.bodySetter != Wirelink::CClientSendInfo::BodySetter::None) {
        ok = Append(list, std::string("X-Body-Setter: ") + BodySetterName(request.bodySetter));
    }
    if (ok) {
        // An empty value makes libcurl leave its own form content type off.
        ok = Append(list, request.body.empty() ? "Content-Type:" : "Content-Type: application/json");
    }
    return ok ? std::move(list) : CurlSlistPtr();
}

bool CHttpTransport::SetOptions(CURL* curl, const NetRequestStruct& request, const std::string& url,
                                curl_slist* headers, void* sink) const {
    const long timeoutMs = static_cast<long>(request.timeoutMs);
    const bool verify = !m_settings.insecureSkipTlsVerify;
    bool ok = curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_PROXY, "") == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_USERAGENT, "Keystone") == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                               static_cast<curl_off_t>(m_settings.maxResponseBytes)) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L) == CURLE_OK;
    if (ok && m_share.Get() != nullptr) {
        ok = curl_easy_setopt(curl, CURLOPT_SHARE, m_share.Get()) == CURLE_OK;
    }
    if (ok && !m_settings.caFile.empty()) {
        ok = curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.caFile.c_str()) == CURLE_OK;
    }
    if (!ok) {
        return false;
    }
    // A body goes along whatever the method (GET included); a POST or PUT
    // without one still says so with a zero length.
    const bool hasBody = !request.body.empty() || request.method == "POST" || request.method == "PUT";
    if (hasBody) {
        ok = curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data()) == CURLE_OK &&
             curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())) ==
                 CURLE_OK;
    } else {
        ok = curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    if (ok && request.method != (hasBody ? "POST" : "GET")) {
        ok = curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str()) == CURLE_OK;
    }
    return ok;
}

bool CHttpTransport::Exchange(const NetRequestStruct& request, Wirelink::CClientRecvInfo& recv) {
    SiteEndpointStruct endpoint;
    if (!m_routing.Lookup(request.site, endpoint)) {
        return Fail(recv, TransportError::kNoRoute, "no route to the site");
    }
    WarnOnceAboutHost(endpoint);

    std::string token;
    if (request.path != StandInPaths::kLogin && m_settings.tokenForSite) {
        token = m_settings.tokenForSite(request.site);
    }

    CCurlHandlePool::CLease lease = m_handles.Acquire();
    if (!lease) {
        return Fail(recv, TransportError::kNoConnection, "no transfer handle");
    }
    CURL* curl = lease.Get();
    curl_easy_reset(curl);  // keeps the handle's open connections

    CurlSlistPtr headers = BuildHeaders(request, token);
    ResponseSinkStruct sink;
    sink.curl = curl;
    sink.limit = m_settings.maxResponseBytes;
    const std::string url = endpoint.BaseUrl() + request.path;
    if (!headers || !SetOptions(curl, request, url, headers.get(), &sink)) {
        return Fail(recv, TransportError::kNoConnection, "transfer set-up failed");
    }

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        return Fail(recv, SubErrorOf(code, sink.overflow), curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    recv.SetVal_Http_Status(static_cast<int>(status));
    recv.SetVal_Receive_Data(std::move(sink.body));
    return true;
}

}  // namespace details
}  // namespace Keystone
