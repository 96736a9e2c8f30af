#pragma once
// Filters of element requests: the attribute filter applied to the elements
// of an area, and the name and state filter sent with an element request.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

// Which elements pass by their online state.
enum FilterOnlineState : std::int32_t {
    FILTER_ONLINE_BOTH = -1,
    FILTER_ONLINE_OFFLINE_ONLY = 0,
    FILTER_ONLINE_ONLINE_ONLY = 1,
};

struct FilterElementParam {
    std::vector<comm_method::ResourceType> device_types;  // accepted encoding-device types
    std::vector<std::uint32_t> vc_ability;                // required ability codes
    std::int32_t ability_logical_operator = 1;            // 1 all, 2 any, 3 custom expression
    std::string custom_ability_set;
    std::vector<Device::AccessProtocol> protocal_type;
    std::vector<std::uint32_t> vc_permission;
    FilterOnlineState online_element = FILTER_ONLINE_BOTH;
};

class CFilterElementParam : public CWrapperRecord<FilterElementParam> {
public:
    using OnlineState = FilterOnlineState;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_OUT_FIELD(device_types)
    INVENTORY_RECORD_OUT_FIELD(vc_ability)
    INVENTORY_RECORD_FIELD(ability_logical_operator)
    INVENTORY_RECORD_FIELD(custom_ability_set)
    INVENTORY_RECORD_OUT_FIELD(protocal_type)
    INVENTORY_RECORD_OUT_FIELD(vc_permission)
    INVENTORY_RECORD_FIELD(online_element)
};

// Arming and bypass states a request filters on; -1 sets no filter.
enum FilterArmStatus : std::int32_t { FILTER_ARM_STATUS_ANY = -1 };
enum FilterByPassStatus : std::int32_t { FILTER_BYPASS_STATUS_ANY = -1 };

struct ElementFilterCondition {
    std::string filter_name_;            // name to search
    std::string name_filter_condition_;  // how the name matches
    FilterArmStatus filter_arm_status_ = FILTER_ARM_STATUS_ANY;
    FilterByPassStatus filter_bypass_status_ = FILTER_BYPASS_STATUS_ANY;
    // Further attribute filter; empty for none. Copies of the condition share it.
    std::shared_ptr<FilterElementParam> filter_element_param_;
};

class CElementFilterCondition : public CWrapperRecord<ElementFilterCondition> {
public:
    using FilterArmStatus = Inventory::FilterArmStatus;
    using FilterByPassStatus = Inventory::FilterByPassStatus;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(filter_name_)
    INVENTORY_RECORD_FIELD(name_filter_condition_)
    INVENTORY_RECORD_FIELD(filter_arm_status_)
    INVENTORY_RECORD_FIELD(filter_bypass_status_)
};

}  // namespace Inventory
