#pragma once
// ResourceKey: one resource of one site (a camera of a site, a device of a
// site, ...), as the per-camera requests and lookups key their results.

#include <string>
#include <tuple>
#include <utility>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

struct ResourceKey {
    ID site_id = INVALID_ID;
    ID resource_id = INVALID_ID;
    comm_method::ResourceType resource_type = comm_method::RESOURCE_NONE;
    std::string str_info;

    ResourceKey() = default;
    ResourceKey(ID site, ID resource, comm_method::ResourceType type = comm_method::RESOURCE_NONE,
                std::string info = std::string())
        : site_id(site), resource_id(resource), resource_type(type), str_info(std::move(info)) {}

    // Site, then resource id, then the text; the type takes no part, so two
    // keys differing only in type name the same resource.
    bool operator<(const ResourceKey& other) const {
        return std::tie(site_id, resource_id, str_info) < std::tie(other.site_id, other.resource_id, other.str_info);
    }
    bool operator==(const ResourceKey& other) const { return !(*this < other) && !(other < *this); }
    bool operator!=(const ResourceKey& other) const { return !(*this == other); }
};

}  // namespace Inventory
