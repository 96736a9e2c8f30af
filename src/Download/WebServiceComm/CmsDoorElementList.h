#pragma once
// The door list (element type 1002) of the central server, with the related
// cameras that the element store does not hold yet.
//
// GetCmsDoorElementList pages the element list and, after the last page,
// fetches every related camera that no held camera answers for in ONE by-id
// camera request, so that the door list arrives together with the cameras it
// points to. The cameras are gathered in one ordered set over all pages:
// each is asked for once.
//
// Results, as every element list: false with the cause in error_code (the
// transport's error, or the server's envelope); true with the doors of all
// pages in answer order. Records of earlier pages stay when a later page
// fails. A list that ends short of its total is marked incomplete in
// error_code's detail map (see WebServicePaging.h).
//
// The related-camera step is shared with the other kinds whose records point
// to cameras (radars, elevators, other elements).

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/DoorStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CJsonObjectView;
class CRapidJsonProto;
}

namespace Inventory {

class CmsDoorElementList {
public:
    // The doors `request` asks for (its element type is replaced by 1002),
    // from the central server, then their missing related cameras.
    static bool GetCmsDoorElementList(CmsDoorElementList& list, const ElementRequest& request);

    std::vector<DoorStruct> element_list;
    // The related cameras fetched after the last page; empty when none was
    // missing or the camera request failed.
    std::vector<CameraStruct> camera_list;
    Wren::Base::Error::ErrorCode error_code;
    // "TotalNum" of the last parsed page; 0xFFFFFFFF when it had none.
    std::uint32_t total_num = 0;
};

// Camera element ids that accepted records relate to and the element store
// does not hold, ascending, each once.
using MissingCameraSet = std::set<ID>;

namespace details {

// One page of the door list: reads the envelope into list.error_code (false
// when it is not a success) and total_num, appends the page's doors, and adds
// their related cameras that the store lacks to `missing`. An element of
// another type is skipped (and logged) unless it is marked deleted.
bool ParseRawDoorElementData(CmsDoorElementList& list, const std::string& raw, std::set<ID>& missing);

// The steps every element-list page parser shares, for the kinds that read
// their part themselves (their pages: ListedElementPages.h).
// Fills the common parts and the "Method" of one listed element; false (with
// the type-check log line under `function`) when an element that is not
// marked deleted is of another type than `expected`.
bool ReadListedElement(EncodeDeviceAttribute& device, ElementAttributeStruct& element, std::int32_t& method,
                       const Wirelink::CJsonObjectView& at, comm_method::ResourceType expected,
                       const char* function);

// Adds to `missing` the cameras `element` relates to (type 1001) for which
// the element store holds no camera.
void CollectMissingRelatedCameras(const ElementAttributeStruct& element, MissingCameraSet& missing);

// The related-camera step: when `missing` is not empty, one camera request by
// id across sites (extra request 4); on success its records replace
// `cameras`, on failure `cameras` is left as it was (the camera request logs
// its own failure). Returns whether the camera request succeeded (true when
// nothing was missing).
bool FetchMissingRelatedCameras(const MissingCameraSet& missing, std::vector<CameraStruct>& cameras);

}  // namespace details
}  // namespace Inventory
