#pragma once
// CHttpTransport: the default INetTransport, HTTP/1.1 over libcurl.
//
// - The site's endpoint comes from the routing table; no entry: kNoRoute.
// - HTTPS checks the certificate chain (the configured CA file, else the
//   system's) and the host name. InsecureSkipTlsVerify turns both checks
//   off; the first exchange with each host then logs a warning, as does the
//   first plain-HTTP exchange with each host.
// - Headers of docs/standin-protocol.md; the session token comes from
//   `tokenForSite` and is left off the login exchange.
// - No proxy, no redirects, no protocol but http and https.
// - The answer body is capped at maxResponseBytes (kAnswerTooLarge).

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "CurlHandles.h"
#include "Keystone/NetTransport.h"
#include "Keystone/SiteRouting.h"

namespace Keystone {
namespace details {

struct HttpTransportSettingsStruct {
    std::string caFile;
    bool insecureSkipTlsVerify = false;
    std::uint64_t maxResponseBytes = 0;
    // The token for requests to a site ("" for none). Called without any
    // lock of the transport held; it may itself send (a remote login).
    std::function<std::string(unsigned int site)> tokenForSite;
};

class CHttpTransport : public INetTransport {
public:
    static constexpr std::size_t kMaxIdleHandles = 16;

    CHttpTransport(const CSiteRouting& routing, HttpTransportSettingsStruct settings);
    ~CHttpTransport() override = default;

    bool Exchange(const NetRequestStruct& request, Wirelink::CClientRecvInfo& recv) override;

private:
    void WarnOnceAboutHost(const SiteEndpointStruct& endpoint);
    CurlSlistPtr BuildHeaders(const NetRequestStruct& request, const std::string& token) const;
    bool SetOptions(CURL* curl, const NetRequestStruct& request, const std::string& url, curl_slist* headers,
                    void* sink) const;

    const CSiteRouting& m_routing;
    const HttpTransportSettingsStruct m_settings;
    CCurlShare m_share;          // outlives every handle of the pool
    CCurlHandlePool m_handles;

    std::mutex m_warnedMutex;
    std::set<std::string> m_warnedHosts;
};

}  // namespace details
}  // namespace Keystone
