#include "Resource/Entity/Logical/AreaDeletePolicy.h"

#include <set>
#include <string>
#include <utility>

#include "Keystone/LRUAlgorithm.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "WrenBase/Clock.h"

namespace Inventory {

namespace details {

struct AreaDeletePolicyData {
    using RecencyList = Keystone::CLRUAlgorithm<ID>;

    std::unique_ptr<RecencyList> active = std::make_unique<RecencyList>(CAreaDeletePolicy::kCapacity);
    std::unique_ptr<RecencyList> inactive = std::make_unique<RecencyList>(CAreaDeletePolicy::kCapacity);
};

namespace {

// The current area and its ancestors; empty when no area has that id.
std::set<ID> ProtectedAreas(ID current) {
    std::set<ID> protectedIds;
    const auto area = CAreaManager::Instance().FindAreaByID(current);
    if (!area) {
        return protectedIds;
    }
    std::vector<std::pair<ID, std::string>> path;
    area->GetAreaPath(path);
    for (const auto& step : path) {
        protectedIds.insert(step.first);
    }
    return protectedIds;
}

// Moves least recent ids of `list` to `out` until `out` is full, the list is
// empty or its least recent id is protected. True when `out` is full.
bool DrawLeastRecent(AreaDeletePolicyData::RecencyList& list, const std::set<ID>& protectedIds,
                     std::vector<ID>& out) {
    while (out.size() < CAreaDeletePolicy::kMaxCandidates) {
        ID candidate = INVALID_ID;
        if (!list.least_recent_key(candidate) || protectedIds.count(candidate) != 0) {
            return false;
        }
        out.push_back(candidate);
        list.remove(candidate);
    }
    return true;
}

}  // namespace
}  // namespace details

CAreaDeletePolicy::CAreaDeletePolicy() : m_data(std::make_shared<details::AreaDeletePolicyData>()) {}

CAreaDeletePolicy::~CAreaDeletePolicy() = default;

void CAreaDeletePolicy::UpdateAreaOperate(ID area, bool active) {
    const std::int64_t now = Wren::Base::Clock::Now();
    auto& reported = active ? *m_data->active : *m_data->inactive;
    auto& other = active ? *m_data->inactive : *m_data->active;
    reported.set(area, now);
    other.remove(area);
}

void CAreaDeletePolicy::GetNeedDeleteSubItemAreas(std::vector<ID>& out, ID current) {
    const std::set<ID> protectedIds = details::ProtectedAreas(current);
    if (out.size() >= kMaxCandidates) {
        return;
    }
    if (details::DrawLeastRecent(*m_data->inactive, protectedIds, out)) {
        return;
    }
    details::DrawLeastRecent(*m_data->active, protectedIds, out);
}

void CAreaDeletePolicy::ClearData() {
    m_data->inactive->clear();
    m_data->active->clear();
}

}  // namespace Inventory
