// The host site's part of the initial download. The sites are downloaded at
// once, on the planning thread, so that the remote-site phase finds them;
// then it plans the kinds whose download objects exist so far: the area tree
// of the host site, as a whole tree below the roots, at the full-download
// version, and the host site's elements.
//
// The client framework's camera count decides the all-download mode, under
// which cameras and alarm inputs are part of the initial lists. The elements
// planned are those of the types to download, in their order, when types
// are set (a code given twice is planned twice); otherwise the fixed list:
// cameras (in all-download mode), doors, radars, elevators, external-platform
// elements, and the other kinds 1027, 1026, 1033 and 2004.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Download/DownloadLog.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/ElementDownloadPlan.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace details {
namespace {

// At most this many cameras are downloaded with the initial download.
constexpr int kAllDownloadCameraLimit = 15000;

// The all-download mode from the client framework's camera count; an empty
// answer counts as all-download mode.
bool DecideAllDownloadMode() {
    std::map<int, std::shared_ptr<WrenHostDeck::CResourceCountParam>> counts;
    WrenHostDeck::CFrameworkManagerInterface::Instance().GetResourceCount(
        {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_ENCODE_DEVICE}, counts);
    if (counts.empty()) {
        DOWNLOAD_LOG_ERROR_AS("CreateAsynInitDownloadObjects",
                              "CFrameworkManagerInterface::Instance().GetResourceCount, return wrong data.");
        return true;
    }
    const auto cameras = counts.find(comm_method::RESOURCE_CAMERA);
    const std::int64_t cameraCount = cameras == counts.end() || !cameras->second
                                         ? 0
                                         : static_cast<std::uint32_t>(cameras->second->GetVal_cur_count());
    return cameraCount <= kAllDownloadCameraLimit;
}

// The element codes of the fixed list after the area, in their order; the
// camera only in all-download mode.
constexpr comm_method::ResourceType kFixedElementCodes[] = {
    comm_method::RESOURCE_CAMERA,
    comm_method::RESOURCE_DOOR,
    comm_method::RESOURCE_RADAR,
    comm_method::RESOURCE_ELEVATOR,
    comm_method::RESOURCE_THIRD_PARTY_ELEMENT,
    comm_method::RESOURCE_OTHER_ELEMENT_1027,
    comm_method::RESOURCE_OTHER_ELEMENT_1026,
    comm_method::RESOURCE_OTHER_ELEMENT_1033,
    comm_method::RESOURCE_OTHER_ELEMENT_2004,
};

void PlanHostElements(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                      const std::vector<comm_method::ResourceType>& types, bool allDownloadMode) {
    if (types.empty()) {
        // The fixed list's requests name no type: each request puts in its
        // own, and the other-element objects carry their code.
        const ElementRequest request =
            WholeSiteElementRequest(kHostWorkstationID, comm_method::RESOURCE_NONE, kFullDownloadVersion);
        for (comm_method::ResourceType code : kFixedElementCodes) {
            AppendElementDownloadObject(list, owner, code, request, allDownloadMode);
        }
        return;
    }
    for (comm_method::ResourceType code : types) {
        // The area object is planned before the elements, whatever the types.
        if (IsElementCode(code) && code != comm_method::RESOURCE_AREA) {
            AppendElementDownloadObject(list, owner, code,
                                        WholeSiteElementRequest(kHostWorkstationID, code, kFullDownloadVersion),
                                        allDownloadMode);
        }
    }
}

}  // namespace
}  // namespace details

void CDownloadInventory::CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& list) {
    Keystone::CDownloadResource* owner = GetAsynCDownloadResource();
    const bool allDownloadMode = details::DecideAllDownloadMode();
    m_data->all_download_mode.store(allDownloadMode);
    // Blocks this thread for one request. When it fails, the remote-site
    // phase asks for the sites again (GetAllWorkStations downloads them while
    // none are held).
    Wren::Base::Error::ErrorCode stationError;
    CWorkStationManager::Instance().DownloadWorkstations(stationError);
    list.push_back(std::make_shared<CDownloadAreaResource>(owner, kHostWorkstationID, INVALID_ID, kFullDownloadVersion,
                                                           true, false));
    details::PlanHostElements(list, owner, GetDownloadResourceTypes(), allDownloadMode);
}

}  // namespace Inventory
