#include "central_sim/Faults.h"

#include "central_sim/Router.h"

namespace CentralSim {

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::kRefuse: return "Refuse";
    case FaultKind::kDelay: return "Delay";
    case FaultKind::kEmptyBody: return "EmptyBody";
    case FaultKind::kMalformedJson: return "MalformedJson";
    case FaultKind::kErrorEnvelope: return "ErrorEnvelope";
    case FaultKind::kMissingErrorCode: return "MissingErrorCode";
    case FaultKind::kHttpStatus: return "HttpStatus";
    case FaultKind::kMissingTotalNum: return "MissingTotalNum";
    case FaultKind::kShortPage: return "ShortPage";
    case FaultKind::kDuplicateIds: return "DuplicateIds";
    case FaultKind::kIgnorePageIndex: return "IgnorePageIndex";
    case FaultKind::kEndlessPages: return "EndlessPages";
    }
    return "Unknown";
}

std::int64_t BodySiteId(const rapidjson::Value* body) {
    if (body == nullptr || !body->IsObject()) {
        return -1;
    }
    const auto siteOf = [](const rapidjson::Value& object) -> std::int64_t {
        const auto it = object.FindMember("SiteID");
        return it != object.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : -1;
    };
    if (siteOf(*body) >= 0) {
        return siteOf(*body);
    }
    for (const auto& member : body->GetObject()) {
        if (member.value.IsObject() && siteOf(member.value) >= 0) {
            return siteOf(member.value);
        }
    }
    return -1;
}

int CFaultPlan::Add(FaultStruct fault) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    faults_[id] = EntryStruct{std::move(fault), 0, false};
    return id;
}

bool CFaultPlan::Remove(int id) {
    std::lock_guard lock(mutex_);
    return faults_.erase(id) > 0;
}

void CFaultPlan::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<FaultStruct> CFaultPlan::Take(const FaultQueryStruct& query) {
    std::vector<FaultStruct> matched = Match(query);
    for (const FaultStruct& fault : matched) {
        if (fault.onFire) {
            fault.onFire();
        }
    }
    return matched;
}

std::vector<FaultStruct> CFaultPlan::Match(const FaultQueryStruct& query) {
    const std::int64_t bodySite = BodySiteId(query.body);
    std::lock_guard lock(mutex_);
    std::vector<FaultStruct> matched;
    for (auto& [id, entry] : faults_) {
        const FaultStruct& f = entry.fault;
        if (entry.spent || (!f.method.empty() && f.method != query.method) || (f.page != 0 && f.page != query.page) ||
            (f.siteId >= 0 && f.siteId != query.siteId) || (f.bodySiteId >= 0 && f.bodySiteId != bodySite) ||
            (!f.path.empty() && f.path != query.path && !MatchPathPattern(f.path, query.path, nullptr))) {
            continue;
        }
        ++entry.fired;
        entry.spent = !f.persistent;
        matched.push_back(f);
    }
    return matched;
}

int CFaultPlan::FiredCount(int id) const {
    std::lock_guard lock(mutex_);
    const auto it = faults_.find(id);
    return it == faults_.end() ? 0 : it->second.fired;
}

std::size_t CFaultPlan::Pending() const {
    std::lock_guard lock(mutex_);
    std::size_t pending = 0;
    for (const auto& [id, entry] : faults_) {
        pending += entry.spent ? 0 : 1;
    }
    return pending;
}

}  // namespace CentralSim
