#pragma once
// The status records that the resource status manager's notices carry: live
// states of alarm inputs (zones), alarm sub-systems, alarm host devices and
// radars, as the management service pushes them. Plain records with their
// wrappers (see Resource/Entity/IBasePublicDef/WrapperRecord.h); the numbers
// are the pushed integers, unchanged.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/AlarmInputStruct.h"
#include "Resource/Entity/Logical/RadarStruct.h"

// A list field: the getter fills the caller's vector and reports true.
#define INVENTORY_STATUS_LIST_FIELD(field)                                                       \
    bool GetVal_##field(decltype(RecordType::field)& out) const {                                \
        out = this->Data().field;                                                                 \
        return true;                                                                              \
    }                                                                                             \
    void SetVal_##field(const decltype(RecordType::field)& value) & { this->Data().field = value; }

namespace Inventory {

// ---- Plain records ------------------------------------------------------------

struct SubSystem {
    static constexpr int kNoArmState = -10;  // the message carried no arm state

    int arm_state = 0;
    int alarm_state = 0;
    int subsystem_remain_time = 0;  // remaining time of the bypass recovery
};

struct AlarmInputState {
    AlarmInputStatus::BypassStatus bypass_status = static_cast<AlarmInputStatus::BypassStatus>(1);
    AlarmInputStatus::FaultStatus fault_status = AlarmInputStatus::FAULT_STATUS_DEFAULT;
    AlarmInputStatus::AlarmStatus alarm_status = AlarmInputStatus::ALARM_STATUS_DEFAULT;
    AlarmInputStatus::DetectorConnectStatus detect_status = AlarmInputStatus::DETECTOR_CONNECT_STATUS_NONE;
    AlarmInputStatus::DetectorPowerStatus power_status = AlarmInputStatus::DETECTOR_POWER_STATUS_NONE;
    bool b_arming_enable = false;
};

struct OnOffStateInfo {
    int on_off_state = 0;  // which state
    bool bool_on = false;  // whether it is on
};

struct ValueStateInfo {
    int value_state = 0;  // which state
    std::string value;    // its value as text
};

class COnOffStateInfo;
class CValueStateInfo;

// The state of an alarm host device.
struct HostDevStateInfo {
    ID device_id = INVALID_ID;
    std::vector<int> vc_comm_state;  // communication states, in message order
    std::vector<std::shared_ptr<COnOffStateInfo>> on_off_infos;
    std::vector<std::shared_ptr<CValueStateInfo>> value_state_infos;
    int operate_type = 0;  // kind of change or operation reported
    std::string device_name;
};

class CSubSystem;
class CAlarmInputState;
class CHostDevStateInfo;

// One status notice.
struct ResourceStatusManagerObserverParam {
    comm_method::ResourceType resource_type = static_cast<comm_method::ResourceType>(0);
    ID resource_id = 0;
    std::shared_ptr<CSubSystem> subsystem_state;
    std::shared_ptr<CAlarmInputState> alarm_input_state;
    std::shared_ptr<CHostDevStateInfo> alarm_host_state;
    RadarStatus::ArmingStatus radar_arming_state = RadarStatus::ARMING_STATUS_DISARMED;
};

// ---- Wrappers -------------------------------------------------------------------

class CSubSystem : public CWrapperRecord<SubSystem> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(arm_state)
    INVENTORY_RECORD_FIELD(alarm_state)
    INVENTORY_RECORD_FIELD(subsystem_remain_time)
};

class CAlarmInputState : public CWrapperRecord<AlarmInputState> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(bypass_status)
    INVENTORY_RECORD_FIELD(fault_status)
    INVENTORY_RECORD_FIELD(alarm_status)
    INVENTORY_RECORD_FIELD(detect_status)
    INVENTORY_RECORD_FIELD(power_status)
    INVENTORY_RECORD_FIELD(b_arming_enable)
};

class COnOffStateInfo : public CWrapperRecord<OnOffStateInfo> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(on_off_state)
    INVENTORY_RECORD_FIELD(bool_on)
};

class CValueStateInfo : public CWrapperRecord<ValueStateInfo> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(value_state)
    INVENTORY_RECORD_FIELD(value)
};

class CHostDevStateInfo : public CWrapperRecord<HostDevStateInfo> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(device_id)
    INVENTORY_STATUS_LIST_FIELD(vc_comm_state)
    INVENTORY_STATUS_LIST_FIELD(on_off_infos)
    INVENTORY_STATUS_LIST_FIELD(value_state_infos)
    INVENTORY_RECORD_FIELD(operate_type)
    INVENTORY_RECORD_FIELD(device_name)
};

class CResourceStatusManagerObserverParam : public CWrapperRecord<ResourceStatusManagerObserverParam> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(resource_type)
    INVENTORY_RECORD_FIELD(resource_id)
    // The sub-records are shared, not copied, by their getters and setters.
    INVENTORY_RECORD_FIELD(subsystem_state)
    INVENTORY_RECORD_FIELD(alarm_input_state)
    INVENTORY_RECORD_FIELD(alarm_host_state)
    INVENTORY_RECORD_FIELD(radar_arming_state)
};

}  // namespace Inventory
