#pragma once
// The elevator's records: the downloaded elevator record with its elevator
// part, and the elevator's notices with the interface through which other
// plug-ins receive them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "Resource/Entity/Logical/FloorStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// The elevator part of a downloaded elevator record.
struct ElevatorAttributeStruct {
    std::vector<std::int32_t> door_control_ability;  // "AbilityExtend/DoorControl"
    std::vector<std::int32_t> door_status_show_type;  // "AbilityExtend/DoorStatusDiaplay"
    std::vector<FloorElementStruct> floors;
};

// One elevator as the server describes it.
struct ElevatorElementStruct {
    EncodeDeviceAttribute device_attribute;
    ElementAttributeStruct element_attribute;
    ElevatorAttributeStruct elevator_attribute;
};

// What an elevator notice reports. The numbers are part of the interface
// with the other plug-ins.
struct ElevatorObserverStates {
    enum State : std::int32_t {
        ONLINE = 0,
        FLOOR_STATE_CHANGED = 0,  // id INVALID_ID, floor_id set
        OFFLINE = 1,
        NAME_CHANGED = 2,  // strName: the new name
        RELATED_CAMERA_CHANGED = 3,
    };
};

// One elevator notice; a notice fills only the fields its state needs.
struct ElevatorObserverParam : ElevatorObserverStates {
    ID id = INVALID_ID;  // the elevator; INVALID_ID in floor-state notices
    State enumState = ONLINE;
    std::string strName;
    ID floor_id = INVALID_ID;
    DoorLockStateType lock_state = DOOR_LOCK_STATE_DEFAULT;
    DoorOpenPolicyStateType policy_state = DOOR_OPEN_POLICY_DEFAULT;
};

class CElevatorObserverParam : public CWrapperRecord<ElevatorObserverParam>, public ElevatorObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_FIELD(floor_id)
    INVENTORY_RECORD_FIELD(lock_state)
    INVENTORY_RECORD_FIELD(policy_state)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CElevatorObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CElevatorObserverParam>;

    virtual void UpdateElevatorState(const Param& param) = 0;

protected:
    ~CElevatorObserver() = default;
};

}  // namespace Inventory
