#include "Resource/ServerManager.h"

#include <boost/thread/locks.hpp>

#include "Keystone/DestroyEntityTask.h"

namespace Inventory {

void CServerManager::InitManager() {}

void CServerManager::UninitManager() {
    std::map<std::pair<ID, ID>, Wren::Base::CScopedRefptr<CStorageServer>> released;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_storageMutex);
        released.swap(m_storageServers);
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(m_exceptionMutex);
        m_exceptionLogoutServers.clear();
    }
    for (auto& server : released) {
        Keystone::PostDestroyEntity(std::move(server.second));
    }
}

void CServerManager::SetServerLoginParam(const std::shared_ptr<CLoginParam>& login, ID server, ID site,
                                         StorageMediaType media) {
    if (!login) {
        return;
    }
    const LoginParam parameters = *login->GetDataPtr();
    const auto key = std::make_pair(site, server);
    boost::unique_lock<boost::shared_mutex> lock(m_storageMutex);
    const auto found = m_storageServers.find(key);
    if (found != m_storageServers.end()) {
        found->second->SetLoginParam(parameters);
        return;
    }
    StorageServerStruct description;
    description.workstation_id = site;
    description.id = server;
    description.record_server_type = StorageServerStruct::SwitchRecordServerType(media);
    description.struLoginParam = parameters;
    m_storageServers.emplace(key, Wren::Base::CScopedRefptr<CStorageServer>(new CStorageServer(description)));
}

Wren::Base::CScopedRefptr<CStorageServer> CServerManager::FindStorageServerByID(ID site, ID server) const {
    boost::shared_lock<boost::shared_mutex> lock(m_storageMutex);
    const auto found = m_storageServers.find(std::make_pair(site, server));
    return found == m_storageServers.end() ? nullptr : found->second;
}

Wren::Base::CScopedRefptr<CStorageServer> CServerManager::CreateStorageServer(const StorageServerStruct& description) {
    const auto key = std::make_pair(description.workstation_id, description.id);
    boost::unique_lock<boost::shared_mutex> lock(m_storageMutex);
    auto& slot = m_storageServers[key];
    if (!slot) {
        slot = Wren::Base::CScopedRefptr<CStorageServer>(new CStorageServer(description));
    }
    return slot;
}

Wren::Base::CScopedRefptr<CStorageServer> CServerManager::FindStorageServerByUserID(std::int64_t userId,
                                                                                  ID site) const {
    boost::shared_lock<boost::shared_mutex> lock(m_storageMutex);
    for (const auto& entry : m_storageServers) {
        if (entry.first.first == site && entry.second->GetUserID() == userId) {
            return entry.second;
        }
    }
    return nullptr;
}

void CServerManager::AddExceptionLogoutServer(const Wren::Base::CScopedRefptr<CStorageServer>& server) {
    if (!server) {
        return;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_exceptionMutex);
    for (const auto& listed : m_exceptionLogoutServers) {
        if (listed->GetID() == server->GetID()) {
            return;
        }
    }
    m_exceptionLogoutServers.push_back(server);
}

void CServerManager::GetAllExceptionLogoutServer(std::vector<Wren::Base::CScopedRefptr<CStorageServer>>& out) const {
    boost::shared_lock<boost::shared_mutex> lock(m_exceptionMutex);
    out = m_exceptionLogoutServers;
}

}  // namespace Inventory
