#pragma once
// The send both camera attribute requests (face capture, human body) share:
// one text field of camera keys, sent to the cameras' site.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

struct CameraAttributeRequestStruct {
    const char* function;     // short name of the log lines
    const char* path;         // under "/OPCAL/Hornbeam/"
    const char* idsField;     // "/<Root>/CameraElementIDs"
    const char* rawDataText;  // heads each logged piece of the body
    const char* failedText;   // before ", [MainError: %d],[SubError: %d]"
};

// Sends the keys `cameraIds` (joined with "," in vector order) to `site`.
// False when sending failed (`error` = the transport's error) or the answer
// carries an error envelope (`error` = the envelope); true otherwise, with
// `raw` the body (empty for an empty answer), logged in pieces of 1024.
bool SendCameraAttributeRequest(const CameraAttributeRequestStruct& request, ID site,
                                const std::vector<ID>& cameraIds, std::string& raw,
                                Wren::Base::Error::ErrorCode& error);

// The list of integers a text such as "1,,3" holds (empty pieces dropped).
std::vector<std::int32_t> AttributeValues(const std::string& text);

}  // namespace details
}  // namespace Inventory
