#pragma once
// The alarm inputs (element type 1003) of the central server, page by page.
//
//   CmsAlarmInputElementList list;
//   ElementRequest request;          // page index and size -1: page through all
//   request.nVersion = version;      // -1: everything; else the changes since
//   if (!CmsAlarmInputElementList::GetCmsAlarmInputElementList(list, request)) {
//       ... list.error_code ...
//   }
//
// Each element of an answer becomes an AlarmInputStruct: the common device and
// element parts, its change operation and the input's own state (arming,
// bypass, fault, alarm, detector connection and power, the alarm-host
// sub-system it belongs to and the sub-systems it is linked to).

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/Logical/AlarmInputStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsAlarmInputElementList {
public:
    // Works on a copy of `request` whose element type is 1003, whatever the
    // caller gave. Appends the inputs of every page to element_list, leaves
    // the last page's "TotalNum" in total_num and the last envelope (or the
    // transport's error) in error_code. False when a send fails or the
    // server answers with an error; the inputs of earlier pages stay.
    static bool GetCmsAlarmInputElementList(CmsAlarmInputElementList& list, const ElementRequest& request);

    std::vector<AlarmInputStruct> element_list;
    // "TotalNum" of the last parsed page; 0xFFFFFFFF when it had none.
    std::uint32_t total_num = 0;
    Wren::Base::Error::ErrorCode error_code;
};

// Applies a downloaded alarm-input list to the element store: "Method" 0
// creates (announced by its area when `announce` says so), 1 modifies, 2
// deletes a held input; other methods are ignored. Alarm inputs send no
// area-update message. Always true; a null list changes nothing.
class CAlarmInputElementFactory {
public:
    static bool CreateAlarmInputElementsFromRawData(const CmsAlarmInputElementList* list, bool announce);
};

namespace details {

// One answer body: reads the envelope into list.error_code (false, nothing
// else changed, when it is not a success), sets total_num and appends the
// alarm inputs. An element of another type is skipped unless it is a
// deletion (Method 2).
bool ParseRawAlarmInputElementData(CmsAlarmInputElementList& list, const std::string& raw);

}  // namespace details
}  // namespace Inventory
