#pragma once
// The alarm input's records: its status enumerations, the downloaded alarm
// input record with its alarm part, and the alarm input's notices with the
// interface through which other plug-ins receive them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// The states of an alarm input, as the server numbers them; they are stored
// and compared, never interpreted. -1 stands for a state not reported.
namespace AlarmInputStatus {

enum ArmStatus : std::int32_t { ARM_STATUS_NONE = -1 };
enum BypassStatus : std::int32_t { BYPASS_STATUS_NONE = -1 };
enum FaultStatus : std::int32_t { FAULT_STATUS_DEFAULT = 0 };
enum AlarmStatus : std::int32_t { ALARM_STATUS_DEFAULT = 0 };
enum DetectorConnectStatus : std::int32_t { DETECTOR_CONNECT_STATUS_NONE = -1 };
enum DetectorPowerStatus : std::int32_t { DETECTOR_POWER_STATUS_NONE = -1 };

}  // namespace AlarmInputStatus

// The alarm part of a downloaded alarm input record: the input's live state
// and the alarm-host sub-system it belongs to.
struct AlarmInputAttributeStruct {
    ID related_alarm_host_arm = INVALID_ID;  // the sub-system; INVALID_ID: none
    bool b_arming_enable = false;            // armed (guarded)
    AlarmInputStatus::ArmStatus arm_status = AlarmInputStatus::ARM_STATUS_NONE;
    AlarmInputStatus::BypassStatus bypass_status = static_cast<AlarmInputStatus::BypassStatus>(1);
    std::string related_alarm_host_name;  // of the sub-system
    AlarmInputStatus::FaultStatus fault_status = AlarmInputStatus::FAULT_STATUS_DEFAULT;
    AlarmInputStatus::AlarmStatus alarm_status = AlarmInputStatus::ALARM_STATUS_DEFAULT;
    AlarmInputStatus::DetectorConnectStatus detect_status = AlarmInputStatus::DETECTOR_CONNECT_STATUS_NONE;
    AlarmInputStatus::DetectorPowerStatus power_status = AlarmInputStatus::DETECTOR_POWER_STATUS_NONE;
    AlarmInputStatus::AlarmInputSubType alarm_input_sub_type = AlarmInputStatus::ALARM_INPUT_SUB_TYPE_DEFAULT;
    bool b_support_guard = false;
    bool b_support_bypass = false;
    std::string alarm_host_no;  // numbers of the linked sub-systems, joined with ':'

    AlarmInputAttributeStruct() = default;
    // The parsers' order, which is not the fields' order.
    AlarmInputAttributeStruct(ID relatedAlarmHostArm, AlarmInputStatus::BypassStatus bypass,
                              std::string relatedAlarmHostName, AlarmInputStatus::FaultStatus fault,
                              AlarmInputStatus::AlarmStatus alarm, AlarmInputStatus::DetectorConnectStatus detect,
                              AlarmInputStatus::DetectorPowerStatus power, AlarmInputStatus::AlarmInputSubType subType,
                              bool armingEnable, AlarmInputStatus::ArmStatus arm, bool supportGuard, bool supportBypass,
                              std::string alarmHostNo)
        : related_alarm_host_arm(relatedAlarmHostArm),
          b_arming_enable(armingEnable),
          arm_status(arm),
          bypass_status(bypass),
          related_alarm_host_name(std::move(relatedAlarmHostName)),
          fault_status(fault),
          alarm_status(alarm),
          detect_status(detect),
          power_status(power),
          alarm_input_sub_type(subType),
          b_support_guard(supportGuard),
          b_support_bypass(supportBypass),
          alarm_host_no(std::move(alarmHostNo)) {}
};

// One alarm input as the server describes it.
struct AlarmInputStruct {
    EncodeDeviceAttribute device_attribute;
    ElementAttributeStruct element_attribute;
    AlarmInputAttributeStruct alarm_input_attribute;
    std::int32_t method = 0;  // 0 add, 1 modify, 2 delete
};

// What an alarm input notice reports. The numbers are part of the interface
// with the other plug-ins.
struct AlarmInputObserverStates {
    enum State : std::int32_t {
        ALARM_INPUT_ONLINE = 0,
        ALARM_INPUT_OFFLINE = 1,
        ARMED = 2,
        DISARMED = 3,
        NAME_CHANGED = 4,           // strName: the new name
        BYPASS_STATUS_CHANGED = 5,  // bypass_status, fault_status
        FAULT_STATUS_CHANGED = 6,   // bypass_status, fault_status
        ALARM_STATUS_CHANGED = 7,   // bypass_status, fault_status, alarm_status
    };
};

// One alarm input notice; a notice fills only the fields its state needs.
struct AlarmInputObserverParam : AlarmInputObserverStates {
    ID id = INVALID_ID;  // the input's element id
    State enumState = static_cast<State>(0);
    std::string strName;
    AlarmInputStatus::BypassStatus bypass_status = AlarmInputStatus::BYPASS_STATUS_NONE;
    AlarmInputStatus::FaultStatus fault_status = AlarmInputStatus::FAULT_STATUS_DEFAULT;
    AlarmInputStatus::AlarmStatus alarm_status = AlarmInputStatus::ALARM_STATUS_DEFAULT;
    bool b_arming_enable = false;  // never set by the input itself
};

class CAlarmInputObserverParam : public CWrapperRecord<AlarmInputObserverParam>, public AlarmInputObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_FIELD(bypass_status)
    INVENTORY_RECORD_FIELD(fault_status)
    INVENTORY_RECORD_FIELD(alarm_status)
    INVENTORY_RECORD_FIELD(b_arming_enable)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CAlarmInputObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CAlarmInputObserverParam>;

    virtual void UpdateAlarmInputState(const Param& param) = 0;

protected:
    ~CAlarmInputObserver() = default;
};

}  // namespace Inventory
