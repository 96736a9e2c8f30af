#pragma once
// The human-body attribute values the cameras of one site support, by
// camera key (the element id on the central site, the channel number on a
// remote site).

#include <map>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsHumanAttributes {
public:
    // As CmsFaceAttributes::GetCmsFaceAttributes, for human attributes.
    static bool GetCmsHumanAttributes(CmsHumanAttributes& list, ID site, const std::vector<ID>& cameraIds);

    Wren::Base::Error::ErrorCode error_code;
    std::map<ID, BodyAttribute> human_attributes;
};

namespace details {

// Fills the map from "/ResponseStatus/Data/CameraElementList[i]/CameraElement/";
// a later entry of a key replaces an earlier one. Always true.
bool ParseRawHumanAttributesData(CmsHumanAttributes& list, const std::string& raw);

}  // namespace details
}  // namespace Inventory
