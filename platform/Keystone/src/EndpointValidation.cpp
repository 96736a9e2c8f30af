// The form an endpoint must have before the transport builds a URL from it.
// Host texts are checked character by character rather than handed to a URL
// parser, so that nothing of a downloaded record can add user information,
// a port, a path or a header to the request.

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Keystone/SiteRouting.h"

namespace Keystone {
namespace {

constexpr std::size_t kMaxHostNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsAllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsIpv4Literal(const std::string& host) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool IsIpv6Literal(const std::string& host) {
    in6_addr address{};
    return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

// RFC 1123 host names. A last label of digits only is refused: resolvers
// read such names ("10.1", "1.2.3") as abbreviated IPv4 addresses.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > kMaxHostNameLength) {
        return false;
    }
    std::string_view lastLabel;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > kMaxLabelLength || label.front() == '-' || label.back() == '-') {
            return false;
        }
        if (!std::all_of(label.begin(), label.end(), [](char c) { return IsAsciiAlnum(c) || c == '-'; })) {
            return false;
        }
        lastLabel = label;
        start = dot + 1;
    }
    return !IsAllDigits(lastLabel);
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Refuse(std::string* reason, const char* why) {
    if (reason != nullptr) {
        *reason = why;
    }
    return false;
}

}  // namespace

bool CSiteRouting::ValidateEndpoint(SiteEndpointStruct& endpoint, std::string* reason) {
    const std::string scheme = ToLower(endpoint.scheme);
    if (scheme != "http" && scheme != "https") {
        return Refuse(reason, "scheme is not http or https");
    }
    if (endpoint.port < 1 || endpoint.port > 65535) {
        return Refuse(reason, "port is not in 1..65535");
    }
    std::string host = endpoint.host;
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    if (bracketed) {
        host = host.substr(1, host.size() - 2);
        if (!IsIpv6Literal(host)) {
            return Refuse(reason, "bracketed host is not an IPv6 address");
        }
    } else if (!IsIpv4Literal(host) && !IsIpv6Literal(host) && !IsHostName(host)) {
        return Refuse(reason, "host is not a host name or IP address");
    }
    endpoint.scheme = scheme;
    endpoint.host = IsIpv6Literal(host) ? host : ToLower(host);
    return true;
}

std::string SiteEndpointStruct::BaseUrl() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace Keystone
