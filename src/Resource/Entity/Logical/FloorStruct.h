#pragma once
// The floor of an elevator as the server describes it, with the lock and
// open-policy states the floors (and the elevator's notices) carry.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

// The server's values; only the defaults have a meaning of their own here.
enum DoorLockStateType : std::int32_t {
    DOOR_LOCK_STATE_DEFAULT = 0,  // answered where no state is held
};
enum DoorOpenPolicyStateType : std::int32_t {
    DOOR_OPEN_POLICY_DEFAULT = 4,  // answered where no policy is held
};

// One floor of an elevator.
struct FloorElementStruct {
    ID id = INVALID_ID;
    ID remote_id = INVALID_ID;  // the floor's id at its remote site
    std::string guid;
    std::string name;
    unsigned int floor_no = 0;
    DoorOpenPolicyStateType open_policy = DOOR_OPEN_POLICY_DEFAULT;
    DoorLockStateType lock_state = DOOR_LOCK_STATE_DEFAULT;
    std::vector<unsigned int> permission;
};

}  // namespace Inventory
