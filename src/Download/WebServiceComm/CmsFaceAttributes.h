#pragma once
// The face-capture attribute values the cameras of one site support, by
// camera key (the element id on the central site, the channel number on a
// remote site).

#include <map>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsFaceAttributes {
public:
    // Asks `site` (0: the central server) for the cameras `cameraIds`, joined
    // in vector order; an empty vector is still sent. False when sending
    // failed or the server answered with an error (error_code says which),
    // the map then untouched; true otherwise, also for an empty answer.
    static bool GetCmsFaceAttributes(CmsFaceAttributes& list, ID site, const std::vector<ID>& cameraIds);

    Wren::Base::Error::ErrorCode error_code;
    std::map<ID, FaceAttribute> face_attributes;
};

namespace details {

// Fills the map from "/ResponseStatus/Data/CameraElementList[i]/"; a later
// entry of a key replaces an earlier one. Always true.
bool ParseRawFaceAttributesData(CmsFaceAttributes& list, const std::string& raw);

}  // namespace details
}  // namespace Inventory
