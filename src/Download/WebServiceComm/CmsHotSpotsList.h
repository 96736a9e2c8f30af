#pragma once
// Hot spots: the marks that place a resource (camera, door, alarm input, ...)
// on an e-map, fetched for one whole site from the central server's e-map
// service, page by page (2000 a page).

#include <cstdint>
#include <map>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {

struct HotSpotsInfo {
    ID id = INVALID_ID;                                                          // "ID"
    ID emap_id = INVALID_ID;                                                     // "EmapID"
    std::int32_t resource_type = static_cast<std::int32_t>(INVALID_ID);          // "ResourceType"
    ID resource_id = INVALID_ID;                                                 // "ResourceID"
    std::int32_t method = 0;  // 0 added, 1 changed, 2 deleted
};

class CmsHotSpotsList {
public:
    static constexpr const char* kHotSpotsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/HotSpots";
    static constexpr int kPageSize = 2000;
    static constexpr unsigned int kTimeoutMs = 60000;

    // Every hot spot of `site` (the version is accepted but not sent: the
    // whole list is always fetched). A hot spot listed twice keeps the later
    // record. False when a page could not be fetched or the server answered
    // with an error; the hot spots of the pages before are kept.
    static bool GetCmsHotSpotsList(CmsHotSpotsList& list, const ID& site, int clientVersion);

    std::map<ID, HotSpotsInfo> hot_spots;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// Adds the hot spots of one answer body to `hot_spots`; returns how many the
// body listed. Missing fields read 0xFFFFFFFF.
int ParseHotSpotsData(std::map<ID, HotSpotsInfo>& hotSpots, const std::string& raw);

}  // namespace details
}  // namespace Inventory
