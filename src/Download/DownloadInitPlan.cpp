// The host site's part of the initial download. It plans the kinds whose
// download objects exist so far: the area tree of the host site, as a whole
// tree below the roots, at the full-download version.

#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"

namespace Inventory {

void CDownloadInventory::CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& list) {
    Keystone::CDownloadResource* owner = GetAsynCDownloadResource();
    list.push_back(std::make_shared<CDownloadAreaResource>(owner, kHostWorkstationID, INVALID_ID,
                                                           kFullDownloadVersion, true, false));
}

}  // namespace Inventory
