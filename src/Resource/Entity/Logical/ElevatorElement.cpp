// CElevatorElement: construction, the kind pattern, the floor objects and the
// floor states.

#include "Resource/Entity/Logical/ElevatorElement.h"

#include <algorithm>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

// The floors of an elevator behind their two locks. The locks are never held
// together: a floor is first looked up under the floor lock, which is
// released before the attribute lock is taken.
struct ElevatorElementData {
    CElevatorElement::FloorList floors;
    mutable boost::shared_mutex floor_mutex;  // guards floors

    ElevatorAttributeStruct attribute;  // door-control lists and the floor records
    mutable boost::shared_mutex attribute_mutex;  // guards attribute
};

namespace {

CElevatorElement::FloorList NewFloors(const std::vector<FloorElementStruct>& records) {
    CElevatorElement::FloorList floors;
    floors.reserve(records.size());
    for (const FloorElementStruct& record : records) {
        floors.emplace_back(new CFloorElement(record));
    }
    return floors;
}

// The record of the floor in `floors` (const or not), or null.
template <typename Floors>
auto FindFloorRecord(Floors& floors, ID floor) -> decltype(&*floors.begin()) {
    const auto found = std::find_if(floors.begin(), floors.end(),
                                    [floor](const FloorElementStruct& record) { return record.id == floor; });
    return found == floors.end() ? nullptr : &*found;
}

}  // namespace
}  // namespace details

CElevatorElement::CElevatorElement(const ElevatorElementStruct& record)
    : CElementKind(record.element_attribute, record.device_attribute),
      m_data(std::make_shared<details::ElevatorElementData>()) {
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->attribute_mutex);
        m_data->attribute = record.elevator_attribute;
    }
    SetRelatedFloorElements(record.elevator_attribute.floors);
}

CElevatorElement::~CElevatorElement() {
    RevokeNotices();
    // The floors go before the rest of the elevator's data.
    FloorList floors;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->floor_mutex);
        floors.swap(m_data->floors);
    }
}

void CElevatorElement::SetBasicInfor(const ElevatorElementStruct& record) {
    const ElementAttributeStruct& attr = record.element_attribute;
    SetNickName(attr.name);
    SetRelatedCamera(RelatedCamerasOf(attr));
    SetRelatedFloorElements(record.elevator_attribute.floors);
    SetOnlineStatus(attr.b_online);
    TakeRecordParts(attr, record.device_attribute, [this, &record] {
        boost::unique_lock<boost::shared_mutex> lock(m_data->attribute_mutex);
        m_data->attribute = record.elevator_attribute;
    });
}

void CElevatorElement::SetRelatedFloorElements(const std::vector<FloorElementStruct>& floors) {
    FloorList fresh = details::NewFloors(floors);
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->floor_mutex);
        fresh.swap(m_data->floors);
    }
    // The old floors are released here, outside the lock.
}

void CElevatorElement::GetRleatedFloorElements(FloorList& out) const {
    boost::shared_lock<boost::shared_mutex> lock(m_data->floor_mutex);
    out = m_data->floors;
}

CFloorElement::Ref CElevatorElement::FindFloorElementByID(ID floor) const {
    boost::shared_lock<boost::shared_mutex> lock(m_data->floor_mutex);
    const auto found = std::find_if(m_data->floors.begin(), m_data->floors.end(),
                                    [floor](const CFloorElement::Ref& held) { return held->GetID() == floor; });
    return found == m_data->floors.end() ? CFloorElement::Ref() : *found;
}

template <typename Field>
bool CElevatorElement::StoreFloorState(ID floor, Field FloorElementStruct::*field, const Field& value) {
    if (!FindFloorElementByID(floor)) {
        return false;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_data->attribute_mutex);
    FloorElementStruct* record = details::FindFloorRecord(m_data->attribute.floors, floor);
    if (record == nullptr) {
        return false;
    }
    record->*field = value;
    return true;
}

template <typename Field>
Field CElevatorElement::ReadFloorState(ID floor, Field FloorElementStruct::*field, const Field& fallback) const {
    if (!FindFloorElementByID(floor)) {
        return fallback;
    }
    boost::shared_lock<boost::shared_mutex> lock(m_data->attribute_mutex);
    const FloorElementStruct* record = details::FindFloorRecord(m_data->attribute.floors, floor);
    return record == nullptr ? fallback : record->*field;
}

void CElevatorElement::TellFloorState(ID floor, DoorLockStateType lock, DoorOpenPolicyStateType policy) {
    ElevatorObserverParam notice = NewNotice(ElevatorObserverStates::FLOOR_STATE_CHANGED);
    notice.id = INVALID_ID;
    notice.floor_id = floor;
    notice.lock_state = lock;
    notice.policy_state = policy;
    PostNotice(notice);
}

void CElevatorElement::SetFloorElementLockState(ID floor, const DoorLockStateType& state) {
    if (!StoreFloorState(floor, &FloorElementStruct::lock_state, state)) {
        return;
    }
    INVENTORY_LOG_INFO("SetFloorElementLockState floor element %d, lock_state %d", static_cast<int>(floor),
                       static_cast<int>(state));
    TellFloorState(floor, state, DOOR_OPEN_POLICY_DEFAULT);
}

void CElevatorElement::SetFloorElementPolicyState(ID floor, const DoorOpenPolicyStateType& state) {
    if (!StoreFloorState(floor, &FloorElementStruct::open_policy, state)) {
        return;
    }
    INVENTORY_LOG_INFO("SetFloorElementPolicyState floor element %d, policy_state %d", static_cast<int>(floor),
                       static_cast<int>(state));
    TellFloorState(floor, DOOR_LOCK_STATE_DEFAULT, state);
}

DoorLockStateType CElevatorElement::GetFloorElementLockState(ID floor) const {
    return ReadFloorState(floor, &FloorElementStruct::lock_state, DOOR_LOCK_STATE_DEFAULT);
}

DoorOpenPolicyStateType CElevatorElement::GetFloorElementPolicyState(ID floor) const {
    return ReadFloorState(floor, &FloorElementStruct::open_policy, DOOR_OPEN_POLICY_DEFAULT);
}

}  // namespace Inventory
