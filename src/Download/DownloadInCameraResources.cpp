// The rules cameras carry (person queues, thermometry points, VCA rules),
// fetched on the in-camera thread for the cameras the rule cache has no
// fresh entry of.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "Download/DownloadIncrementalSupport.h"
#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/CmsInnerCameraSession.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// Whether the cache answers for the camera's rules of `type`; no answer for a
// type that names no in-camera kind.
std::optional<bool> IsRuleListCached(ResourceTypeInCamera type, ID camera, int ruleKind, ResourceSubType subType) {
    CInnerCameraManager& cache = CInnerCameraManager::Instance();
    RuleInCameraList unused;
    switch (type) {
        case RESOURCE_IN_CAMERA_QUEUE:
            return cache.GetQueues(camera, unused);
        case RESOURCE_IN_CAMERA_THERMAL_IMAGERY:
            return cache.GetThermalImagerys(camera, unused);
        case RESOURCE_IN_CAMERA_VCA_RULE:
            return cache.GetVCARules(camera, unused, ruleKind, subType);
    }
    return std::nullopt;
}

// Stores a successful answer: each camera under the rules the answer filed
// for it, and each camera asked for that the answer names no rule of as a
// camera without rules, so that it is not asked again within the hour.
template <typename Store>
void StoreAnswer(const CameraRuleMap& answer, const CameraIdsBySite& asked, Store store) {
    std::set<ID> answered;
    for (const auto& [key, rules] : answer) {
        store(key.resource_id, rules);
        answered.insert(key.resource_id);
    }
    for (const auto& [site, cameras] : asked) {
        for (ID camera : cameras) {
            if (answered.insert(camera).second) {
                store(camera, RuleInCameraList());
            }
        }
    }
}

// Runs one kind's request for `missing` and stores its answer; false with the
// request's error when it failed, the cache untouched.
template <typename Result, typename Request, typename Store>
bool FetchRules(const CameraIdsBySite& missing, Request request, Store store, Wren::Base::Error::ErrorCode& error) {
    Result result;
    if (!request(result, missing)) {
        error = result.error_code;
        return false;
    }
    StoreAnswer(result.camera_rules, missing, store);
    return true;
}

}  // namespace
}  // namespace details

bool CDownloadInventory::StartDownloadExtraResourceInCamera(ResourceTypeInCamera type,
                                                            const std::map<ID, std::vector<ID>>& cameras,
                                                            bool& allHeld, ResourceSubType subType) {
    return StartDownloadExtraResourceInCamera(type, cameras, allHeld, VCA_EVENT_DEFAULT, subType);
}

bool CDownloadInventory::StartDownloadExtraResourceInCamera(ResourceTypeInCamera type,
                                                            const std::map<ID, std::vector<ID>>& cameras,
                                                            bool& allHeld, int ruleKind, ResourceSubType subType) {
    std::map<ID, std::vector<ID>> missing;
    for (const auto& [site, ids] : cameras) {
        for (ID camera : ids) {
            const std::optional<bool> cached = details::IsRuleListCached(type, camera, ruleKind, subType);
            if (!cached) {
                INVENTORY_LOG_ERROR_NARROW("unknown in-camera type: %d", static_cast<int>(type));
                return false;
            }
            if (!*cached) {
                missing[site].push_back(camera);
            }
        }
    }
    allHeld = missing.empty();
    if (allHeld) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_data->in_camera_mutex);
    if (m_data->in_camera_thread.get_id() == std::this_thread::get_id()) {
        // The in-camera thread cannot wait for itself.
        Wren::Base::Error::SetLastError(details::RefusedDownloadError());
        INVENTORY_LOG_ERROR_NARROW("refused on the in-camera thread, error code:%d", DownloadError::kRefused);
        return false;
    }
    if (m_data->in_camera_thread.joinable()) {
        m_data->in_camera_thread.join();
    }
    try {
        m_data->in_camera_thread = std::thread(&CDownloadInventory::DownloadExtraResourceInCameraEIT, this, type,
                                               std::move(missing), subType, ruleKind);
    } catch (const std::system_error& failure) {
        Wren::Base::Error::SetLastError(details::RefusedDownloadError());
        INVENTORY_LOG_ERROR_NARROW("no in-camera thread: %s", failure.what());
        return false;
    }
    return true;
}

void CDownloadInventory::DownloadExtraResourceInCameraEIT(ResourceTypeInCamera type,
                                                          const std::map<ID, std::vector<ID>>& missing,
                                                          ResourceSubType subType, int ruleKind) {
    CInnerCameraManager& cache = CInnerCameraManager::Instance();
    Wren::Base::Error::ErrorCode error;
    bool succeeded = false;
    switch (type) {
        case RESOURCE_IN_CAMERA_QUEUE:
            succeeded = details::FetchRules<CmsQueuesInCamera>(
                missing, &CmsQueuesInCamera::GetCmsQueuesInCamera,
                [&cache](ID camera, const RuleInCameraList& rules) { cache.SetQueues(camera, rules); }, error);
            break;
        case RESOURCE_IN_CAMERA_THERMAL_IMAGERY:
            succeeded = details::FetchRules<CmsThermalImageryInCamera>(
                missing, &CmsThermalImageryInCamera::GetCmsThermalImageryInCamera,
                [&cache](ID camera, const RuleInCameraList& rules) { cache.SetThermalImagerys(camera, rules); },
                error);
            break;
        case RESOURCE_IN_CAMERA_VCA_RULE:
            succeeded = details::FetchRules<PMXVCARuleInCamera>(
                missing,
                [ruleKind, subType](PMXVCARuleInCamera& list, const CameraIdsBySite& cameras) {
                    return PMXVCARuleInCamera::GetVCARuleInCamera(list, cameras, ruleKind, subType);
                },
                [&cache, ruleKind, subType](ID camera, const RuleInCameraList& rules) {
                    cache.SetVCARules(camera, rules, ruleKind, subType);
                },
                error);
            break;
        default:
            error = details::RefusedDownloadError();
            break;
    }
    NotifyDownloadOutcome(succeeded, error);
}

}  // namespace Inventory
