#include "Resource/Entity/Physical/Servers/StorageServerTask.h"

#include "DevLinkSDK/DevLinkSDK.h"

namespace Inventory {
namespace details {

void CLoginTask::Exec() {
    if (m_server) {
        m_server->RunQueuedLogin(m_priority);
    }
}

void CLogoutTask::Exec() {
    if (!m_isCloud) {
        DLK_DEV_Logout_V30(static_cast<int>(m_userId));
    }
}

}  // namespace details
}  // namespace Inventory
