#pragma once
// The resources of changed views: other plug-ins report, through
// CViewGroupManager::SetResourceChangedViews, which cameras, doors, elevators
// and radars changed in their views; GetCmsResourceInViewList takes that
// report over (emptying it) and fetches those elements by id from the central
// server, one element-list request per type in ascending type, for the
// changed-views download object to apply.
//
//   CmsResourceInViewList list;
//   const bool ok = CmsResourceInViewList::GetCmsResourceInViewList(list);
//   // list.camera_list / door_list / radar_list / elevator_list: what came
//   // list.error_code: the error code of the last request made
//
// The report is taken over whole, under the view-group manager's lock, so
// two callers never split one report: each fetches what it took, and no lock
// is held while its requests wait for the server (calls may overlap).

#include <vector>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/CmsElevatorElementList.h"
#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsResourceInViewList {
public:
    // The detail-map entry of error_code that names, joined with ",", the
    // types whose request failed when a later request succeeded.
    static constexpr const char* kFailedTypesDetail = "failed_types";

    // Fetches the elements of the report taken from the view-group manager.
    // Types other than 1001, 1002, 1005 and 1006 are passed over. True when
    // no request was made or every request succeeded; false when any failed
    // (a failed type does not stop the following ones). error_code is the
    // error code of the member list of the last request made, so that what
    // the other requests brought is still applied; the member lists keep
    // what every request brought. The ids of a failed type go back into the
    // view-group manager's report, so that the next call asks for them
    // again (together with whatever was reported in between).
    static bool GetCmsResourceInViewList(CmsResourceInViewList& list);

    CmsCameraElementList camera_list;
    CmsDoorElementList door_list;
    CmsRadarElementList radar_list;
    CmsElevatorElementList elevator_list;
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace Inventory
