#pragma once
// The door's records: the downloaded door record with its door part, and the
// door's notices with the interface through which other plug-ins receive
// them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// Sub-category of the access-control device a door belongs to, as the server
// sends it. Only the values below mean something here; any other is kept.
enum AccessControlDeviceType : std::int32_t {
    // A controller that drives its doors (its access points have door-control
    // abilities).
    ACCESS_CONTROL_DEVICE_CONTROLLER = 100,
    // A device whose elements carry the ability that marks it (see
    // CDoorElement).
    ACCESS_CONTROL_DEVICE_MARKED = 101,
    // A device whose access points have no door-control ability.
    ACCESS_CONTROL_DEVICE_WITHOUT_DOOR_CONTROL = 105,
};

// The door part of a downloaded door record: the door's live state.
struct DoorAttributeStruct {
    bool b_magnet_state = false;  // the server reported magnet state 1
    bool b_lock_state = false;    // the server reported lock state 1
    std::int32_t policy_state = 0;
    std::int32_t policy_state_out = 0;  // exit side
    std::int32_t policy_state_in = 0;   // entry side
    std::vector<std::int32_t> access_point_ability;  // door-control abilities
    std::vector<std::int32_t> door_status_show_type;
    AccessControlDeviceType access_control_device_type = ACCESS_CONTROL_DEVICE_CONTROLLER;
    bool b_alarm_state = false;           // set by the door, never by the parser
    std::int32_t alarm_event_type = -1;   // of the present alarm; -1: none
    std::vector<std::int32_t> support_preview_card_reader;
};

// One door as the server describes it.
struct DoorStruct {
    EncodeDeviceAttribute device_attribute;
    ElementAttributeStruct element_attribute;
    DoorAttributeStruct door_attribute;
    std::int32_t method = 0;  // 0 add, 1 modify, 2 delete
};

// What a door notice reports. The numbers are part of the interface with the
// other plug-ins.
struct DoorObserverStates {
    enum State : std::int32_t {
        DOOR_ONLINE = 0,
        DOOR_OFFLINE = 1,
        NAME_CHANGED = 2,  // strName: the new name
        RELATED_CAMERA_CHANGED = 3,
        DOOR_STATUS_CHANGED = 4,  // magnet, lock or an open policy
        DOOR_DELETED = 5,
        DEVICE_LOGIN_SUCCEEDED = 6,
        DEVICE_LOGIN_FAILED = 7,
    };
};

// One door notice; a notice fills only the fields its state needs.
struct DoorObserverParam : DoorObserverStates {
    ID id = INVALID_ID;  // the door's element id
    State enumState = static_cast<State>(0);
    std::string strName;
    unsigned int no = INVALID_ID;  // never set by the door itself
};

class CDoorObserverParam : public CWrapperRecord<DoorObserverParam>, public DoorObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_FIELD(no)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CDoorObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CDoorObserverParam>;

    virtual void UpdateDoorState(const Param& param) = 0;

protected:
    ~CDoorObserver() = default;
};

}  // namespace Inventory
