// The remote-site list of the initial download: for every remote site, one
// download object per resource type the site supports, in ascending type
// order, each a whole-site download at the full-download version. Planned
// by the manager's thread once the initial download has ended.
//
// Below 7000 every code but the area (the area object) is an element code;
// from 7000 on, the site's e-maps (7000, 7001) come with its areas' queries
// instead, its hot spots (7002) are planned in all-download mode only, 15000
// is the external-platform elements and every other code an element kind
// held as other elements. Cameras and alarm inputs are planned only in
// all-download mode.

#include <set>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalObjects.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/ElementDownloadPlan.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace details {
namespace {

bool IsEmapCode(comm_method::ResourceType type) {
    return type == comm_method::RESOURCE_EMAP || type == comm_method::RESOURCE_EMAP_CHANGE;
}

}  // namespace
}  // namespace details

void CDownloadInventory::CreateRemoteInitDownloadObjects(Keystone::DownloadObjectList& list,
                                                         Keystone::CDownloadResource* owner) {
    const bool allDownloadMode = m_data->all_download_mode.load();
    std::vector<CWorkStationManager::WorkStationRef> stations;
    CWorkStationManager::Instance().GetAllWorkStations(stations);
    for (const CWorkStationManager::WorkStationRef& station : stations) {
        if (!station || station->GetWorkStationID() == kHostWorkstationID) {
            continue;
        }
        const ID site = station->GetWorkStationID();
        CIndustryConnectManager::TypeSet supported;
        CIndustryConnectManager::Instance().GetSupportRemoteRes(supported);
        for (comm_method::ResourceType type : supported) {
            if (type == comm_method::RESOURCE_AREA) {
                list.push_back(std::make_shared<CDownloadAreaResource>(owner, site, INVALID_ID, kFullDownloadVersion,
                                                                       true, false));
            } else if (type == comm_method::RESOURCE_HOT_SPOT) {
                if (allDownloadMode) {
                    list.push_back(std::make_shared<CDownloadHotSpotsResource>(owner, site, kFullDownloadVersion));
                }
            } else if (!details::IsEmapCode(type)) {
                details::AppendElementDownloadObject(list, owner, type,
                                                     details::WholeSiteElementRequest(site, type, kFullDownloadVersion),
                                                     allDownloadMode);
            }
        }
    }
}

}  // namespace Inventory
