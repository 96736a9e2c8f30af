#pragma once
// The area filter: which element types an area is counted for, and which of
// those elements count (abilities, encoding-device types, access protocols,
// permissions, online state). Area listings hide the areas whose filtered
// count is empty; area and element searches carry it too.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementFilter.h"
#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

struct FilterAreaParam {
    // Required ability codes per element type.
    std::map<comm_method::ResourceType, std::vector<std::uint32_t>> ability_set;
    std::int32_t ability_logical_operator = 1;  // 1 all, 2 any, 3 the custom expression
    std::string custom_ability_set;
    std::vector<comm_method::ResourceType> vc_types;        // element types counted
    std::vector<comm_method::ResourceType> vc_device_type;  // accepted encoding-device types
    std::vector<Device::AccessProtocol> protocal_type;
    std::vector<std::uint32_t> vc_permission;
    FilterOnlineState online_element = FILTER_ONLINE_BOTH;
};

class CFilterAreaParam : public CWrapperRecord<FilterAreaParam> {
public:
    using OnlineState = FilterOnlineState;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_OUT_FIELD(ability_set)
    INVENTORY_RECORD_FIELD(ability_logical_operator)
    INVENTORY_RECORD_FIELD(custom_ability_set)
    INVENTORY_RECORD_OUT_FIELD(vc_types)
    INVENTORY_RECORD_OUT_FIELD(vc_device_type)
    INVENTORY_RECORD_OUT_FIELD(protocal_type)
    INVENTORY_RECORD_OUT_FIELD(vc_permission)
    INVENTORY_RECORD_FIELD(online_element)
};

}  // namespace Inventory
