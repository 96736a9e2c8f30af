#pragma once
// Placements of custom resources (e-maps and the like) in areas.

#include <cstdint>
#include <memory>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

// One custom resource and the areas it is filed under.
struct CustomResourceInfo {
    ID id = 0;
    std::vector<ID> area_id;           // the areas it is filed under now
    std::vector<ID> original_area_id;  // the areas it was filed under before
    std::int32_t method = 0;           // 0 added, 1 modified, 2 deleted
};

class CCustomResourceInfo : public CWrapperRecord<CustomResourceInfo> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_OUT_FIELD(area_id)
    INVENTORY_RECORD_OUT_FIELD(original_area_id)
    INVENTORY_RECORD_FIELD(method)
};

// A batch of placement changes of one resource type.
struct CustomResourceInArea {
    comm_method::ResourceType source_type = comm_method::RESOURCE_NONE;
    bool b_send_msg = false;  // send an area-update message for the areas touched
    std::vector<std::shared_ptr<CCustomResourceInfo>> resource_data;  // shared, not copied
};

class CCustomResourceInArea : public CWrapperRecord<CustomResourceInArea> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(source_type)
    INVENTORY_RECORD_FIELD(b_send_msg)
    INVENTORY_RECORD_OUT_FIELD(resource_data)
};

}  // namespace Inventory
