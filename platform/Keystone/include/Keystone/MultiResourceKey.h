#pragma once
// MultiResourceKey: a resource named by site, id, two further fields and
// type; the key of the device time zones and of the login recency lists.
//
// Devices and storage servers use {site, device id, 0xFFFFFFFF, -1, type}.
// The order sorts first by the fourth field and the type (both signed), then
// by site, third field and id.

#include <cstdint>
#include <tuple>

namespace Keystone {

struct MultiResourceKey {
    std::uint32_t site_id = 0xFFFFFFFF;
    std::uint32_t resource_id = 0xFFFFFFFF;
    std::uint32_t sub_id = 0xFFFFFFFF;   // the third field
    std::int32_t sub_type = -1;          // the fourth field
    std::int32_t resource_type = -1;

    MultiResourceKey() = default;
    MultiResourceKey(std::uint32_t site, std::uint32_t resource, std::uint32_t third, std::int32_t fourth,
                     std::int32_t type)
        : site_id(site), resource_id(resource), sub_id(third), sub_type(fourth), resource_type(type) {}

    bool operator<(const MultiResourceKey& other) const {
        return std::tie(sub_type, resource_type, site_id, sub_id, resource_id) <
               std::tie(other.sub_type, other.resource_type, other.site_id, other.sub_id, other.resource_id);
    }
    bool operator==(const MultiResourceKey& other) const {
        return site_id == other.site_id && resource_id == other.resource_id && sub_id == other.sub_id &&
               sub_type == other.sub_type && resource_type == other.resource_type;
    }
    bool operator!=(const MultiResourceKey& other) const { return !(*this == other); }
};

}  // namespace Keystone
