#pragma once
// The plain records every element kind shares: one step of an area path, the
// wake-up state, and the common attributes of a downloaded element record.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/AreaStruct.h"

namespace Inventory {

// One step of an area path: the area's name and type.
struct AreaInfoBrief {
    AreaType area_type = AREA_TYPE_NONE;
    std::string area_name;
};

class CAreaInfoBrief : public CWrapperRecord<AreaInfoBrief> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_ACCESSORS(area_type, GetAreaType, SetAreaType)
    INVENTORY_RECORD_ACCESSORS(area_name, GetAreaName, SetAreaName)
};

// Area path entries, root first.
using AreaLinkList = std::vector<std::pair<ID, std::shared_ptr<CAreaInfoBrief>>>;
using AreaIdNameList = std::vector<std::pair<ID, std::string>>;

// Related element ids by resource type (1001: the related cameras).
using RelatedElementMap = std::map<comm_method::ResourceType, std::vector<unsigned int>>;

// The wake-up state of a device channel, as the server reports it.
struct WakeupStatus {
    std::int32_t wakeup_state = 2;
};

// The common attributes of a downloaded element record, as the element
// parsers fill them. A plain value: copies and assignments go member by
// member, and copies share the area briefs of the path.
struct ElementAttributeStruct {
    ID element_id = INVALID_ID;
    ID area_id = INVALID_ID;  // the host area
    std::string area_name;
    unsigned int channel_id = INVALID_ID;  // the channel's physical id
    std::string guid;
    std::string name;
    unsigned int channel_no = INVALID_ID;
    std::int32_t channel_type = 0;
    bool b_online = false;
    comm_method::ResourceType element_type = comm_method::RESOURCE_CAMERA;
    std::int32_t wakeup_state = 2;  // the WakeupStatus value
    bool b_enable = true;
    unsigned int opcal_no = INVALID_ID;           // channel number in the device's own protocol
    unsigned int remote_channel_id = INVALID_ID;  // the element's id at its remote site
    unsigned int picture_storage_cfg_id = INVALID_ID;
    Stream::ProtocolType protocol_type = Stream::PROTOCOL_TYPE_DEFAULT;
    std::vector<unsigned int> ability;
    RelatedElementMap related_elements;
    std::vector<unsigned int> permission;
    AreaLinkList area_path;  // the host area's path as the server listed it
    std::string raw_info;
    std::string channel_address;  // of the channel a related channel points to
    unsigned int channel_port = 0;

    ElementAttributeStruct() = default;
    // Every other field at its default.
    ElementAttributeStruct(unsigned int channelId, std::string guidText, std::string nameText, unsigned int channelNo,
                           std::int32_t channelType, bool online, comm_method::ResourceType elementType)
        : channel_id(channelId),
          guid(std::move(guidText)),
          name(std::move(nameText)),
          channel_no(channelNo),
          channel_type(channelType),
          b_online(online),
          element_type(elementType) {}
};

}  // namespace Inventory
