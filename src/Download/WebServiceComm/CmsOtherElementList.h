#pragma once
// The elements of the kinds without a record of their own (alarm outputs
// among them) from the central server, page by page, and the cameras they
// relate that the store does not hold yet. The caller picks the kind: the
// request's element type is sent unchanged and every element of the answer
// is matched against it.
//
//   CmsOtherElementList list;
//   ElementRequest request;
//   request.element_type = comm_method::RESOURCE_OTHER_ELEMENT_1004;
//   if (!CmsOtherElementList::GetCmsOtherElementList(list, request)) {
//       ... list.error_code ...
//   }

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/OtherElementStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsOtherElementList {
public:
    // Works on a copy of `request`, its element type unchanged. Appends the
    // elements of every page to element_list, leaves the last page's
    // "TotalNum" in total_num and the last envelope (or the transport's
    // error) in error_code. When it succeeds, the cameras the elements relate
    // and the store lacks are fetched in one request after the last page into
    // camera_list (left empty when that request fails; the result stays
    // true). False when a send fails or the server answers with an error; the
    // elements of earlier pages stay and no camera is fetched.
    static bool GetCmsOtherElementList(CmsOtherElementList& list, const ElementRequest& request);

    std::vector<CameraStruct> camera_list;
    std::vector<OtherElementStruct> element_list;
    Wren::Base::Error::ErrorCode error_code;
    // "TotalNum" of the last parsed page; 0xFFFFFFFF when it had none.
    std::uint32_t total_num = 0;
};

// Applies a downloaded list of elements of `type` to the element store, as
// the elevator factory does, with `type` as the kind of the deletions and the
// source type of the area-update message.
class COtherElementFactory {
public:
    static bool CreateOtherElementsFromRawData(const CmsOtherElementList* list, bool announce,
                                               comm_method::ResourceType type, std::string& areaMessage,
                                               bool sendAreaMessage);
};

namespace details {

// One answer body: reads the envelope into list.error_code (false, nothing
// else changed, when it is not a success), sets total_num, appends the
// elements of `type` and adds to `missing` the related cameras the store
// does not hold. An element of another type is skipped unless it is a
// deletion (Method 2).
bool ParseRawOtherElementData(CmsOtherElementList& list, const std::string& raw, comm_method::ResourceType type,
                              std::set<ID>& missing);

}  // namespace details
}  // namespace Inventory
