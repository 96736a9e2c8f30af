#pragma once
// E-maps: the map pictures on which resources are placed as hot spots, each
// related to areas, fetched from the central server's e-map service (500 a
// page). The user must hold control-permission item 10.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/EmapElementStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

struct EmapRequestParam {
    std::string keyword;                // searched for in the names; empty for all
    ID area_id = INVALID_ID;            // INVALID_ID: no area restriction
    ID workstation_id = kHostWorkstationID;  // not 0: a remote site (the area-linked query)
    bool is_include_sub_area = false;
    std::int32_t nVersion = -1;
};

class CmsEmapList {
public:
    static constexpr const char* kEmapsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps";
    static constexpr const char* kAreaLinkEmapsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/AreaLinkEmaps";
    static constexpr const char* kHotSpotsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/HotSpots";
    static constexpr const char* kEmapModule = "map.s";
    static constexpr int kPageSize = 500;
    static constexpr unsigned int kTimeoutMs = 60000;
    // The control-permission item that guards the e-map request.
    static constexpr int kEmapPermissionItem = 10;

    // Appends the e-maps `param` asks for to emap_list, each carrying
    // param.workstation_id. For a whole remote site (area INVALID_ID) each
    // e-map's areas become the areas of its camera hot spots.
    // Without the permission nothing is sent and the list is left as it was
    // (true, one error line). False with error_code set when the first page
    // could not be fetched or the server refused it; a later page failing
    // ends the paging with error_code set, keeps the e-maps before it and
    // returns true. Full pages that bring no new e-map, or full pages up to
    // the hard page limit (WebServicePaging.h), fail with the own error
    // (2, 20, 2001). When the hot spots of a whole remote site cannot be
    // fetched, error_code is set and the e-maps keep the areas they came with.
    static bool GetCmsEmapList(CmsEmapList& list, const EmapRequestParam& param, int clientVersion);

    std::vector<Emap> emap_list;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// Appends the e-maps of one answer body; `count` is the number it listed.
// Always true.
bool ParseEmapData(std::vector<Emap>& emaps, int& count, const std::string& raw, unsigned int site);

}  // namespace details
}  // namespace Inventory
