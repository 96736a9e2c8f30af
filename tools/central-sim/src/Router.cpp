/*
 * Picks the handler for a request by method and path pattern, and carries the request and its
 * reply through that handler. A pattern's count of non-parameter segments, stored when the route
 * is added, decides which match wins in a lookup. A shared mutex lets lookups run together while a
 * change to the routes waits for them.
 */
#include "central_sim/Router.h"

#include <mutex>

namespace CentralSim {
namespace details {
namespace {

// Empty segments are dropped, so "/a//b/" gives a and b, and "/" gives none. The views point into
// the text behind `path`, which must outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) {
            segments.push_back(path.substr(start, end - start));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return segments;
}

bool IsParameter(std::string_view segment) {
    // Two is the shortest length with both braces, so the name length size - 2 in MatchPathPattern
    // cannot wrap; "{}" gives an empty name.
    return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}

}  // namespace
}  // namespace details

bool MatchPathPattern(std::string_view pattern, std::string_view path, std::map<std::string, std::string>* params) {
    const auto want = details::Segments(pattern);
    const auto have = details::Segments(path);
    if (want.size() != have.size()) {
        return false;
    }
    // Values collect aside so a mismatch in a later segment leaves the caller's map untouched.
    // Pattern "/a/{id}" and path "/a/7" give id = 7.
    std::map<std::string, std::string> found;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (details::IsParameter(want[i])) {
            found[std::string(want[i].substr(1, want[i].size() - 2))] = std::string(have[i]);
        } else if (want[i] != have[i]) {
            return false;
        }
    }
    if (params) {
        *params = std::move(found);
    }
    return true;
}

CCall::CCall(std::string method, std::string path, const rapidjson::Value& body, const SessionStruct* session,
             SiteContextStruct site, PageFaultsStruct pageFaults)
    : method_(std::move(method)),
      path_(std::move(path)),
      body_(body),
      session_(session),
      site_(site),
      pageFaults_(pageFaults) {}

std::string CCall::PathParam(const std::string& name) const {
    const auto it = params_.find(name);
    return it == params_.end() ? std::string() : it->second;
}

bool CCall::PathParamId(const std::string& name, std::uint32_t& id) const {
    const std::string text = PathParam(name);
    // Ten digits hold the largest 32-bit id, 4294967295, and keep the 64-bit sum far from
    // overflow. `id` is written only on success.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFULL) {
        return false;
    }
    id = static_cast<std::uint32_t>(value);
    return true;
}

// Turns the call into an error reply: a raw body set earlier is no longer sent and data already
// written is dropped.
void CCall::Fail(unsigned httpStatus, int errorModule, int errorCode, std::string_view info) {
    httpStatus_ = httpStatus;
    raw_ = false;
    reply_.Data().SetObject();
    reply_.SetStatus(errorModule, errorCode, info);
}

void CCall::SetRawBody(std::string text) {
    raw_ = true;
    rawBody_ = std::move(text);
}

std::string CCall::BodyText() const {
    return raw_ ? rawBody_ : reply_.ToString();
}

void CRouter::Add(const std::string& method, const std::string& pattern, HandlerFn handler) {
    int literals = 0;
    for (std::string_view segment : details::Segments(pattern)) {
        literals += details::IsParameter(segment) ? 0 : 1;
    }
    std::unique_lock lock(mutex_);
    for (RouteStruct& route : routes_) {
        // Adding the same method and pattern again replaces the handler in place, so a later
        // registration can wrap an earlier one.
        if (route.method == method && route.pattern == pattern) {
            route.handler = std::move(handler);
            return;
        }
    }
    routes_.push_back(RouteStruct{method, pattern, literals, std::move(handler)});
}

HandlerFn CRouter::Find(const std::string& method, const std::string& path,
                        std::map<std::string, std::string>& params) const {
    std::shared_lock lock(mutex_);
    const RouteStruct* best = nullptr;
    std::map<std::string, std::string> bestParams;
    for (const RouteStruct& route : routes_) {
        std::map<std::string, std::string> found;
        // A route needs strictly more literals to win, so "/a/b" (2) beats "/a/{x}" (1) and a tie
        // stays with the route added first.
        if (route.method == method && (!best || route.literals > best->literals) &&
            MatchPathPattern(route.pattern, path, &found)) {
            best = &route;
            bestParams = std::move(found);
        }
    }
    if (!best) {
        return nullptr;
    }
    params = std::move(bestParams);
    // The handler is returned by value, so it runs after the lock is released.
    return best->handler;
}

}  // namespace CentralSim
