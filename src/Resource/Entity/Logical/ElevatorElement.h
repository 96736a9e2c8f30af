#pragma once
// CElevatorElement: an elevator of the access-control system, with its
// floors.
//
// On top of the common element data it holds its floors twice: the floor
// objects (CFloorElement, each fixed at creation) and the floor records, which
// carry the floors' live lock states and open policies. Floor-state changes
// go to the records and are noticed to the elevator's observers (with id
// INVALID_ID and the floor's id). Name, online and related-camera changes
// follow the shared kind pattern (ElementKind.h) and are also reported as
// resource-update records of type 1005.
//
// Threads: the floor objects and the floor records each sit behind a
// reader-writer lock of their own, never held together, so floor states may
// be read and set from any thread while a modify replaces the floors.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Logical/ElementKind.h"
#include "Resource/Entity/Logical/ElevatorStruct.h"
#include "Resource/Entity/Logical/FloorElement.h"
#include "WrenBase/MemoryPool.h"

namespace Inventory {

namespace details {
struct ElevatorElementData;
}  // namespace details

class CElevatorElement : public CElementKind<CElevatorElement, CElevatorObserver> {
    WREN_BASE_POOLED_ALLOCATION(CElevatorElement);

public:
    using Ref = Wren::Base::CScopedRefptr<CElevatorElement>;
    using State = ElevatorObserverStates::State;
    using FloorList = std::vector<CFloorElement::Ref>;

    static constexpr ElementKindRules kRules{
        /*online_state*/ ElevatorObserverStates::ONLINE,
        /*offline_state*/ ElevatorObserverStates::OFFLINE,
        /*name_state*/ ElevatorObserverStates::NAME_CHANGED,
        /*related_camera_state*/ ElevatorObserverStates::RELATED_CAMERA_CHANGED,
        /*rename_needs_alive*/ true,
        /*records*/ ElementKindRules::Records::kOfKindType,
        /*record_type*/ comm_method::RESOURCE_ELEVATOR,
        /*online_counts_related_cameras*/ true};
    static constexpr auto kObserverMethod = &CElevatorObserver::UpdateElevatorState;

    explicit CElevatorElement(const ElevatorElementStruct& record);
    ~CElevatorElement() override;

    // ---- The kind pattern -------------------------------------------------------
    bool SetNickName(const std::string& name) { return RenameAndTell(name); }
    bool SetOnlineStatus(bool online) { return SetOnlineAndTell(online); }
    void SetRelatedCamera(const std::vector<ID>& cameras) { SetRelatedCamerasAndTell(cameras); }
    // Name, related cameras, floor objects and online state through their
    // setters, then abilities, device key, the elevator lists (with the floor
    // records) and the element part replaced.
    void SetBasicInfor(const ElevatorElementStruct& record);

    std::string GetElevatorElementName() const { return GetName(); }
    ID GetElevatorElementID() const { return GetID(); }

    // ---- Floor objects -------------------------------------------------------------
    // Replaces every floor object by a new one per record, in order; notices
    // nothing and leaves the floor states as they are.
    void SetRelatedFloorElements(const std::vector<FloorElementStruct>& floors);
    // Replaces the argument's contents by every floor object.
    void GetRleatedFloorElements(FloorList& out) const;
    // The first floor object with the id, or an empty reference.
    CFloorElement::Ref FindFloorElementByID(ID floor) const;

    // ---- Floor states ----------------------------------------------------------------
    // Store the state of a floor the elevator holds (object and record) and
    // notice it, also when it is unchanged; an unknown floor changes nothing.
    void SetFloorElementLockState(ID floor, const DoorLockStateType& state);
    void SetFloorElementPolicyState(ID floor, const DoorOpenPolicyStateType& state);
    // The floor's state; DOOR_LOCK_STATE_DEFAULT / DOOR_OPEN_POLICY_DEFAULT for
    // a floor without object or record.
    DoorLockStateType GetFloorElementLockState(ID floor) const;
    DoorOpenPolicyStateType GetFloorElementPolicyState(ID floor) const;

private:
    // Stores `value` into the floor record of a floor the elevator holds;
    // false when the floor has no object or no record.
    template <typename Field>
    bool StoreFloorState(ID floor, Field FloorElementStruct::*field, const Field& value);
    // The field of the floor's record, or `fallback`.
    template <typename Field>
    Field ReadFloorState(ID floor, Field FloorElementStruct::*field, const Field& fallback) const;
    // The notice of a floor-state change.
    void TellFloorState(ID floor, DoorLockStateType lock, DoorOpenPolicyStateType policy);

    const std::shared_ptr<details::ElevatorElementData> m_data;
};

}  // namespace Inventory
