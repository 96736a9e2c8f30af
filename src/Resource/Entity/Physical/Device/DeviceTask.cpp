#include "Resource/Entity/Physical/Device/DeviceTask.h"

#include "DevLinkSDK/DevLinkSDK.h"

namespace Inventory {
namespace details {

void CDeviceLoginTask::Exec() {
    if (m_device) {
        m_device->RunQueuedLogin(m_priority);
    }
}

void CDeviceLogoutTask::Exec() { DLK_DEV_Logout_V30(static_cast<int>(m_userId)); }

}  // namespace details
}  // namespace Inventory
