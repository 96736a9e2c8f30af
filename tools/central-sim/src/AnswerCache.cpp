#include "AnswerCache.h"

#include <functional>

namespace CentralSim {

std::size_t CAnswerCache::KeyHash::operator()(const AnswerKeyStruct& key) const {
    const std::hash<std::string> text;
    std::size_t h = std::hash<std::uint32_t>()(key.siteId);
    for (const std::string* part : {&key.user, &key.method, &key.target, &key.body}) {
        h ^= text(*part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

bool CAnswerCache::Find(const AnswerKeyStruct& key, const AnswerStateStruct& state, unsigned& status,
                        std::string& body) {
    std::shared_ptr<const std::string> kept;
    {
        std::lock_guard lock(mutex_);
        const auto it = answers_.find(key);
        if (it == answers_.end() || !(it->second.state == state)) {
            if (it != answers_.end()) {
                answers_.erase(it);
            }
            ++built_;
            return false;
        }
        ++served_;
        status = it->second.status;
        kept = it->second.body;
    }
    // Copied outside the lock: answers run to megabytes.
    body = *kept;
    return true;
}

void CAnswerCache::Keep(AnswerKeyStruct key, const AnswerStateStruct& state, unsigned status, std::string body) {
    auto kept = std::make_shared<const std::string>(std::move(body));
    std::lock_guard lock(mutex_);
    answers_[std::move(key)] = AnswerStruct{state, status, std::move(kept)};
}

std::uint64_t CAnswerCache::Served() const {
    std::lock_guard lock(mutex_);
    return served_;
}

std::uint64_t CAnswerCache::Built() const {
    std::lock_guard lock(mutex_);
    return built_;
}

}  // namespace CentralSim
