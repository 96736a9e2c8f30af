#pragma once
// Answers kept for the requests that built them, so that a benchmark can
// time the client against a server whose own work is done once: the same
// request (site, user, method, target, body) gets the same answer back while
// the site's model and live status stay as they were when the answer was
// built. Only successful handler answers that changed nothing are
// kept. Thread safe.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace CentralSim {

// What an answer depended on besides its request; a kept answer is served
// only while these still hold.
struct AnswerStateStruct {
    int modelVersion = 0;
    int statusVersion = 0;

    bool operator==(const AnswerStateStruct& other) const {
        return modelVersion == other.modelVersion && statusVersion == other.statusVersion;
    }
};

struct AnswerKeyStruct {
    std::uint32_t siteId = 0;
    std::string user;
    std::string method;
    std::string target;
    std::string body;

    bool operator==(const AnswerKeyStruct& other) const {
        return siteId == other.siteId && user == other.user && method == other.method && target == other.target &&
               body == other.body;
    }
};

class CAnswerCache {
public:
    // The answer kept for `key` while `state` holds; false when there is none
    // or the state moved on since (the stale answer is dropped then).
    bool Find(const AnswerKeyStruct& key, const AnswerStateStruct& state, unsigned& status, std::string& body);
    void Keep(AnswerKeyStruct key, const AnswerStateStruct& state, unsigned status, std::string body);

    std::uint64_t Served() const;
    std::uint64_t Built() const;

private:
    struct KeyHash {
        std::size_t operator()(const AnswerKeyStruct& key) const;
    };
    struct AnswerStruct {
        AnswerStateStruct state;
        unsigned status = 0;
        std::shared_ptr<const std::string> body;
    };

    mutable std::mutex mutex_;
    std::unordered_map<AnswerKeyStruct, AnswerStruct, KeyHash> answers_;
    std::uint64_t served_ = 0;
    std::uint64_t built_ = 0;
};

}  // namespace CentralSim
