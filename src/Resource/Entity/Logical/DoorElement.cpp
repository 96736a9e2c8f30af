// CDoorElement: construction with the device type settled, the kind's shared
// changes, and the door's own state.

#include "Resource/Entity/Logical/DoorElement.h"

#include <algorithm>

namespace Inventory {

namespace details {
namespace {

bool HasDoorControl(const std::vector<std::int32_t>& accessPointAbilities) {
    return std::any_of(accessPointAbilities.begin(), accessPointAbilities.end(),
                       [](std::int32_t ability) { return ability >= 1 && ability <= 4; });
}

// The door part as a new door keeps it: a marked device's doors say so, and
// a controller's doors say whether the controller drives them.
DoorAttributeStruct SettledDoorAttribute(const DoorStruct& record) {
    DoorAttributeStruct door = record.door_attribute;
    const std::vector<unsigned int>& abilities = record.element_attribute.ability;
    if (std::find(abilities.begin(), abilities.end(), CDoorElement::kMarkedDeviceAbility) != abilities.end()) {
        door.access_control_device_type = ACCESS_CONTROL_DEVICE_MARKED;
    }
    const bool controls = HasDoorControl(door.access_point_ability);
    if (door.access_control_device_type == ACCESS_CONTROL_DEVICE_CONTROLLER && !controls) {
        door.access_control_device_type = ACCESS_CONTROL_DEVICE_WITHOUT_DOOR_CONTROL;
    } else if (door.access_control_device_type == ACCESS_CONTROL_DEVICE_WITHOUT_DOOR_CONTROL && controls) {
        door.access_control_device_type = ACCESS_CONTROL_DEVICE_CONTROLLER;
    }
    return door;
}

}  // namespace
}  // namespace details

CDoorElement::CDoorElement(const DoorStruct& record)
    : CElementKind(record.element_attribute, record.device_attribute),
      m_door(details::SettledDoorAttribute(record)) {}

CDoorElement::~CDoorElement() {
    // A notice being delivered still reads this door: wait for it, and revoke
    // the queued ones, before anything of the door goes.
    RevokeNotices();
}

bool CDoorElement::SetNickName(const std::string& name) { return RenameAndTell(name); }

bool CDoorElement::SetOnlineStatus(bool online) { return SetOnlineAndTell(online); }

void CDoorElement::SetRelatedCamera(const std::vector<ID>& cameras) { SetRelatedCamerasAndTell(cameras); }

void CDoorElement::SetBasicInfor(const DoorStruct& record) {
    const ElementAttributeStruct& attr = record.element_attribute;
    SetNickName(attr.name);
    SetRelatedCamera(RelatedCamerasOf(attr));
    SetOnlineStatus(attr.b_online);
    // A later record's device type is taken as the server sends it.
    TakeRecordParts(attr, record.device_attribute, [this, &record] { m_door.Replace(record.door_attribute); });
}

template <typename Field>
void CDoorElement::SetDoorStatus(Field DoorAttributeStruct::*field, Field value) {
    const bool changed = m_door.Edit([field, &value](DoorAttributeStruct& door) {
        if (door.*field == value) {
            return false;
        }
        door.*field = value;
        return true;
    });
    if (changed) {
        PostState(DoorObserverStates::DOOR_STATUS_CHANGED);
    }
}

void CDoorElement::SetPolicy(std::int32_t DoorAttributeStruct::*field, int policy) {
    // 0 names no policy and leaves the stored one.
    if (policy == 0) {
        return;
    }
    SetDoorStatus(field, static_cast<std::int32_t>(policy));
}

void CDoorElement::SetMagnetState(bool state) { SetDoorStatus(&DoorAttributeStruct::b_magnet_state, state); }

bool CDoorElement::IsMagnetState() const { return m_door.Read(&DoorAttributeStruct::b_magnet_state); }

void CDoorElement::SetLockState(bool state) { SetDoorStatus(&DoorAttributeStruct::b_lock_state, state); }

bool CDoorElement::IsLockState() const { return m_door.Read(&DoorAttributeStruct::b_lock_state); }

void CDoorElement::SetPolicyState(int policy) { SetPolicy(&DoorAttributeStruct::policy_state, policy); }

int CDoorElement::GetPolicyState() const { return m_door.Read(&DoorAttributeStruct::policy_state); }

void CDoorElement::SetPolicyStateOut(int policy) { SetPolicy(&DoorAttributeStruct::policy_state_out, policy); }

int CDoorElement::GetPolicyStateOut() const { return m_door.Read(&DoorAttributeStruct::policy_state_out); }

void CDoorElement::SetPolicyStateIn(int policy) { SetPolicy(&DoorAttributeStruct::policy_state_in, policy); }

int CDoorElement::GetPolicyStateIn() const { return m_door.Read(&DoorAttributeStruct::policy_state_in); }

void CDoorElement::SetAlarmState(bool alarm) {
    m_door.Edit([alarm](DoorAttributeStruct& door) {
        door.b_alarm_state = alarm;
        if (!alarm) {
            door.alarm_event_type = -1;
        }
        return true;
    });
}

void CDoorElement::SetAlarmEventType(int type) {
    m_door.Edit([type](DoorAttributeStruct& door) {
        door.alarm_event_type = type;
        return true;
    });
}

bool CDoorElement::GetAlarmState() const { return m_door.Read(&DoorAttributeStruct::b_alarm_state); }

int CDoorElement::GetAlarmEventType() const { return m_door.Read(&DoorAttributeStruct::alarm_event_type); }

void CDoorElement::NotifyDoorDeleteState() { PostState(DoorObserverStates::DOOR_DELETED); }

void CDoorElement::SendDeviceLoginState(bool success) {
    PostState(success ? DoorObserverStates::DEVICE_LOGIN_SUCCEEDED : DoorObserverStates::DEVICE_LOGIN_FAILED);
}

AccessControlDeviceType CDoorElement::GetAccessControlDeviceType() const {
    return m_door.Read(&DoorAttributeStruct::access_control_device_type);
}

void CDoorElement::GetAccessPointAbility(std::vector<int>& out) const {
    out = m_door.Read(&DoorAttributeStruct::access_point_ability);
}

void CDoorElement::GetDoorStatusShowType(std::vector<int>& out) const {
    out = m_door.Read(&DoorAttributeStruct::door_status_show_type);
}

void CDoorElement::GetSupportPreviewCardReader(std::vector<int>& out) const {
    out = m_door.Read(&DoorAttributeStruct::support_preview_card_reader);
}

}  // namespace Inventory
