#pragma once
// Scripted misbehaviour per endpoint and page, so that tests can reach every
// failure path of the client: refusals, time-outs, bad bodies, bad envelopes
// and bad pages. Thread safe.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace CentralSim {

enum class FaultKind {
    kRefuse,            // close the connection without an answer
    kDelay,             // answer after `delayMs` (past the client's time-out, say)
    kEmptyBody,         // HTTP 200 with an empty body
    kMalformedJson,     // HTTP 200 with a body that is not JSON
    kErrorEnvelope,     // the envelope carries `errorModule` / `errorCode`, Data empty
    kMissingErrorCode,  // the envelope lacks "ErrorCode"
    kHttpStatus,        // the normal body, sent with `httpStatus`
    kMissingTotalNum,   // a paged list without "TotalNum"
    kShortPage,         // a page `shortBy` records shorter than it should be
    kDuplicateIds,      // the page's last record replaced by a copy of its first
    kIgnorePageIndex,   // every page answered as page 1
    kEndlessPages,      // every page full of records never sent before, "TotalNum" 2147483647
};

const char* FaultKindName(FaultKind kind);

struct FaultStruct {
    FaultKind kind = FaultKind::kErrorEnvelope;
    // The request path, exactly, or a route pattern with "{name}" segments;
    // empty matches every path.
    std::string path;
    std::string method;        // empty: any method
    int page = 0;              // the body's PageIndex (1 when absent); 0: any page
    std::int64_t siteId = -1;  // the answering listener's site; -1: any
    // The site the request body names ("SiteID" of the body's request
    // object, as the central server's list requests carry it for every
    // site); -1: any. A body naming no site matches only -1.
    std::int64_t bodySiteId = -1;
    bool persistent = false;   // false: fires on the first matching request only
    int delayMs = 0;
    int errorModule = 20;
    int errorCode = 1;
    std::string cascadingInfo;
    unsigned httpStatus = 500;
    int shortBy = 1;
    // kEndlessPages: records per page; 0 fills the page size the request asks.
    int endlessPageRecords = 0;
    // Called each time the fault fires, on the answering I/O thread, before
    // the answer is built and outside the plan's lock (it may add or remove
    // faults). Lets a test make the server change at an exact request: end
    // every session as a restart would, edit the model mid-download, ...
    std::function<void()> onFire;
};

// What a request is matched on.
struct FaultQueryStruct {
    std::string method;
    std::string path;
    int page = 1;
    std::uint32_t siteId = 0;
    const rapidjson::Value* body = nullptr;  // the parsed body, null when none
};

// The "SiteID" of the body's request object (the first member object that
// carries one, or the root itself); -1 when the body names no site.
std::int64_t BodySiteId(const rapidjson::Value* body);

class CFaultPlan {
public:
    // Returns the fault's id (from 1).
    int Add(FaultStruct fault);
    bool Remove(int id);
    void Clear();

    // The faults matching `query`, in the order they were added; one-shot
    // faults are used up by this call. The matched faults' onFire hooks run
    // before it returns, in the same order.
    std::vector<FaultStruct> Take(const FaultQueryStruct& query);

    // How often the fault with `id` fired so far (also after it was used up).
    int FiredCount(int id) const;
    std::size_t Pending() const;

private:
    // Take's matching, under the lock.
    std::vector<FaultStruct> Match(const FaultQueryStruct& query);

    struct EntryStruct {
        FaultStruct fault;
        int fired = 0;
        bool spent = false;
    };
    mutable std::mutex mutex_;
    int nextId_ = 1;
    std::map<int, EntryStruct> faults_;
};

}  // namespace CentralSim
