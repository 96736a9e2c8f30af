#include <map>
#include <memory>
#include <set>
#include <string>

#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/ResourceSynchronization/PushedMessage.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WebSocket/CenterCameraStatusTask.h"
#include "WebSocket/ResourceStatusManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr int kNoValue = -1;

// An access zone's arm state: set on the alarm input when it is held, and
// told to the status observers in every case.
void ApplyAccessZoneArmState(CPushedMessage& message) {
    const int type = message.Int("/ResourceStatus/ResourceType");
    const int id = message.Int("/ResourceStatus/ResourceID");
    const int armState = message.Int("/ResourceStatus/AcsZoneArmStatus");
    if (type != comm_method::RESOURCE_ALARM_INPUT || armState == kNoValue) {
        return;
    }
    const bool armed = armState == 1;
    if (auto alarmInput = CWorkStationManager::Instance().FindAlarmInputElementByID(static_cast<ID>(id))) {
        alarmInput->SetAccessControlGuardStatus(armed, static_cast<AlarmInputStatus::ArmStatus>(armState));
    }
    auto notice = std::make_shared<CResourceStatusManagerObserverParam>();
    notice->SetVal_resource_id(static_cast<ID>(id));
    notice->SetVal_resource_type(comm_method::RESOURCE_ALARM_INPUT);
    auto state = std::make_shared<CAlarmInputState>();
    state->SetVal_b_arming_enable(armed);
    notice->SetVal_alarm_input_state(state);
    CResourceStatusManager::Instance().SendResourceStateChange(CResourceStatusManagerObserver::Param(notice));
}

}  // namespace
}  // namespace details

void CStateUpdateTask::Exec() {
    details::CPushedMessage message(RawMessage(), "CStateUpdateTask");
    if (!message.Parsed()) {
        return;
    }
    details::ApplyAccessZoneArmState(message);

    const int version = message.Int("/StatusVersion/GlobalVersion");
    if (version != details::kNoValue) {
        INVENTORY_LOG_INFO("Global Version is %d", version);
        CResourceStatusManager::Instance().SetPMXStatusVersion(static_cast<std::uint32_t>(version));
    }

    std::map<int, std::string> online;
    std::map<int, std::string> offline;
    const std::string lists = "/StatusVersion/StatusInfo";
    const int count = message.Count(lists);
    for (int i = 1; i <= count; ++i) {
        const std::string item = details::Item(lists, i) + "/";
        const int type = message.Int(item + "Type");
        online[type] = message.Text(item + "OnlineIDs");
        offline[type] = message.Text(item + "OfflineIDs");
    }
    // Pushed lists name only what changed: never a complement pass.
    std::set<unsigned int> changedAreas;
    CCenterCameraStatusTask::ProcessStatusInfo(changedAreas, online, true, CCenterCameraStatusTask::kListedOnlyVersion);
    CCenterCameraStatusTask::ProcessStatusInfo(changedAreas, offline, false,
                                               CCenterCameraStatusTask::kListedOnlyVersion);
    SendCameraAreaUpdate(changedAreas);
}

}  // namespace Inventory
