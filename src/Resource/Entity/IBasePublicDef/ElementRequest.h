#pragma once
// Requests for elements: the element-list request sent to the server, and the
// request for the elements of one area that the area store answers.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementFilter.h"
#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

// -1 in the ids means "any"; page index and size -1 let the request page itself.
struct ElementRequest {
    comm_method::ResourceType element_type = comm_method::RESOURCE_NONE;
    ExtraRequestType extra_request_type = EXTRA_REQUEST_NONE;
    std::set<ID> extra_ids;
    std::int32_t workstation_id = -1;
    std::int32_t area_id = -1;
    std::int32_t device_id = -1;
    bool is_depth_traversal = false;
    std::int32_t nVersion = -1;  // client resource version; -1 for everything
    std::int32_t page_index = -1;
    std::int32_t page_size = -1;
    std::vector<comm_method::ResourceType> device_types;
    ElementFilterCondition filter_cond_;
    std::vector<ResourceTypeInCamera> inner_camera_type;
    // The VCA rule sub-type the camera request fetches with; not sent.
    ResourceSubType resource_sub_type{};
};

class CElementRequest : public CWrapperRecord<ElementRequest> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(element_type)
    INVENTORY_RECORD_FIELD(extra_request_type)
    INVENTORY_RECORD_OUT_FIELD(extra_ids)
    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(area_id)
    INVENTORY_RECORD_FIELD(device_id)
    INVENTORY_RECORD_FIELD(is_depth_traversal)
    INVENTORY_RECORD_FIELD(nVersion)
    INVENTORY_RECORD_FIELD(page_index)
    INVENTORY_RECORD_FIELD(page_size)
    INVENTORY_RECORD_OUT_FIELD(device_types)
    INVENTORY_RECORD_WRAPPED_FIELD(CElementFilterCondition, filter_cond_)
    INVENTORY_RECORD_FIELD(inner_camera_type)
};

namespace details {

// The element filter that an area filter sets for elements of `type`. The
// area filter is any record with the fields of the area search filter:
// vc_device_type, ability_set (type -> ability codes), ability_logical_operator,
// custom_ability_set, protocal_type, vc_permission, online_element.
template <typename AreaFilter>
FilterElementParam ElementFilterFromAreaFilter(const AreaFilter& filter,
                                               comm_method::ResourceType type) {
    FilterElementParam out;
    out.device_types.assign(filter.vc_device_type.begin(), filter.vc_device_type.end());
    const auto abilities = filter.ability_set.find(type);
    if (abilities != filter.ability_set.end()) {
        out.vc_ability.assign(abilities->second.begin(), abilities->second.end());
    }
    out.ability_logical_operator = filter.ability_logical_operator;
    out.custom_ability_set = filter.custom_ability_set;
    out.protocal_type.assign(filter.protocal_type.begin(), filter.protocal_type.end());
    out.vc_permission.assign(filter.vc_permission.begin(), filter.vc_permission.end());
    out.online_element = static_cast<FilterOnlineState>(filter.online_element);
    return out;
}

}  // namespace details

struct ReqElementsInArea {
    comm_method::ResourceType element_type = comm_method::RESOURCE_NONE;
    ID workstation_id = INVALID_ID;
    ID area_id = INVALID_ID;
    bool is_depth_traversal = false;
    // Never empty in a new record; copies of the record share the filter.
    std::shared_ptr<CFilterElementParam> filter_param = std::make_shared<CFilterElementParam>();

    ReqElementsInArea() = default;

    // The request an area makes for its elements of `type` and those of its
    // sub-areas, filtered as the area filter says (see ElementFilterFromAreaFilter).
    template <typename AreaFilter>
    ReqElementsInArea(const AreaFilter& filter, comm_method::ResourceType type, ID site, ID area)
        : element_type(type),
          workstation_id(site),
          area_id(area),
          is_depth_traversal(true),
          filter_param(std::make_shared<CFilterElementParam>(
              details::ElementFilterFromAreaFilter(filter, type))) {}
};

class CReqElementsInArea : public CWrapperRecord<ReqElementsInArea> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(element_type)
    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(area_id)
    INVENTORY_RECORD_FIELD(is_depth_traversal)
    // The caller's pointer becomes a further owner of the same filter.
    INVENTORY_RECORD_OUT_FIELD(filter_param)
};

}  // namespace Inventory
