// The audit servers of CServerManager.

#include <utility>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/ServerManager.h"
#include "Resource/ServerManagerData.h"

namespace Inventory {

CServerManager::AuditSystemServerRef CServerManager::CreateAuditSystemServer(
    const AuditSystemServerStruct& description) {
    AuditSystemServerRef server(new CAuditSystemServer(description));
    {
        details::UniqueLock lock(m_data->auditMutex);
        const auto slot = m_data->audit.emplace(description.id, server);
        if (!slot.second) {
            return slot.first->second;  // a held server stays as it is
        }
    }
    QueueNotice(AUDIT_SERVER_ADDED, description.id);
    return server;
}

CServerManager::AuditSystemServerRef CServerManager::FindAuditSystemServerByID(ID id) const {
    details::SharedLock lock(m_data->auditMutex);
    const auto found = m_data->audit.find(id);
    return found == m_data->audit.end() ? AuditSystemServerRef() : found->second;
}

bool CServerManager::GetAllAuditSystemServers(std::vector<AuditSystemServerRef>& out) const {
    details::CollectServers(m_data->audit, m_data->auditMutex, out,
                            [](ID, const AuditSystemServerRef&) { return true; });
    return true;
}

bool CServerManager::DeleteAuditSystemServer(ID id) {
    AuditSystemServerRef server;
    {
        details::UniqueLock lock(m_data->auditMutex);
        const auto found = m_data->audit.find(id);
        if (found == m_data->audit.end()) {
            return false;
        }
        server = std::move(found->second);
        m_data->audit.erase(found);
    }
    Keystone::PostDestroyEntity(std::move(server));
    QueueNotice(AUDIT_SERVER_DELETED, id);
    return true;
}

}  // namespace Inventory
