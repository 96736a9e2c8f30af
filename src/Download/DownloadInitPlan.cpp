// The host site's part of the initial download. The sites are downloaded at
// once, on the planning thread, so that the remote-site phase finds them;
// then it plans the kinds whose download objects exist so far: the area tree
// of the host site, as a whole tree below the roots, at the full-download
// version.

#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

void CDownloadInventory::CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& list) {
    Keystone::CDownloadResource* owner = GetAsynCDownloadResource();
    // Blocks this thread for one request. When it fails, the remote-site
    // phase asks for the sites again (GetAllWorkStations downloads them while
    // none are held).
    Wren::Base::Error::ErrorCode stationError;
    CWorkStationManager::Instance().DownloadWorkstations(stationError);
    list.push_back(std::make_shared<CDownloadAreaResource>(owner, kHostWorkstationID, INVALID_ID,
                                                           kFullDownloadVersion, true, false));
}

}  // namespace Inventory
