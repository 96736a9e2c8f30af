#pragma once
// CSiteRouting: which server answers for which site id.
//
// Site 0 is the central server of the configuration; every other id is a
// remote site. Entries come from two sources:
//   configured   the configuration text (InitKeystone); trusted as given,
//                but still checked for form.
//   downloaded   the site list the library downloads ("Address", "Port").
//                A downloaded entry never replaces a configured one and
//                never names site 0, so that a tampered site record cannot
//                redirect the session to another host.
// Every entry passes ValidateEndpoint before it is stored:
//   scheme  "http" or "https" (case-insensitive, stored lower case)
//   host    a host name (labels of letters, digits and '-', not starting or
//           ending with '-', at most 63 characters each and 253 in all, the
//           last label not all digits), a dotted IPv4 address, or an IPv6
//           address with or without brackets (no zone). So no user
//           information, port, path, whitespace or control characters.
//   port    1 to 65535
// Thread safe.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Keystone {

struct SiteEndpointStruct {
    std::string scheme = "https";
    std::string host;  // IPv6 without brackets
    int port = 443;

    // "https://host:443", with brackets around an IPv6 host.
    std::string BaseUrl() const;
    bool operator==(const SiteEndpointStruct& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

class CSiteRouting {
public:
    enum class Source { kConfigured, kDownloaded };

    // Checks and normalises an endpoint (see above). False with a reason
    // that names the rule, never echoing the rejected text.
    static bool ValidateEndpoint(SiteEndpointStruct& endpoint, std::string* reason = nullptr);

    // A configured entry: replaces any entry of the site.
    bool SetConfiguredRoute(unsigned int site, SiteEndpointStruct endpoint, std::string* reason = nullptr);

    // An entry learnt from a downloaded site record. Refused for site 0, for
    // a site with a configured entry, and for an endpoint that fails
    // validation. A valid record replaces an earlier downloaded one.
    bool AddDownloadedRoute(unsigned int site, const std::string& address, int port,
                            const std::string& scheme = "https", std::string* reason = nullptr);

    // The endpoint for the site; false when none is known.
    bool Lookup(unsigned int site, SiteEndpointStruct& endpoint) const;
    bool GetSource(unsigned int site, Source& source) const;

    void Remove(unsigned int site);
    void ClearDownloaded();
    void Clear();

private:
    struct RouteStruct {
        SiteEndpointStruct endpoint;
        Source source = Source::kConfigured;
    };

    mutable std::mutex m_mutex;
    std::map<unsigned int, RouteStruct> m_routes;
};

}  // namespace Keystone
