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

}  // namespace Inventory
