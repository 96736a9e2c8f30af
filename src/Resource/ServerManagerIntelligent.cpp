// The intelligent servers of CServerManager.

#include <utility>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/ServerManager.h"
#include "Resource/ServerManagerData.h"

namespace Inventory {

void CServerManager::CreateIntelligentServer(const IntelligentServerStruct& description) {
    if (const IntelligentServerRef held = FindIntelligentServerByID(description.id)) {
        held->ModifyBasicInfo(description);
        return;
    }
    IntelligentServerRef server(new CIntelligentServer(description));
    IntelligentServerRef stored;
    {
        details::UniqueLock lock(m_data->intelligentMutex);
        const auto slot = m_data->intelligent.emplace(description.id, server);
        if (!slot.second) {
            stored = slot.first->second;
        }
    }
    if (stored) {
        // Another creation of the same id came first.
        stored->ModifyBasicInfo(description);
        return;
    }
    if (description.server_type == INTELLIGENT_SERVER_TYPE_FACE) {
        QueueNotice(FACE_SERVER_ADDED, description.id);
    } else if (description.server_type == INTELLIGENT_SERVER_TYPE_OTHER) {
        QueueNotice(OTHER_INTELLIGENT_SERVER_ADDED, description.id);
    }
    QueueNotice(INTELLIGENT_SERVER_ADDED, description.id);
}

void CServerManager::ModifyIntelligentServer(const IntelligentServerStruct& description) {
    if (const IntelligentServerRef held = FindIntelligentServerByID(description.id)) {
        held->ModifyBasicInfo(description);
    }
}

CServerManager::IntelligentServerRef CServerManager::FindIntelligentServerByID(ID id) const {
    details::SharedLock lock(m_data->intelligentMutex);
    const auto found = m_data->intelligent.find(id);
    return found == m_data->intelligent.end() ? IntelligentServerRef() : found->second;
}

void CServerManager::DeleteIntelligentServer(ID id) {
    IntelligentServerRef server;
    {
        details::UniqueLock lock(m_data->intelligentMutex);
        const auto found = m_data->intelligent.find(id);
        if (found == m_data->intelligent.end()) {
            return;
        }
        server = std::move(found->second);
        m_data->intelligent.erase(found);
    }
    const IntelligentServerType type = server->GetServerType();
    Keystone::PostDestroyEntity(std::move(server));
    if (type == INTELLIGENT_SERVER_TYPE_FACE) {
        QueueNotice(FACE_SERVER_DELETED, id);
    } else if (type == INTELLIGENT_SERVER_TYPE_OTHER) {
        QueueNotice(OTHER_INTELLIGENT_SERVER_DELETED, id);
    }
    QueueNotice(INTELLIGENT_SERVER_DELETED, id);
}

bool CServerManager::GetAllIntelligentServers(std::vector<IntelligentServerRef>& out, IntelligentServerType type,
                                              IntelligentServerSubType subType) const {
    details::SharedLock lock(m_data->intelligentMutex);
    for (const auto& entry : m_data->intelligent) {
        const IntelligentServerRef& server = entry.second;
        if ((type == INTELLIGENT_SERVER_TYPE_ANY || server->GetServerType() == type) &&
            (subType == INTELLIGENT_SERVER_SUB_TYPE_ANY || server->GetServerSubType() == subType)) {
            out.push_back(server);
        }
    }
    return true;
}

void CServerManager::GetAllIntelligentServers(std::map<ID, IntelligentServerRef>& out) const {
    details::SharedLock lock(m_data->intelligentMutex);
    out = m_data->intelligent;
}

bool CServerManager::IsFaceRecognitionServerExist(IntelligentServerSubType subType) const {
    details::SharedLock lock(m_data->intelligentMutex);
    if (subType == INTELLIGENT_SERVER_SUB_TYPE_ANY) {
        return !m_data->intelligent.empty();
    }
    for (const auto& entry : m_data->intelligent) {
        if (entry.second->GetServerSubType() == subType) {
            return true;
        }
    }
    return false;
}

}  // namespace Inventory
