#include "Resource/ServerManager.h"

#include <utility>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/ServerManagerData.h"

namespace Inventory {

namespace details {
namespace {

// Swaps the whole map out under its lock, so the servers are released
// after the lock is.
template <typename Map>
Map TakeAll(Map& map, boost::shared_mutex& mutex) {
    Map taken;
    UniqueLock lock(mutex);
    taken.swap(map);
    return taken;
}

template <typename Map>
void DestroyLater(Map& servers) {
    for (auto& entry : servers) {
        Keystone::PostDestroyEntity(std::move(entry.second));
    }
}

}  // namespace
}  // namespace details

CServerManager::CServerManager() : m_data(std::make_shared<ServerManagerData>()) {}

CServerManager::~CServerManager() {
    WaitForPendingNotices();
    RevokeNotices();
}

void CServerManager::InitManager() {}

void CServerManager::UninitManager() {
    ServerManagerData::Storage storage;
    {
        details::UniqueLock lock(m_data->storageMutex);
        storage.swap(m_data->storage);
        m_data->remoteLogins.clear();
    }
    for (auto& entry : storage) {
        entry.second->Logout(true);
    }
    details::DestroyLater(storage);
    auto intelligent = details::TakeAll(m_data->intelligent, m_data->intelligentMutex);
    details::DestroyLater(intelligent);
    auto streamMedia = details::TakeAll(m_data->streamMedia, m_data->streamMediaMutex);
    details::DestroyLater(streamMedia);
    auto audit = details::TakeAll(m_data->audit, m_data->auditMutex);
    details::DestroyLater(audit);
    details::UniqueLock lock(m_data->exceptionMutex);
    m_data->exceptionLogouts.clear();
}

void CServerManager::QueueNotice(ServerManagerObserverStates::State state, ID id) {
    AddToNotifyQueue(std::make_shared<CServerManagerObserverParam>(ServerManagerObserverParam(state, id)));
}

void CServerManager::NotifyObserversEIT(const CServerManagerObserver::Param& param) {
    Notify(&CServerManagerObserver::UpdateServerManagerState, param);
}

}  // namespace Inventory
