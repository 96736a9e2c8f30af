#pragma once
// CAlarmInputElement: an alarm input (a detector zone) of a site.
//
// On top of the common element data (CElement) it keeps the input's live
// state (armed flag, arm, bypass, fault, alarm and detector states) and the
// alarm-host sub-system it belongs to. Bypass, fault and alarm states exist
// only while the input belongs to a sub-system. Changes are noticed to the
// input's observers on the notification loop; an alarm input sends no
// resource-update records and has no related cameras.
//
// The element store creates inputs from downloaded records and hands later
// records to Modify; the intrusion and status tasks set the states; the
// work-station manager reads the sub-system.
//
// Threads: callers must not let changes to one input overlap (the element
// store and the update tasks see to it); reads from any thread are safe, the
// records being held copy-on-write.

#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AlarmInputStruct.h"
#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/ElementKind.h"
#include "WrenBase/MemoryPool.h"

namespace Inventory {

class CAlarmInputElement : public CElementKind<CAlarmInputElement, CAlarmInputObserver> {
    WREN_BASE_POOLED_ALLOCATION(CAlarmInputElement);

public:
    using Ref = Wren::Base::CScopedRefptr<CAlarmInputElement>;
    using State = AlarmInputObserverStates::State;

    static constexpr ElementKindRules kRules{
        /*online_state*/ AlarmInputObserverStates::ALARM_INPUT_ONLINE,
        /*offline_state*/ AlarmInputObserverStates::ALARM_INPUT_OFFLINE,
        /*name_state*/ AlarmInputObserverStates::NAME_CHANGED,
        /*related_camera_state*/ ElementKindRules::kNoState,
        /*rename_needs_alive*/ false,
        /*records*/ ElementKindRules::Records::kNone,
        /*record_type*/ comm_method::RESOURCE_ALARM_INPUT,
        /*online_counts_related_cameras*/ false};
    static constexpr auto kObserverMethod = &CAlarmInputObserver::UpdateAlarmInputState;

    explicit CAlarmInputElement(const AlarmInputStruct& record);
    ~CAlarmInputElement() override;

    // ---- The kind's shared changes -----------------------------------------------
    // Renames also an input that has left the model; true and nothing noticed
    // for the same name.
    bool SetNickName(const std::string& name);
    // False when unchanged.
    bool SetOnlineStatus(bool online);
    // Applies a later record of the same input: name, bypass and fault (judged
    // against the sub-system still held), sub-system, armed flag and online
    // state through their setters, then abilities, device key, alarm part and
    // element part. The record's alarm state arrives with the alarm part,
    // unnoticed.
    void Modify(const AlarmInputStruct& record);

    // ---- Arming ----------------------------------------------------------------------
    // A change of the armed flag notices ARMED or DISARMED; the arm status is
    // stored in every case.
    void SetAccessControlGuardStatus(bool armed, AlarmInputStatus::ArmStatus arm);
    bool GetAccessControlGuardStatus() const;
    AlarmInputStatus::ArmStatus GetArmStatus() const;

    // ---- The sub-system ----------------------------------------------------------------
    // Detaching (INVALID_ID) first clears the bypass state (noticed when it
    // was set). Stores, notices nothing itself.
    void SetRelatedAlarmHostArm(ID subsystem, std::string name);
    ID GetRelatedAlarmHostArm() const;
    std::string GetRelatedAlarmHostName() const;
    std::string GetAlarmHostNo() const;

    // ---- States of an input in a sub-system ----------------------------------------------
    // Without a sub-system the setters do nothing and the getters say -1
    // (bypass) and 0 (fault). A real change notices its state with the
    // current bypass and fault states (and, for the alarm, the alarm state).
    void SetBypassStatus(AlarmInputStatus::BypassStatus status);
    AlarmInputStatus::BypassStatus GetBypassStatus() const;
    void SetFaultStatus(AlarmInputStatus::FaultStatus status);
    AlarmInputStatus::FaultStatus GetFaultStatus() const;
    void SetAlarmStatus(AlarmInputStatus::AlarmStatus status);
    AlarmInputStatus::AlarmStatus GetAlarmStatus() const;

    // ---- Detector: stored, never noticed ---------------------------------------------------
    void SetDetectorConnectStatus(AlarmInputStatus::DetectorConnectStatus status);
    AlarmInputStatus::DetectorConnectStatus GetDetectorConnectStatus() const;
    void SetDetectorPowerStatus(AlarmInputStatus::DetectorPowerStatus status);
    AlarmInputStatus::DetectorPowerStatus GetDetectorPowerStatus() const;

    // ---- Getters --------------------------------------------------------------------------
    AlarmInputStatus::AlarmInputSubType GetAlarmInputSubType() const;
    bool GetSupportGuard() const;
    bool GetSupportBypass() const;
    unsigned int GetAlarmInputNo() const { return GetChannelNo(); }
    std::int32_t GetAlarmInputType() const { return GetChannelType(); }
    unsigned int GetAlarmInputID() const { return GetChannelID(); }
    std::string GetAlarmInputElementName() const { return GetName(); }
    ID GetAlarmInputElementID() const { return GetID(); }

private:
    // Stores `value` in `field` while the input has a sub-system and `value`
    // differs, and notices `state`.
    template <typename Field>
    void SetSubsystemStatus(Field AlarmInputAttributeStruct::*field, Field value, State state);

    details::CGuardedRecord<AlarmInputAttributeStruct> m_alarm;
};

}  // namespace Inventory
