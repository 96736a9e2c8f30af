#pragma once
// The request journal: what each request carried, as tests need to check it.
// The session token itself is never kept, only whether one came and whether
// it was valid. Thread safe; readers take snapshots.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "central_sim/Faults.h"

namespace CentralSim {

struct JournalEntryStruct {
    std::uint64_t sequence = 0;        // from 1, in arrival order over all listeners
    std::uint32_t listenerSiteId = 0;  // the site whose listener answered
    std::string method;
    std::string target;                // as sent, query included
    std::string path;                  // without the query
    // The transport headers; empty optionals when a header was absent.
    std::optional<std::string> siteIdHeader;   // X-Site-Id
    std::optional<std::string> module;         // X-Module
    std::optional<std::string> pattern;        // X-Request-Pattern
    std::optional<std::string> timeoutMs;      // X-Request-Timeout-Ms
    std::optional<std::string> bodySetter;     // X-Body-Setter
    std::optional<std::string> contentType;
    bool hasToken = false;
    bool tokenValid = false;
    std::string rawBody;
    std::shared_ptr<const rapidjson::Document> body;  // null when empty or not JSON
    int page = 1;                      // the body's PageIndex, 1 when absent
    unsigned httpStatus = 0;           // 0: the connection was closed without an answer
    std::vector<FaultKind> faults;     // the faults applied to this request
    std::chrono::steady_clock::time_point arrived;   // when the whole request had been read
    std::chrono::steady_clock::time_point answered;  // when its answer was built (before it is sent)
};

class CRequestJournal {
public:
    // Keeps the latest `capacity` entries.
    explicit CRequestJournal(std::size_t capacity = 100000);

    void Append(JournalEntryStruct entry);
    std::vector<JournalEntryStruct> Snapshot() const;
    // The entries whose path equals `path`.
    std::vector<JournalEntryStruct> ForPath(const std::string& path) const;
    std::size_t Size() const;
    void Clear();
    // Waits until at least `count` entries were appended since the last
    // Clear; false on time-out.
    bool WaitForSize(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    const std::size_t capacity_;
    std::uint64_t nextSequence_ = 1;
    std::size_t appendedSinceClear_ = 0;
    std::deque<JournalEntryStruct> entries_;
};

}  // namespace CentralSim
