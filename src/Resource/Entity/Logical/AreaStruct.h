#pragma once
// The plain area records: one area as the server describes it, and one entry
// of a site's top-area list.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/AreaCustomField.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

// Area type, held as the server sends it ("AreaType").
enum AreaType : std::uint32_t {
    AREA_TYPE_NONE = 0xFFFFFFFFu,
};

// One area. Copies share the custom-field objects (the list holds shared
// pointers) and copy everything else, the counts included.
struct AreaStruct {
    ID workstation_id = INVALID_ID;  // site of the area; 0 is the central site
    ID id = INVALID_ID;              // unique over all sites
    std::string guid;
    std::string name;
    ID parent_id = INVALID_ID;  // INVALID_ID: a root area of its site
    AreaType area_type = AREA_TYPE_NONE;
    std::vector<std::shared_ptr<CAreaCustomField>> custom_fields;
    // Per element type, the online and total numbers the server reported.
    std::map<comm_method::ResourceType, ElementCount> element_counts;
};

// One top area of a site, as the server lists it. The lists are kept as
// received; they are not derived from the tree.
struct TopAreaStruct {
    ID id = INVALID_ID;
    ID parent_id = INVALID_ID;
    ID workstation_id = INVALID_ID;
};

}  // namespace Inventory
