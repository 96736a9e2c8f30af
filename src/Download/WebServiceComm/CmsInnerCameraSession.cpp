#include "Download/WebServiceComm/CmsInnerCameraSession.h"

#include <string>

#include "WrenBase/Log.h"

namespace Inventory {

namespace {

// These requests have no transport yet: they fail with an own error
// (sub-system 2) that says so, and change nothing else of their result.
bool InCameraRequestNotAvailable(Wren::Base::Error::ErrorCode& error, const char* request) {
    error = Wren::Base::Error::ErrorCode(2, 20, 2);
    error.SetCasadingErrorInfo("not available");
    error.SetDetail("description", std::string(request) + " not available");
    INVENTORY_LOG_ERROR("failed, %s not available", request);
    return false;
}

}  // namespace

bool CmsQueuesInCamera::GetCmsQueuesInCamera(CmsQueuesInCamera& list, const CameraIdsBySite& /*cameras*/) {
    return InCameraRequestNotAvailable(list.error_code, "CmsQueuesInCamera::GetCmsQueuesInCamera");
}

bool CmsThermalImageryInCamera::GetCmsThermalImageryInCamera(CmsThermalImageryInCamera& list,
                                                             const CameraIdsBySite& /*cameras*/) {
    return InCameraRequestNotAvailable(list.error_code, "CmsThermalImageryInCamera::GetCmsThermalImageryInCamera");
}

bool PMXVCARuleInCamera::GetVCARuleInCamera(PMXVCARuleInCamera& list, const CameraIdsBySite& /*cameras*/,
                                            int /*ruleKind*/, ResourceSubType /*subType*/) {
    return InCameraRequestNotAvailable(list.error_code, "PMXVCARuleInCamera::GetVCARuleInCamera");
}

}  // namespace Inventory
