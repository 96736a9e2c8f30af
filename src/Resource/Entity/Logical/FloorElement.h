#pragma once
// CFloorElement: one floor of an elevator, as it was when the elevator made
// it.
//
// A floor keeps its own copy of its record, fixed at creation: the floor's
// live lock state and open policy are held and read through its elevator
// (CElevatorElement::GetFloorElementLockState and ...PolicyState). An
// elevator replaces its floor objects whole on every modify; a caller that
// holds a floor keeps the old object. Immutable, so safe on any thread.

#include <memory>
#include <string>
#include <vector>

#include "Keystone/Entity.h"
#include "Resource/Entity/Logical/FloorStruct.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CFloorElement : public Keystone::CEntity {
public:
    using Ref = Wren::Base::CScopedRefptr<CFloorElement>;

    explicit CFloorElement(const FloorElementStruct& record);
    ~CFloorElement() override;

    ID GetFloorElementID() const { return GetID(); }
    ID GetFloorRemoteElementID() const { return m_record->remote_id; }
    std::string GetFloorElementName() const { return m_record->name; }
    std::string GetFloorGuid() const { return m_record->guid; }
    unsigned int GetFloorNo() const { return m_record->floor_no; }
    // The states the floor had when it was made.
    DoorOpenPolicyStateType GetOpenPolicyState() const { return m_record->open_policy; }
    DoorLockStateType GetLockState() const { return m_record->lock_state; }
    // Replaces the argument's contents by the floor's permission codes.
    void GetPermission(std::vector<ID>& out) const;

private:
    const std::shared_ptr<const FloorElementStruct> m_record;
};

}  // namespace Inventory
