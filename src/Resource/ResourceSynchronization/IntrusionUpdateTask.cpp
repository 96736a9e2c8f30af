#include <memory>
#include <string>

#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/ResourceSynchronization/PushedMessage.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WebSocket/ResourceStatusManager.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kStatus = "/ResourceStatus/";

class CIntrusionMessage {
public:
    explicit CIntrusionMessage(CPushedMessage& message)
        : m_message(message), m_id(static_cast<ID>(Int("ResourceID"))) {}

    int Int(const std::string& key) { return m_message.Int(kStatus + key); }
    bool Has(const std::string& key) { return m_message.Has(kStatus + key); }
    CPushedMessage& Message() { return m_message; }

    // A fresh notice about `id` of `type`, queued by Send.
    std::shared_ptr<CResourceStatusManagerObserverParam> Notice(comm_method::ResourceType type) const {
        return Notice(type, m_id);
    }
    static std::shared_ptr<CResourceStatusManagerObserverParam> Notice(comm_method::ResourceType type, ID id) {
        auto notice = std::make_shared<CResourceStatusManagerObserverParam>();
        notice->SetVal_resource_type(type);
        notice->SetVal_resource_id(id);
        return notice;
    }
    static void Send(std::shared_ptr<CResourceStatusManagerObserverParam> notice) {
        CResourceStatusManager::Instance().SendResourceStateChange(CResourceStatusManagerObserver::Param(std::move(notice)));
    }

    ID Id() const { return m_id; }

private:
    CPushedMessage& m_message;
    const ID m_id;
};

void ApplyZone(CIntrusionMessage& message) {
    AlarmInputState record;
    record.bypass_status = static_cast<AlarmInputStatus::BypassStatus>(message.Int("ZoneByPassStatus"));
    record.fault_status = static_cast<AlarmInputStatus::FaultStatus>(message.Int("ZoneFaultStatus"));
    record.detect_status = static_cast<AlarmInputStatus::DetectorConnectStatus>(message.Int("ZoneDetectorConnectStatus"));
    record.power_status = static_cast<AlarmInputStatus::DetectorPowerStatus>(message.Int("ZoneDetectorPowerStatus"));
    record.b_arming_enable = message.Int("ZoneArmStatus") == 1;
    record.alarm_status = static_cast<AlarmInputStatus::AlarmStatus>(message.Int("ZoneAlarmStatus"));

    auto notice = message.Notice(comm_method::RESOURCE_ALARM_INPUT);
    notice->SetVal_alarm_input_state(std::make_shared<CAlarmInputState>(record));
    CIntrusionMessage::Send(notice);

    auto zone = CWorkStationManager::Instance().FindAlarmInputElementByID(message.Id());
    if (!zone) {
        return;
    }
    zone->SetBypassStatus(record.bypass_status);
    zone->SetFaultStatus(record.fault_status);
    zone->SetDetectorConnectStatus(record.detect_status);
    zone->SetDetectorPowerStatus(record.power_status);
    zone->SetAccessControlGuardStatus(record.b_arming_enable,
                                      static_cast<AlarmInputStatus::ArmStatus>(record.b_arming_enable ? 1 : 0));
    zone->SetAlarmStatus(record.alarm_status);
}

void ApplyRadar(CIntrusionMessage& message) {
    const auto arming = static_cast<RadarStatus::ArmingStatus>(message.Int("RadarModuleArmStatus"));
    if (auto radar = CWorkStationManager::Instance().FindRadarElementByID(message.Id())) {
        radar->SetGuardStatus(arming);
    }
    auto notice = message.Notice(comm_method::RESOURCE_RADAR);
    notice->SetVal_radar_arming_state(arming);
    CIntrusionMessage::Send(notice);
}

std::shared_ptr<CHostDevStateInfo> ReadHostState(CPushedMessage& message, const std::string& prefix) {
    HostDevStateInfo host;
    host.device_id = static_cast<ID>(message.Int(prefix + "DevID"));
    const std::string comm = prefix + "CommState";
    for (int i = 1, n = message.Count(comm); i <= n; ++i) {
        host.vc_comm_state.push_back(message.Int(Item(comm, i)));
    }
    const std::string onOff = prefix + "OnOffStateInfo";
    for (int i = 1, n = message.Count(onOff); i <= n; ++i) {
        OnOffStateInfo info;
        info.bool_on = message.Bool(Item(onOff, i) + "/On", false);
        info.on_off_state = message.Int(Item(onOff, i) + "/State");
        host.on_off_infos.push_back(std::make_shared<COnOffStateInfo>(info));
    }
    const std::string values = prefix + "ValueStateInfo";
    for (int i = 1, n = message.Count(values); i <= n; ++i) {
        ValueStateInfo info;
        info.value = message.Text(Item(values, i) + "/Value");
        info.value_state = message.Int(Item(values, i) + "/State");
        host.value_state_infos.push_back(std::make_shared<CValueStateInfo>(info));
    }
    return std::make_shared<CHostDevStateInfo>(host);
}

void ApplySubSystem(CIntrusionMessage& message) {
    SubSystem subsystem;
    subsystem.alarm_state = message.Int("SubsystemAlarmStatus");
    subsystem.arm_state = message.Has("SubsystemArmStatus") ? message.Int("SubsystemArmStatus") : SubSystem::kNoArmState;
    subsystem.subsystem_remain_time = message.Int("SubSystemBypassRecoveryRemainTime");
    auto notice = message.Notice(comm_method::RESOURCE_ALARM_SUBSYSTEM);
    notice->SetVal_subsystem_state(std::make_shared<CSubSystem>(subsystem));
    CIntrusionMessage::Send(notice);

    if (message.Has("HostDevStateInfo")) {
        auto host = ReadHostState(message.Message(), std::string(kStatus) + "HostDevStateInfo/");
        // This notice is about the alarm host, not the sub-system.
        auto hostNotice = CIntrusionMessage::Notice(comm_method::RESOURCE_ALARM_HOST, host->GetVal_device_id());
        hostNotice->SetVal_alarm_host_state(host);
        CIntrusionMessage::Send(hostNotice);
    }
    if (message.Has("SubSystemGroupOperateInfo")) {
        auto host = std::make_shared<CHostDevStateInfo>();
        host->SetVal_device_id(static_cast<ID>(message.Int("SubSystemGroupOperateInfo/DevID")));
        host->SetVal_operate_type(message.Int("SubSystemGroupOperateInfo/OperateType"));
        auto groupNotice = message.Notice(comm_method::RESOURCE_ALARM_SUBSYSTEM);
        groupNotice->SetVal_alarm_host_state(host);
        CIntrusionMessage::Send(groupNotice);
    }
}

void ApplyAlarmHost(CIntrusionMessage& message) {
    if (!message.Has("DevChangeInfo")) {
        return;
    }
    auto host = std::make_shared<CHostDevStateInfo>();
    host->SetVal_device_id(static_cast<ID>(message.Int("DevChangeInfo/DevID")));
    host->SetVal_operate_type(message.Int("DevChangeInfo/OperateType"));
    host->SetVal_device_name(message.Message().Text(std::string(kStatus) + "DevChangeInfo/DevName"));
    auto notice = message.Notice(comm_method::RESOURCE_ALARM_HOST);
    notice->SetVal_alarm_host_state(host);
    CIntrusionMessage::Send(notice);
}

}  // namespace
}  // namespace details

void CIntrusionUpdateTask::Exec() {
    details::CPushedMessage parsed(RawMessage(), "CIntrusionUpdateTask");
    if (!parsed.Parsed()) {
        return;
    }
    details::CIntrusionMessage message(parsed);
    switch (message.Int("ResourceType")) {
        case comm_method::RESOURCE_ALARM_INPUT:
            details::ApplyZone(message);
            break;
        case comm_method::RESOURCE_RADAR:
            details::ApplyRadar(message);
            break;
        case comm_method::RESOURCE_ALARM_SUBSYSTEM:
            details::ApplySubSystem(message);
            break;
        case comm_method::RESOURCE_ALARM_HOST:
            details::ApplyAlarmHost(message);
            break;
        default:
            break;
    }
}

}  // namespace Inventory
