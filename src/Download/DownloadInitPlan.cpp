// The host site's part of the initial download.
//
// The client framework's camera and device counts decide the all-download
// mode (cameras, alarm inputs, hot spots and record settings are part of the
// initial lists only in that mode) and whether the encoding devices (2001)
// come with it. With types to download set, the list holds their objects in
// their order (a code given twice is planned twice); otherwise the fixed list
// below. All objects ask for everything (version -1).

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Download/DownloadDeviceObject.h"
#include "Download/DownloadInventory.h"
#include "Download/DownloadLog.h"
#include "Download/DownloadLogicalObjects.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/DownloadPlans.h"
#include "Download/ElementDownloadPlan.h"
#include "Download/ResourceDownloadPlan.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace details {
namespace {

// At most this many cameras are downloaded with the initial download.
constexpr std::uint32_t kAllDownloadCameraLimit = 15000;
// At most this many encoding devices are downloaded with it.
constexpr std::uint32_t kInitialDeviceLimit = 500;

std::uint32_t CountOf(const std::map<int, std::shared_ptr<WrenHostDeck::CResourceCountParam>>& counts, int type) {
    const auto found = counts.find(type);
    return found == counts.end() || !found->second ? 0
                                                   : static_cast<std::uint32_t>(found->second->GetVal_cur_count());
}

}  // namespace

InitialCountsStruct TakeInitialCounts() {
    std::map<int, std::shared_ptr<WrenHostDeck::CResourceCountParam>> counts;
    WrenHostDeck::CFrameworkManagerInterface::Instance().GetResourceCount(
        {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_ENCODE_DEVICE}, counts);
    InitialCountsStruct result;
    if (counts.empty()) {
        DOWNLOAD_LOG_ERROR_AS("CreateAsynInitDownloadObjects",
                              "CFrameworkManagerInterface::Instance().GetResourceCount, return wrong data.");
        return result;
    }
    result.allDownloadMode = CountOf(counts, comm_method::RESOURCE_CAMERA) <= kAllDownloadCameraLimit;
    result.devices = CountOf(counts, comm_method::RESOURCE_ENCODE_DEVICE);
    return result;
}

namespace {

// Plans one code of an initial list. `elementRequestType` is the type the
// element requests name: the code itself in a typed list, none in the fixed
// list (the other-element objects always carry their code).
void PlanInitialCode(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                     comm_method::ResourceType code, comm_method::ResourceType elementRequestType,
                     const InitialCountsStruct& counts) {
    if (code == comm_method::RESOURCE_AREA) {
        list.push_back(std::make_shared<CDownloadAreaResource>(owner, kHostWorkstationID, INVALID_ID,
                                                               kFullDownloadVersion, true, false));
        return;
    }
    if (IsElementCode(code)) {
        AppendElementDownloadObject(list, owner, code,
                                    WholeSiteElementRequest(kHostWorkstationID, elementRequestType,
                                                            kFullDownloadVersion),
                                    counts.allDownloadMode);
        return;
    }
    if (IsDeviceCode(code)) {
        if (code != comm_method::RESOURCE_ENCODE_DEVICE || counts.devices <= kInitialDeviceLimit) {
            list.push_back(std::make_shared<CDownloadDeviceResource>(owner, code, kFullDownloadVersion));
        }
        return;
    }
    if (code == comm_method::RESOURCE_WORKSTATION) {
        // The sites are downloaded at once, on this thread, so that the
        // remote-site phase finds them; only a failure leaves it to the list.
        Wren::Base::Error::ErrorCode error;
        if (!CWorkStationManager::Instance().DownloadWorkstations(error)) {
            list.push_back(std::make_shared<CDownloadStationResource>(owner, kFullDownloadVersion));
        }
        return;
    }
    AppendResourceDownloadObjects(list, owner, code, kFullDownloadVersion, ResourcePlanKind::kInitial,
                                  counts.allDownloadMode);
}

// The fixed list after the sites, in its order. Cameras, hot spots, the
// encoding devices and record settings are planned in all-download mode only.
constexpr comm_method::ResourceType kFixedCodes[] = {
    comm_method::RESOURCE_AREA,
    comm_method::RESOURCE_CAMERA,
    comm_method::RESOURCE_HOT_SPOT,
    comm_method::RESOURCE_ENCODE_DEVICE,
    comm_method::RESOURCE_RECORD_SETTING,
    comm_method::RESOURCE_DOOR,
    comm_method::RESOURCE_RADAR,
    comm_method::RESOURCE_ELEVATOR,
    comm_method::RESOURCE_THIRD_PARTY_ELEMENT,
    comm_method::RESOURCE_OTHER_ELEMENT_1027,
    comm_method::RESOURCE_OTHER_ELEMENT_1026,
    comm_method::RESOURCE_OTHER_ELEMENT_1033,
    comm_method::RESOURCE_OTHER_ELEMENT_2004,
    comm_method::RESOURCE_EMAP,
    comm_method::RESOURCE_ICON,
    comm_method::RESOURCE_DEPLOY_CONTROL_GROUP,
    comm_method::RESOURCE_PLATFORM_CONFIG,
    comm_method::RESOURCE_WEEK_SCHEDULE,
    comm_method::RESOURCE_MAP_CONFIG,  // the GIS configuration, then the map configuration
    comm_method::RESOURCE_WATER_MARK,
    comm_method::RESOURCE_VIEW_GROUP,
    comm_method::RESOURCE_VIEW,
    comm_method::RESOURCE_FAVORITES,
    comm_method::RESOURCE_ACCESS_CONTROLLER,
    comm_method::RESOURCE_VIDEO_INTERCOM,
    comm_method::RESOURCE_ELEVATOR_CONTROLLER,
    comm_method::RESOURCE_AREA_CUSTOM_FIELD,
    comm_method::RESOURCE_RECORD_SERVER,
    comm_method::RESOURCE_ALARM_HOST,
    comm_method::RESOURCE_DEVICE_2020,
    comm_method::RESOURCE_DEVICE_2025,
    comm_method::RESOURCE_INTELLIGENT_SERVER,
};

}  // namespace

void PlanInitialList(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                     const std::vector<comm_method::ResourceType>& types, const InitialCountsStruct& counts) {
    if (!types.empty()) {
        for (comm_method::ResourceType code : types) {
            PlanInitialCode(list, owner, code, code, counts);
        }
        return;
    }
    // Downloads the sites when none are held; the list itself is not used.
    std::vector<CWorkStationManager::WorkStationRef> stations;
    CWorkStationManager::Instance().GetAllWorkStations(stations);
    for (comm_method::ResourceType code : kFixedCodes) {
        // Unlike a typed list, the fixed list takes the encoding devices in
        // all-download mode only.
        if (code == comm_method::RESOURCE_ENCODE_DEVICE && !counts.allDownloadMode) {
            continue;
        }
        PlanInitialCode(list, owner, code, comm_method::RESOURCE_NONE, counts);
    }
}

}  // namespace details

void CDownloadInventory::CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& list) {
    const details::InitialCountsStruct counts = details::TakeInitialCounts();
    m_data->all_download_mode.store(counts.allDownloadMode);
    details::PlanInitialList(list, GetAsynCDownloadResource(), GetDownloadResourceTypes(), counts);
}

}  // namespace Inventory
