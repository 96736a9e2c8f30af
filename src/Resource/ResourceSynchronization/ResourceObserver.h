#pragma once
// The interface through which other plug-ins hear of changes to one resource
// (CResourceUpdateManager hands the records over), and the record itself.
// The namespace is shared with the other plug-ins: declarations only.

#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace ResourceData {

// The resource type codes of comm_method::ResourceType.
using ResourceType = comm_method::ResourceType;

class IResourceObserver {
public:
    // Kinds of change carried by Param::enum_state.
    enum ChangeKind : std::int32_t {
        ONLINE_STATE_CHANGED = 1,   // online_state
        NAME_CHANGED = 2,           // name
        CHILD_ADDED = 3,            // child_id, child_type
        CHILD_REMOVED = 4,          // child_id, child_type
        ABILITY_LIST_CHANGED = 5,   // other_change_info "1" or "0"
        THIRD_PARTY_CONFIG_CHANGED = 6,
        OTHER_CHANGE = 8,           // other_change_info
    };

    // Online states of ONLINE_STATE_CHANGED.
    enum OnlineState : std::int32_t {
        ONLINE = 1,
        OFFLINE = 2,
        ONLINE_WITH_RELATED_CAMERA = 11,
        OFFLINE_WITH_RELATED_CAMERA = 12,
    };

    // One change of one resource.
    struct Param {
        std::string id;  // decimal id of the resource; "-1" for the set of sites as a whole
        std::int32_t enum_state = 0;
        std::string name;
        std::int32_t online_state = ONLINE;
        std::string child_id;
        std::int32_t child_type = comm_method::RESOURCE_CAMERA;
        std::string other_change_info;
    };

    // Called synchronously on the thread that reported the change.
    virtual void UpdateResourceInfos(const Param& param) = 0;
    // The observer's name, for log lines.
    virtual std::string GetObjectName() = 0;

protected:
    ~IResourceObserver() = default;
};

}  // namespace ResourceData
