#pragma once
// The camera element list: cameras fetched page by page with the element-list
// request (ElementListRequest.h), each complete page applied to the element
// store at once.
//
// Besides paging, the request
//   - declines an unfiltered full camera download when the client is not in
//     all-download mode (true, download_performed false, nothing sent);
//   - asks each camera's site, once per page, for the face and human
//     attributes of the page's cameras that support them (abilities 5033 and
//     31), and the business library for the time zones of their devices;
//   - applies every complete page (create, modify, batch delete) and sends
//     one area-update message per page for the areas the page touched;
//   - fetches the in-camera rules the request names for each camera whose
//     rules are not cached.
// So at most one page of records is held: element_list is empty on return
// except after a short last page, whose records are left for the caller to
// apply (deletions among them). camera_elements collects the cameras found,
// created or modified over all applied pages.
//
// Within one site a camera is known by its camera key: its element id on the
// central site, its channel number ("RsmChannel/No") on a remote site.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/ScopedRefptr.h"

namespace Wirelink {
class CJsonObjectView;
class CRapidJsonProto;
}

namespace Inventory {

class CmsCameraElementList {
public:
    // Runs synchronously on the caller's thread against the central server.
    // False: error_code holds the cause (transport, envelope, or an own error
    // for pages that never add up); pages applied before stay applied.
    static bool GetCmsCameraElementList(CmsCameraElementList& list, const ElementRequest& request);

    std::vector<CameraStruct> element_list;  // records not applied (a short last page)
    std::vector<Wren::Base::CScopedRefptr<CCameraElement>> camera_elements;
    int announced_total = -1;  // "TotalNum" of the page taken last (-1: none)
    Wren::Base::Error::ErrorCode error_code;
    bool download_performed = true;  // false when a full download was declined
};

namespace details {

// One page: reads the envelope into list.error_code (false on an error
// answer, nothing else changed), sets `total` from "TotalNum" (-1 when
// missing) and appends the page's cameras, sorted by (site, camera key);
// deletions are placed by their element id.
bool ParseRawCameraElementData(CmsCameraElementList& list, int& total, const std::string& raw);

// Fills the device, element and camera parts of `camera` from the element
// under `prefix` (its path ending in "/"); `method` is not touched. The
// camera part's members not read are left as they are: `camera` is a new
// record or one renewed (RenewCameraRecord).
void ParseCameraElementStruct(CameraStruct& camera, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                              const std::string& prefix);
// The same from a view of the element's object.
void ParseCameraElementStruct(CameraStruct& camera, const Wirelink::CJsonObjectView& at);

// The element id on the central site, the channel number on a remote site.
ID CameraKey(const CameraStruct& camera);

}  // namespace details
}  // namespace Inventory
