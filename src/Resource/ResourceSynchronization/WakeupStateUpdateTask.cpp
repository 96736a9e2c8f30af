#include <vector>

#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/PushedMessage.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr int kNoValue = -1;

// The camera a wake-up message names: by site and channel when a channel is
// given (the device is then not used), otherwise the device's camera with the
// lowest id on the site.
CElementManagerInner::Ref<CCameraElement> FindWakeupCamera(ID site, ID device, int channel) {
    CElementManagerInner& store = CElementManagerInner::Instance();
    if (channel != kNoValue) {
        return store.FindCameraElementByRemoteChannelID(site, static_cast<ID>(channel));
    }
    CElementManagerInner::RefList<CCameraElement> cameras;
    store.GetCameraElementByEncodeDeviceID(site, device, cameras);
    return cameras.empty() ? CElementManagerInner::Ref<CCameraElement>() : cameras.front();
}

}  // namespace
}  // namespace details

void CWakeupStateUpdateTask::Exec() {
    details::CPushedMessage message(RawMessage(), "CWakeupStateUpdateTask");
    if (!message.Parsed()) {
        return;
    }
    const int device = message.Int("/ResourceStatus/ResourceID");
    const int site = message.Int("/ResourceStatus/SiteID");
    const int state = message.Int("/ResourceStatus/WakeupState");
    const int channel = message.Int("/ResourceStatus/ChannelID");
    INVENTORY_LOG_WEBSOCKET("wakeup_status:%d, device id:%d, channel id:%d, site id:%d", state, device, channel, site);
    if (state == details::kNoValue) {
        return;
    }
    if (auto camera = details::FindWakeupCamera(static_cast<ID>(site), static_cast<ID>(device), channel)) {
        WakeupStatus status;
        status.wakeup_state = state;
        camera->SetWakeupInfo(status);
    }
}

}  // namespace Inventory
