// CAlarmInputElement: the kind's shared changes, arming, the sub-system and
// the states that depend on it.

#include "Resource/Entity/Logical/AlarmInputElement.h"

#include <utility>

namespace Inventory {

CAlarmInputElement::CAlarmInputElement(const AlarmInputStruct& record)
    : CElementKind(record.element_attribute, record.device_attribute), m_alarm(record.alarm_input_attribute) {}

CAlarmInputElement::~CAlarmInputElement() {
    // A notice being delivered still reads this input: wait for it, and
    // revoke the queued ones, before anything of the input goes.
    RevokeNotices();
}

bool CAlarmInputElement::SetNickName(const std::string& name) { return RenameAndTell(name); }

bool CAlarmInputElement::SetOnlineStatus(bool online) { return SetOnlineAndTell(online); }

void CAlarmInputElement::Modify(const AlarmInputStruct& record) {
    const ElementAttributeStruct& attr = record.element_attribute;
    const AlarmInputAttributeStruct& alarm = record.alarm_input_attribute;
    SetNickName(attr.name);
    SetBypassStatus(alarm.bypass_status);
    SetFaultStatus(alarm.fault_status);
    SetRelatedAlarmHostArm(alarm.related_alarm_host_arm, alarm.related_alarm_host_name);
    SetAccessControlGuardStatus(alarm.b_arming_enable, alarm.arm_status);
    SetOnlineStatus(attr.b_online);
    TakeRecordParts(attr, record.device_attribute, [this, &alarm] { m_alarm.Replace(alarm); });
}

void CAlarmInputElement::SetAccessControlGuardStatus(bool armed, AlarmInputStatus::ArmStatus arm) {
    bool flagChanged = false;
    m_alarm.Edit([armed, arm, &flagChanged](AlarmInputAttributeStruct& alarm) {
        flagChanged = alarm.b_arming_enable != armed;
        alarm.b_arming_enable = armed;
        alarm.arm_status = arm;
        return true;
    });
    if (flagChanged) {
        PostState(armed ? AlarmInputObserverStates::ARMED : AlarmInputObserverStates::DISARMED);
    }
}

bool CAlarmInputElement::GetAccessControlGuardStatus() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::b_arming_enable);
}

AlarmInputStatus::ArmStatus CAlarmInputElement::GetArmStatus() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::arm_status);
}

void CAlarmInputElement::SetRelatedAlarmHostArm(ID subsystem, std::string name) {
    if (subsystem == INVALID_ID) {
        SetBypassStatus(AlarmInputStatus::BYPASS_STATUS_NONE);
    }
    m_alarm.Edit([subsystem, &name](AlarmInputAttributeStruct& alarm) {
        alarm.related_alarm_host_arm = subsystem;
        alarm.related_alarm_host_name = std::move(name);
        return true;
    });
}

ID CAlarmInputElement::GetRelatedAlarmHostArm() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::related_alarm_host_arm);
}

std::string CAlarmInputElement::GetRelatedAlarmHostName() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::related_alarm_host_name);
}

std::string CAlarmInputElement::GetAlarmHostNo() const { return m_alarm.Read(&AlarmInputAttributeStruct::alarm_host_no); }

template <typename Field>
void CAlarmInputElement::SetSubsystemStatus(Field AlarmInputAttributeStruct::*field, Field value, State state) {
    AlarmInputObserverParam notice = NewNotice(state);
    const bool changed = m_alarm.Edit([field, value, &notice](AlarmInputAttributeStruct& alarm) {
        if (alarm.related_alarm_host_arm == INVALID_ID || alarm.*field == value) {
            return false;
        }
        alarm.*field = value;
        notice.bypass_status = alarm.bypass_status;
        notice.fault_status = alarm.fault_status;
        notice.alarm_status = alarm.alarm_status;
        return true;
    });
    if (!changed) {
        return;
    }
    if (state != AlarmInputObserverStates::ALARM_STATUS_CHANGED) {
        notice.alarm_status = AlarmInputObserverParam().alarm_status;
    }
    PostNotice(notice);
}

void CAlarmInputElement::SetBypassStatus(AlarmInputStatus::BypassStatus status) {
    SetSubsystemStatus(&AlarmInputAttributeStruct::bypass_status, status,
                       AlarmInputObserverStates::BYPASS_STATUS_CHANGED);
}

AlarmInputStatus::BypassStatus CAlarmInputElement::GetBypassStatus() const {
    const auto alarm = m_alarm.Get();
    return alarm->related_alarm_host_arm == INVALID_ID ? AlarmInputStatus::BYPASS_STATUS_NONE : alarm->bypass_status;
}

void CAlarmInputElement::SetFaultStatus(AlarmInputStatus::FaultStatus status) {
    SetSubsystemStatus(&AlarmInputAttributeStruct::fault_status, status, AlarmInputObserverStates::FAULT_STATUS_CHANGED);
}

AlarmInputStatus::FaultStatus CAlarmInputElement::GetFaultStatus() const {
    const auto alarm = m_alarm.Get();
    return alarm->related_alarm_host_arm == INVALID_ID ? AlarmInputStatus::FAULT_STATUS_DEFAULT : alarm->fault_status;
}

void CAlarmInputElement::SetAlarmStatus(AlarmInputStatus::AlarmStatus status) {
    SetSubsystemStatus(&AlarmInputAttributeStruct::alarm_status, status, AlarmInputObserverStates::ALARM_STATUS_CHANGED);
}

AlarmInputStatus::AlarmStatus CAlarmInputElement::GetAlarmStatus() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::alarm_status);
}

void CAlarmInputElement::SetDetectorConnectStatus(AlarmInputStatus::DetectorConnectStatus status) {
    m_alarm.Edit([status](AlarmInputAttributeStruct& alarm) {
        alarm.detect_status = status;
        return true;
    });
}

AlarmInputStatus::DetectorConnectStatus CAlarmInputElement::GetDetectorConnectStatus() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::detect_status);
}

void CAlarmInputElement::SetDetectorPowerStatus(AlarmInputStatus::DetectorPowerStatus status) {
    m_alarm.Edit([status](AlarmInputAttributeStruct& alarm) {
        alarm.power_status = status;
        return true;
    });
}

AlarmInputStatus::DetectorPowerStatus CAlarmInputElement::GetDetectorPowerStatus() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::power_status);
}

AlarmInputStatus::AlarmInputSubType CAlarmInputElement::GetAlarmInputSubType() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::alarm_input_sub_type);
}

bool CAlarmInputElement::GetSupportGuard() const { return m_alarm.Read(&AlarmInputAttributeStruct::b_support_guard); }

bool CAlarmInputElement::GetSupportBypass() const {
    return m_alarm.Read(&AlarmInputAttributeStruct::b_support_bypass);
}

}  // namespace Inventory
