#pragma once
// The route table: handlers keyed by (method, path pattern), where a pattern
// segment "{name}" takes one path segment as a parameter
// ("/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas/{areaId}").
//
// A handler receives a CCall: the parsed request, the answering site's model
// and session, and an envelope to fill. Adding an endpoint is one Add call;
// list endpoints hand their list shape to the paging helpers of Paging.h.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "central_sim/Envelope.h"
#include "central_sim/Sessions.h"

namespace CentralSim {

class CInventoryModel;
class CPushQueue;

// What a handler may reach of the listener that answers.
struct SiteContextStruct {
    std::uint32_t siteId;
    CInventoryModel& model;
    CSessionStore& sessions;
    CPushQueue& push;
};

// Page faults the paging helpers apply to the list they write.
struct PageFaultsStruct {
    bool missingTotalNum = false;
    bool duplicateIds = false;
    bool ignorePageIndex = false;
    int shortBy = 0;
    // Every page full of records whose ids were never sent before (copies of
    // the list's records, or records of ids only when it has none), announcing a total
    // of 2147483647: a list without end.
    bool endless = false;
    int endlessPageRecords = 0;  // 0: the page size asked
};

class CCall {
public:
    CCall(std::string method, std::string path, const rapidjson::Value& body, const SessionStruct* session,
          SiteContextStruct site, PageFaultsStruct pageFaults);
    CCall(const CCall&) = delete;
    CCall& operator=(const CCall&) = delete;

    const std::string& Method() const { return method_; }
    const std::string& Path() const { return path_; }
    // The value of "{name}" in the matched pattern; empty when there is none.
    std::string PathParam(const std::string& name) const;
    // The parameter as an id (decimal, below 2^32); false when it is not one.
    bool PathParamId(const std::string& name, std::uint32_t& id) const;
    // The request body: an object, empty when the request carried none.
    const rapidjson::Value& Body() const { return body_; }
    // The caller's session; null only on the login path.
    const SessionStruct* Session() const { return session_; }
    // The answering listener's site, model, sessions and push queue.
    std::uint32_t SiteId() const { return site_.siteId; }
    CInventoryModel& Model() { return site_.model; }
    CSessionStore& Sessions() { return site_.sessions; }
    CPushQueue& Push() { return site_.push; }
    const PageFaultsStruct& PageFaults() const { return pageFaults_; }

    // The answer: a success envelope unless the handler says otherwise.
    CEnvelope& Reply() { return reply_; }
    void Fail(unsigned httpStatus, int errorModule, int errorCode, std::string_view info = {});
    // Answers with `text` in place of the envelope (for endpoints whose
    // answer is a raw text).
    void SetRawBody(std::string text);

    unsigned HttpStatus() const { return httpStatus_; }
    std::string BodyText() const;

    void SetPathParams(std::map<std::string, std::string> params) { params_ = std::move(params); }

private:
    const std::string method_;
    const std::string path_;
    const rapidjson::Value& body_;
    const SessionStruct* const session_;
    SiteContextStruct site_;
    const PageFaultsStruct pageFaults_;
    std::map<std::string, std::string> params_;
    CEnvelope reply_;
    unsigned httpStatus_ = 200;
    bool raw_ = false;
    std::string rawBody_;
};

using HandlerFn = std::function<void(CCall&)>;

// Splits a path into its segments; matches a route pattern against a path.
bool MatchPathPattern(std::string_view pattern, std::string_view path, std::map<std::string, std::string>* params);

class CRouter {
public:
    // Registers (or replaces) the handler of (method, pattern).
    void Add(const std::string& method, const std::string& pattern, HandlerFn handler);

    // The handler for (method, path), and the path parameters. When several
    // patterns match, the one with the most literal segments wins. Null when
    // none matches.
    HandlerFn Find(const std::string& method, const std::string& path,
                   std::map<std::string, std::string>& params) const;

private:
    struct RouteStruct {
        std::string method;
        std::string pattern;
        int literals = 0;
        HandlerFn handler;
    };
    mutable std::shared_mutex mutex_;
    std::vector<RouteStruct> routes_;
};

}  // namespace CentralSim
