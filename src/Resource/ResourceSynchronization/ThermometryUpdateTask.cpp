#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "Resource/ResourceSynchronization/PushedMessage.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"

namespace Inventory {

void CThermometryUpdateTask::Exec() {
    details::CPushedMessage message(RawMessage(), "CThermometryUpdateTask");
    if (!message.Parsed()) {
        return;
    }
    // The message's own type decides, not the message type it came with.
    switch (message.Int("/UserPerferenceMsg/Type")) {
        case 16:
            CPMXSystermConfigManager::Instance().MaskConfigChange(message.Int("/UserPerferenceMsg/MaskConfig/Enable") ==
                                                                  1);
            break;
        case 17:
            CPMXSystermConfigManager::Instance().TemperatureUnitChange(
                message.Int("/UserPerferenceMsg/TemperatureUnitConfig/TemperatureLevel"));
            break;
        default:
            break;
    }
}

}  // namespace Inventory
