#include "Download/WebServiceComm/CmsInnerCameraSession.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/ElementManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace details {

namespace {

// What sets one kind of in-camera request apart from the others.
template <typename Result>
struct InCameraRequestStruct {
    const char* function;  // heads the log lines
    const char* path;
    unsigned int timeoutMs;
    const char* module;
    std::function<void(std::string&, const std::vector<unsigned int>&)> build;
    bool (*parse)(Result&, const std::string&, unsigned int);
};

// The keys to ask a site for its cameras by: their element ids on the central
// site, the numbers of those the element store holds on a remote one.
std::vector<unsigned int> CameraKeysToSend(unsigned int site, const std::vector<unsigned int>& ids) {
    if (site == kHostWorkstationID) {
        return ids;
    }
    // The store fetches the cameras it does not hold yet; those it cannot get
    // have no number and are left out, so the fetch's outcome is not needed.
    CElementManager::Instance().DownloadCameraElementEIT(std::set<ID>(ids.begin(), ids.end()), site, false);
    std::vector<unsigned int> numbers;
    CWorkStationManager::Instance().SwitchCameraElementIDToCameraNo(numbers, ids, site);
    return numbers;
}

template <typename Result>
bool SendBatch(Result& list, const InCameraRequestStruct<Result>& kind, unsigned int site,
               const std::vector<unsigned int>& batch) {
    WebServiceRequestStruct request(kind.function, "GET", kind.path);
    kind.build(request.body, batch);
    request.timeoutMs = kind.timeoutMs;
    request.module = kind.module;
    request.site = site;
    std::string answer;
    switch (SendWebServiceRequest(request, answer, list.error_code)) {
        case SendOutcome::kSendFailed:
            return false;
        case SendOutcome::kEmptyBody:
            DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer, "empty answer");
            return false;
        case SendOutcome::kAnswered:
            break;
    }
    if (!kind.parse(list, answer, site)) {
        DOWNLOAD_LOG_ERROR_AS(kind.function, "failed, [MainError: %d],[SubError: %d]", list.error_code.GetMainError(),
                              list.error_code.GetSubError());
        return false;
    }
    return true;
}

template <typename Result>
bool RequestRulesInCamera(Result& list, const CameraIdsBySite& cameras, const InCameraRequestStruct<Result>& kind) {
    for (const auto& [site, ids] : cameras) {
        const std::vector<unsigned int> keys = CameraKeysToSend(site, ids);
        for (std::size_t first = 0; first < keys.size(); first += kInCameraBatchSize) {
            const std::size_t last = std::min(keys.size(), first + kInCameraBatchSize);
            const std::vector<unsigned int> batch(keys.begin() + first, keys.begin() + last);
            if (!SendBatch(list, kind, site, batch)) {
                return false;
            }
        }
    }
    return true;
}

// The VCA parser takes its site by reference.
bool ParseVCARules(PMXVCARuleInCamera& list, const std::string& raw, unsigned int site) {
    return ParseVCARuelXml(list, raw, site);
}

constexpr unsigned int kBusinessTimeoutMs = 20000;
constexpr unsigned int kAlarmTimeoutMs = 30000;

}  // namespace

}  // namespace details

bool CmsQueuesInCamera::GetCmsQueuesInCamera(CmsQueuesInCamera& list, const CameraIdsBySite& cameras) {
    const details::InCameraRequestStruct<CmsQueuesInCamera> kind{
        "GetCmsQueuesInCamera", "/OPCAL/Hornbeam/BI/V1/PersonQueue/QueueConfig", details::kBusinessTimeoutMs,
        "bi.s", &details::RequestQueueXml, &details::PhaseQueueXml};
    return details::RequestRulesInCamera(list, cameras, kind);
}

bool CmsThermalImageryInCamera::GetCmsThermalImageryInCamera(CmsThermalImageryInCamera& list,
                                                             const CameraIdsBySite& cameras) {
    const details::InCameraRequestStruct<CmsThermalImageryInCamera> kind{
        "GetCmsThermalImageryInCamera", "/OPCAL/Hornbeam/BI/V1/Thermometry/PointConfig",
        details::kBusinessTimeoutMs, "bi.s", &details::RequestTempPointXml, &details::PhaseTempPointXml};
    return details::RequestRulesInCamera(list, cameras, kind);
}

bool PMXVCARuleInCamera::GetVCARuleInCamera(PMXVCARuleInCamera& list, const CameraIdsBySite& cameras, int ruleKind,
                                            ResourceSubType subType) {
    const details::InCameraRequestStruct<PMXVCARuleInCamera> kind{
        "GetVCARuleInCamera", "/OPCAL/Hornbeam/AlarmPlugin/V1/SourceQuery", details::kAlarmTimeoutMs, "alarm.s",
        [ruleKind, subType](std::string& body, const std::vector<unsigned int>& ids) {
            details::RequesVCARuleXml(body, ids, ruleKind, subType);
        },
        &details::ParseVCARules};
    return details::RequestRulesInCamera(list, cameras, kind);
}

}  // namespace Inventory
