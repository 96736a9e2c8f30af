// The remote-site list of the initial download: for every remote site, one
// download object per resource type the site supports, in ascending type
// order. Planned by the manager's thread once the initial download has ended.

#include <set>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

void CDownloadInventory::CreateRemoteInitDownloadObjects(Keystone::DownloadObjectList& list,
                                                         Keystone::CDownloadResource* owner) {
    std::vector<CWorkStationManager::WorkStationRef> stations;
    CWorkStationManager::Instance().GetAllWorkStations(stations);
    for (const CWorkStationManager::WorkStationRef& station : stations) {
        if (!station || station->GetWorkStationID() == kHostWorkstationID) {
            continue;
        }
        CIndustryConnectManager::TypeSet supported;
        CIndustryConnectManager::Instance().GetSupportRemoteRes(supported);
        for (comm_method::ResourceType type : supported) {
            if (type == comm_method::RESOURCE_AREA) {
                list.push_back(std::make_shared<CDownloadAreaResource>(owner, station->GetWorkStationID(), INVALID_ID,
                                                                       kFullDownloadVersion, true, false));
            }
        }
    }
}

}  // namespace Inventory
