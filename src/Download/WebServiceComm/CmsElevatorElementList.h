#pragma once
// The elevators (element type 1005) of the central server with their floors,
// page by page, and the cameras they relate that the store does not hold yet.
//
//   CmsElevatorElementList list;
//   ElementRequest request;          // page index and size -1: page through all
//   if (!CmsElevatorElementList::GetCmsElevatorElementList(list, request)) {
//       ... list.error_code ...
//   }
//   // list.element_list: the elevators; list.camera_list: their missing cameras
//
// Each element of an answer becomes a CmsElevator: the common
// device and element parts, its change operation, the elevator's door-control
// abilities and status-display kinds, and its floors in answer order (id,
// remote id, GUID, name, number, lock and open-policy states, permissions).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/ElevatorStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

// One elevator as the elevator list reports it, with its change operation
// ("Method"; 2 marks a deleted elevator, which keeps whatever floors the
// answer gave it).
struct CmsElevator : ElevatorElementStruct {
    std::int32_t method = RECORD_METHOD_ADD;
};

class CmsElevatorElementList {
public:
    // Works on a copy of `request` whose element type is 1005, whatever the
    // caller gave. Appends the elevators of every page to element_list,
    // leaves the last page's "TotalNum" in total_num and the last envelope
    // (or the transport's error) in error_code. When it succeeds, the cameras
    // the elevators relate and the store lacks are fetched in one request
    // after the last page into camera_list (left empty when that request
    // fails; the result stays true). False when a send fails or the server
    // answers with an error; the elevators of earlier pages stay and no
    // camera is fetched.
    static bool GetCmsElevatorElementList(CmsElevatorElementList& list, const ElementRequest& request);

    std::vector<CmsElevator> element_list;
    std::vector<CameraStruct> camera_list;
    Wren::Base::Error::ErrorCode error_code;
    // "TotalNum" of the last parsed page; 0xFFFFFFFF when it had none.
    std::uint32_t total_num = 0;
};

// Applies a downloaded elevator list to the element store: "Method" 0
// creates (announced by its area when `announce` says so), 1 modifies, 2
// deletes a held elevator; other methods are ignored. The cameras that came
// with the list are created unannounced. The areas the elevators left or
// entered make the area-update message (source type 1005) in `areaMessage`,
// which stays as it was when none of them is known; it is sent when
// `sendAreaMessage` says so. Always true; a null list changes nothing.
class CElevatorElementFactory {
public:
    static bool CreateElevatorElementsFromRawData(const CmsElevatorElementList* list, bool announce,
                                                  std::string& areaMessage, bool sendAreaMessage);
};

namespace details {

// One answer body: reads the envelope into list.error_code (false, nothing
// else changed, when it is not a success), sets total_num, appends the
// elevators and adds to `missing` the related cameras the store does not
// hold. An element of another type is skipped unless it is a deletion
// (Method 2).
bool ParseRawElevatorElementData(CmsElevatorElementList& list, const std::string& raw, std::set<ID>& missing);

}  // namespace details
}  // namespace Inventory
