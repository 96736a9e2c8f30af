#include "Keystone/SiteRouting.h"

#include <iterator>

namespace Keystone {

bool CSiteRouting::SetConfiguredRoute(unsigned int site, SiteEndpointStruct endpoint, std::string* reason) {
    if (!ValidateEndpoint(endpoint, reason)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[site] = RouteStruct{std::move(endpoint), Source::kConfigured};
    return true;
}

bool CSiteRouting::AddDownloadedRoute(unsigned int site, const std::string& address, int port,
                                      const std::string& scheme, std::string* reason) {
    if (site == 0) {
        if (reason != nullptr) {
            *reason = "site 0 is the configured central server";
        }
        return false;
    }
    SiteEndpointStruct endpoint{scheme, address, port};
    if (!ValidateEndpoint(endpoint, reason)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_routes.find(site);
    if (found != m_routes.end() && found->second.source == Source::kConfigured) {
        if (reason != nullptr) {
            *reason = "the site has a configured route";
        }
        return false;
    }
    m_routes[site] = RouteStruct{std::move(endpoint), Source::kDownloaded};
    return true;
}

bool CSiteRouting::Lookup(unsigned int site, SiteEndpointStruct& endpoint) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_routes.find(site);
    if (found == m_routes.end()) {
        return false;
    }
    endpoint = found->second.endpoint;
    return true;
}

bool CSiteRouting::GetSource(unsigned int site, Source& source) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_routes.find(site);
    if (found == m_routes.end()) {
        return false;
    }
    source = found->second.source;
    return true;
}

void CSiteRouting::Remove(unsigned int site) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes.erase(site);
}

void CSiteRouting::ClearDownloaded() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_routes.begin(); it != m_routes.end();) {
        it = it->second.source == Source::kDownloaded ? m_routes.erase(it) : std::next(it);
    }
}

void CSiteRouting::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes.clear();
}

}  // namespace Keystone
