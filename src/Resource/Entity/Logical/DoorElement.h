#pragma once
// CDoorElement: an access-control door of a site.
//
// On top of the common element data (CElement) it keeps the door's live state
// (magnet, lock, open policies, alarm) and its related cameras. Changes are
// noticed to the door's observers on the notification loop; renames, online
// changes and related cameras becoming (non-)empty are also handed as
// resource-update records (type 1002) to the registered plug-ins, on the
// caller's thread, after the notice was queued.
//
// The element store creates doors from downloaded records, hands later
// records to SetBasicInfor and calls NotifyDoorDeleteState when it deletes
// one; the status tasks call SetOnlineStatus; other plug-ins call the rest.
//
// Threads: callers must not let changes to one door overlap (the element store
// and the update tasks see to it); reads from any thread are safe, the records
// being held copy-on-write.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/DoorStruct.h"
#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/ElementKind.h"
#include "WrenBase/MemoryPool.h"

namespace Inventory {

class CDoorElement : public CElementKind<CDoorElement, CDoorObserver> {
    WREN_BASE_POOLED_ALLOCATION(CDoorElement);

public:
    using Ref = Wren::Base::CScopedRefptr<CDoorElement>;
    using State = DoorObserverStates::State;

    static constexpr ElementKindRules kRules{
        /*online_state*/ DoorObserverStates::DOOR_ONLINE,
        /*offline_state*/ DoorObserverStates::DOOR_OFFLINE,
        /*name_state*/ DoorObserverStates::NAME_CHANGED,
        /*related_camera_state*/ DoorObserverStates::RELATED_CAMERA_CHANGED,
        /*rename_needs_alive*/ true,
        /*records*/ ElementKindRules::Records::kOfKindType,
        /*record_type*/ comm_method::RESOURCE_DOOR,
        /*online_counts_related_cameras*/ true};
    static constexpr auto kObserverMethod = &CDoorObserver::UpdateDoorState;
    // An element ability that makes the door's device type
    // ACCESS_CONTROL_DEVICE_MARKED, whatever the record says.
    static constexpr unsigned int kMarkedDeviceAbility = 6;

    // Takes the record's door part with its device type settled: marked
    // devices first, then controllers without door control (and back) by the
    // access points' abilities.
    explicit CDoorElement(const DoorStruct& record);
    ~CDoorElement() override;

    // ---- The kind's shared changes -----------------------------------------------
    // False, with last error (20, 2), once the door has left the model; true
    // and nothing sent for the same name.
    bool SetNickName(const std::string& name);
    // False when unchanged.
    bool SetOnlineStatus(bool online);
    void SetRelatedCamera(const std::vector<ID>& cameras);
    // Applies a later record of the same door: name, related cameras and
    // online state through their setters (each judged against the data still
    // held), then abilities, device key, door part (as the record has it) and
    // element part.
    void SetBasicInfor(const DoorStruct& record);

    // ---- Door state: a real change notices DOOR_STATUS_CHANGED ---------------------
    void SetMagnetState(bool state);
    bool IsMagnetState() const;
    void SetLockState(bool state);
    bool IsLockState() const;
    // A policy of 0 is ignored.
    void SetPolicyState(int policy);
    int GetPolicyState() const;
    void SetPolicyStateOut(int policy);
    int GetPolicyStateOut() const;
    void SetPolicyStateIn(int policy);
    int GetPolicyStateIn() const;

    // ---- Alarm: stored, never noticed ----------------------------------------------
    // Clearing the alarm also clears its event type (-1).
    void SetAlarmState(bool alarm);
    void SetAlarmEventType(int type);
    bool GetAlarmState() const;
    int GetAlarmEventType() const;

    // ---- Notices without a stored change ----------------------------------------------
    // From the element store, as it deletes the door.
    void NotifyDoorDeleteState();
    // From the plug-in that logs in to the door's device.
    void SendDeviceLoginState(bool success);

    // ---- Getters --------------------------------------------------------------------
    AccessControlDeviceType GetAccessControlDeviceType() const;
    // Replace the argument's contents by the list.
    void GetAccessPointAbility(std::vector<int>& out) const;
    void GetDoorStatusShowType(std::vector<int>& out) const;
    void GetSupportPreviewCardReader(std::vector<int>& out) const;
    std::string GetDoorElementName() const { return GetName(); }
    ID GetDoorElementID() const { return GetID(); }

private:
    // Stores `value` in `field` and notices DOOR_STATUS_CHANGED when it differs.
    template <typename Field>
    void SetDoorStatus(Field DoorAttributeStruct::*field, Field value);
    void SetPolicy(std::int32_t DoorAttributeStruct::*field, int policy);

    details::CGuardedRecord<DoorAttributeStruct> m_door;
};

}  // namespace Inventory
