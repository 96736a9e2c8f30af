#include "Resource/Entity/Logical/InnerCameraManager.h"

#include <map>
#include <mutex>
#include <utility>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "WrenBase/Clock.h"
#include "WrenBase/Error.h"

namespace Inventory {

// Rules of one kind and sub-type of a camera, with the time they were stored.
struct VCAStructUpdate {
    RuleInCameraList rules;
    std::int64_t stored_seconds = 0;
};

struct InnerCameraManagerData {
    using TimedRules = std::pair<std::int64_t, RuleInCameraList>;
    using VCAByKind = std::map<int, VCAStructUpdate>;

    mutable boost::shared_mutex queue_mutex;
    std::map<ID, TimedRules> queues;

    mutable boost::shared_mutex thermal_mutex;
    std::map<ID, TimedRules> thermal_imagery;

    // camera -> sub-type -> rule kind
    mutable boost::shared_mutex vca_mutex;
    std::map<ID, std::map<ResourceSubType, VCAByKind>> vca_rules;

    mutable std::mutex requests_mutex;
    InnerCameraRuleRequests requests = InnerCameraRuleRequests::WebService();
};

namespace details {

using InnerCameraLock = boost::unique_lock<boost::shared_mutex>;

bool IsOverdue(std::int64_t storedSeconds) {
    const std::int64_t age = Wren::Base::Clock::Now() - storedSeconds;
    return age > CInnerCameraManager::kFreshSeconds || age < -CInnerCameraManager::kFreshSeconds;
}

namespace {

bool ReadFreshRules(const std::map<ID, InnerCameraManagerData::TimedRules>& cache, ID camera, RuleInCameraList& out) {
    const auto found = cache.find(camera);
    if (found == cache.end() || IsOverdue(found->second.first)) {
        return false;
    }
    out = found->second.second;
    return true;
}

// A request that returned true may still carry the server's refusal in its
// error (sub error other than 0): that is no answer to cache.
template <typename Result>
bool RuleAnswerSucceeded(bool sent, const Result& result) {
    return sent && result.error_code.GetSubError() == 0;
}

// Stores a successful answer with `store(camera, rules)`: each camera it
// names, or an empty list for the asked camera when it names none.
template <typename Store>
void StoreRuleAnswer(const CameraRuleMap& answer, ID askedCamera, Store store) {
    if (answer.empty()) {
        store(askedCamera, RuleInCameraList());
        return;
    }
    for (const auto& entry : answer) {
        store(entry.first.resource_id, entry.second);
    }
}

// The common course of the three downloads: request, then store or fail.
template <typename Result, typename Send, typename Store>
bool DownloadRulesAndStore(ID site, ID camera, Send send, Store store) {
    Result result;
    const CameraIdsBySite cameras{{site, {camera}}};
    const bool sent = send(result, cameras);
    if (!RuleAnswerSucceeded(sent, result)) {
        Wren::Base::Error::ErrorCode error = result.error_code;
        if (error.GetSubError() == 0) {
            error = Wren::Base::Error::ErrorCode(2, 20, 2);  // a failure that did not say why
        }
        Wren::Base::Error::SetLastError(error);
        return false;
    }
    StoreRuleAnswer(result.camera_rules, camera, store);
    return true;
}

}  // namespace
}  // namespace details

InnerCameraRuleRequests InnerCameraRuleRequests::WebService() {
    InnerCameraRuleRequests requests;
    requests.queues = &CmsQueuesInCamera::GetCmsQueuesInCamera;
    requests.thermal_imagery = &CmsThermalImageryInCamera::GetCmsThermalImageryInCamera;
    requests.vca_rules = &PMXVCARuleInCamera::GetVCARuleInCamera;
    return requests;
}

CInnerCameraManager::CInnerCameraManager() : m_data(std::make_shared<InnerCameraManagerData>()) {}

CInnerCameraManager::~CInnerCameraManager() = default;

std::optional<bool> CInnerCameraManager::IsFresh(ID camera, ResourceTypeInCamera kind, int ruleKind) const {
    RuleInCameraList rules;
    switch (kind) {
        case RESOURCE_IN_CAMERA_QUEUE:
            return GetQueues(camera, rules);
        case RESOURCE_IN_CAMERA_THERMAL_IMAGERY:
            return GetThermalImagerys(camera, rules);
        case RESOURCE_IN_CAMERA_VCA_RULE:
            return GetVCARules(camera, rules, ruleKind, kDefaultSubType);
        default:
            return std::nullopt;
    }
}

bool CInnerCameraManager::GetQueues(ID camera, RuleInCameraList& out) const {
    details::InnerCameraLock lock(m_data->queue_mutex);
    return details::ReadFreshRules(m_data->queues, camera, out);
}

bool CInnerCameraManager::GetThermalImagerys(ID camera, RuleInCameraList& out) const {
    details::InnerCameraLock lock(m_data->thermal_mutex);
    return details::ReadFreshRules(m_data->thermal_imagery, camera, out);
}

bool CInnerCameraManager::GetVCARules(ID camera, RuleInCameraList& out, int ruleKind, ResourceSubType subType) const {
    details::InnerCameraLock lock(m_data->vca_mutex);
    const auto cameraEntry = m_data->vca_rules.find(camera);
    if (cameraEntry == m_data->vca_rules.end()) {
        return false;
    }
    const auto subTypeEntry = cameraEntry->second.find(subType);
    if (subTypeEntry == cameraEntry->second.end()) {
        return false;
    }
    const auto kindEntry = subTypeEntry->second.find(ruleKind);
    if (kindEntry == subTypeEntry->second.end() || details::IsOverdue(kindEntry->second.stored_seconds)) {
        return false;
    }
    out = kindEntry->second.rules;
    return true;
}

bool CInnerCameraManager::GetVCARules(ID camera, RuleInCameraList& out, int ruleKind,
                                      VCAEventType /*eventType*/) const {
    return GetVCARules(camera, out, ruleKind, kDefaultSubType);
}

void CInnerCameraManager::SetQueues(ID camera, const RuleInCameraList& rules) {
    details::InnerCameraLock lock(m_data->queue_mutex);
    m_data->queues[camera] = std::make_pair(Wren::Base::Clock::Now(), rules);
}

void CInnerCameraManager::SetThermalImagerys(ID camera, const RuleInCameraList& rules) {
    details::InnerCameraLock lock(m_data->thermal_mutex);
    m_data->thermal_imagery[camera] = std::make_pair(Wren::Base::Clock::Now(), rules);
}

void CInnerCameraManager::SetVCARules(ID camera, const RuleInCameraList& rules, int ruleKind, ResourceSubType subType) {
    details::InnerCameraLock lock(m_data->vca_mutex);
    VCAStructUpdate& entry = m_data->vca_rules[camera][subType][ruleKind];
    entry.rules = rules;
    entry.stored_seconds = Wren::Base::Clock::Now();
}

bool CInnerCameraManager::SynDownloadQueueEIT(ID site, ID camera) {
    const auto send = CurrentRequests().queues;
    return details::DownloadRulesAndStore<CmsQueuesInCamera>(
        site, camera, send, [this](ID id, const RuleInCameraList& rules) { SetQueues(id, rules); });
}

bool CInnerCameraManager::SynDownloadThermalImageryEIT(ID site, ID camera) {
    const auto send = CurrentRequests().thermal_imagery;
    return details::DownloadRulesAndStore<CmsThermalImageryInCamera>(
        site, camera, send, [this](ID id, const RuleInCameraList& rules) { SetThermalImagerys(id, rules); });
}

bool CInnerCameraManager::SynDownloadVCARuleEIT(ID site, ID camera, int ruleKind) {
    const auto send = CurrentRequests().vca_rules;
    return details::DownloadRulesAndStore<PMXVCARuleInCamera>(
        site, camera,
        [&send, ruleKind](PMXVCARuleInCamera& result, const CameraIdsBySite& cameras) {
            return send(result, cameras, ruleKind, kDefaultSubType);
        },
        [this, ruleKind](ID id, const RuleInCameraList& rules) { SetVCARules(id, rules, ruleKind, kDefaultSubType); });
}

void CInnerCameraManager::UninitManager() {
    {
        details::InnerCameraLock lock(m_data->queue_mutex);
        m_data->queues.clear();
    }
    {
        details::InnerCameraLock lock(m_data->thermal_mutex);
        m_data->thermal_imagery.clear();
    }
    details::InnerCameraLock lock(m_data->vca_mutex);
    m_data->vca_rules.clear();
}

void CInnerCameraManager::SetRuleRequests(InnerCameraRuleRequests requests) {
    // A request left out keeps the web-service one.
    const InnerCameraRuleRequests webService = InnerCameraRuleRequests::WebService();
    if (!requests.queues) {
        requests.queues = webService.queues;
    }
    if (!requests.thermal_imagery) {
        requests.thermal_imagery = webService.thermal_imagery;
    }
    if (!requests.vca_rules) {
        requests.vca_rules = webService.vca_rules;
    }
    std::lock_guard<std::mutex> lock(m_data->requests_mutex);
    m_data->requests = std::move(requests);
}

InnerCameraRuleRequests CInnerCameraManager::CurrentRequests() const {
    std::lock_guard<std::mutex> lock(m_data->requests_mutex);
    return m_data->requests;
}

}  // namespace Inventory
