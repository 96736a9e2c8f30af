#pragma once
// On-demand download requests: logical resources (elements, areas, in-camera
// rules) and physical resources (devices).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

struct DownloadLogicalResource {
    std::vector<comm_method::ResourceType> source_type;  // the codes to download
    ExtraRequestType extra_request_type = EXTRA_REQUEST_NONE;
    std::set<ID> extra_ids;
    std::vector<ResourceTypeInCamera> inner_camera_type;
    std::int32_t rule_kind = 0;  // VCA rule kind asked with in-camera VCA rules
    std::int32_t site_id = -1;
    std::int32_t area_id = -1;
    std::int32_t device_id = -1;
    bool is_depth_traversal = false;
    bool b_force_update = false;  // download even what memory already holds
};

class CDownloadLogicalResource : public CWrapperRecord<DownloadLogicalResource> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(source_type)
    INVENTORY_RECORD_FIELD(extra_request_type)
    INVENTORY_RECORD_FIELD(extra_ids)
    INVENTORY_RECORD_FIELD(inner_camera_type)
    INVENTORY_RECORD_FIELD(site_id)
    INVENTORY_RECORD_FIELD(area_id)
    INVENTORY_RECORD_FIELD(device_id)
    INVENTORY_RECORD_FIELD(is_depth_traversal)
    INVENTORY_RECORD_FIELD(b_force_update)
};

struct DownloadPhysicalResource {
    std::vector<comm_method::ResourceType> source_type;  // the device kinds to download
    std::map<comm_method::ResourceType, std::string> type_extra_info;
};

class CDownloadPhysicalResource : public CWrapperRecord<DownloadPhysicalResource> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(source_type)
};

}  // namespace Inventory
