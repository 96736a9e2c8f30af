#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/PushedMessage.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace {
// "Type" of a change of the central site's third-party switch; any other
// value reports an element's online state.
constexpr int kSwitchChanged = 3;
}  // namespace

void CThirdPartyUpdateTask::Exec() {
    details::CPushedMessage message(RawMessage(), "CThirdPartyUpdateTask");
    if (!message.Parsed()) {
        return;
    }
    if (message.Int("/ThirdPartyStatus/Type") == kSwitchChanged) {
        CWorkStationManager::Instance().SetThirdPartyConfiged(kHostWorkstationID,
                                                              message.Int("/ThirdPartyStatus/SwitchChanged", 0) == 1,
                                                              true);
        return;
    }
    const bool online = message.Int("/ThirdPartyStatus/Online", 0) == 1;
    if (auto element = CElementManagerInner::Instance().FindThirdPartyElementByGUID(message.Text("/ThirdPartyStatus/GUID"))) {
        element->SetOnlineStatus(online);
    }
}

}  // namespace Inventory
