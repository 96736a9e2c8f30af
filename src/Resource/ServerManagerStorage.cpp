// The storage servers of CServerManager: creation, lookups, deletion, the
// recency list of remote login-only servers and the exception-logout list.

#include <algorithm>
#include <utility>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/ServerManager.h"
#include "Resource/ServerManagerData.h"
#include "WrenBase/Clock.h"
#include "WrenBase/GuidUtil.h"

namespace Inventory {

namespace details {
namespace {

// A cloud-storage server the service knows by its GUID only.
bool IsGuidOnly(const StorageServerStruct& description) {
    return description.id == INVALID_ID && description.record_server_type == RECORD_SERVER_CLOUD_STORAGE_BY_GUID;
}

std::int64_t NowSeconds() { return Wren::Base::Clock::Now(); }

}  // namespace
}  // namespace details

CServerManager::StorageServerRef CServerManager::CreateStorageServer(const StorageServerStruct& description) {
    const bool guidOnly = details::IsGuidOnly(description);
    const StorageServerRef held = guidOnly ? FindStorageServerByGUID(description.strGuid)
                                           : FindStorageServerByID(description.id, description.workstation_id);
    if (held) {
        held->ModifyBasicInfo(description);
        return held;
    }
    StorageServerRef server(new CStorageServer(description));
    bool inserted = false;
    {
        details::UniqueLock lock(m_data->storageMutex);
        const auto slot = m_data->storage.emplace(
            details::ServerKey(description.workstation_id, description.id, description.strGuid), server);
        inserted = slot.second;
        server = slot.first->second;
    }
    if (!inserted) {
        // Another creation of the same key came first: it is the server.
        server->ModifyBasicInfo(description);
        return server;
    }
    if (!guidOnly && description.id != INVALID_ID &&
        description.record_server_type != RECORD_SERVER_CLOUD_STORAGE_BY_GUID) {
        QueueNotice(STORAGE_SERVER_ADDED, description.id);
    }
    return server;
}

CServerManager::StorageServerRef CServerManager::CreateStorageServer(
    const std::shared_ptr<CStorageServerStruct>& description) {
    return description ? CreateStorageServer(*description->GetDataPtr()) : StorageServerRef();
}

CServerManager::StorageServerRef CServerManager::CreateStorageServer(ID site, ID id,
                                                                     const std::shared_ptr<CLoginParam>& login,
                                                                     RecordServerType type) {
    const std::string guid = Wren::Base::GuidUtil::CreateGuid();
    const ResourceKey key = details::ServerKey(site, id);
    if (site == kHostWorkstationID) {
        StorageServerRef server(
            new CStorageServer(site, id, guid, std::string(), type, login, SERVER_LOCATION_CENTRAL, false));
        details::UniqueLock lock(m_data->storageMutex);
        return m_data->storage.emplace(key, server).first->second;
    }
    StorageServerRef server(
        new CStorageServer(site, id, guid, std::string(), type, login, SERVER_LOCATION_REMOTE_LOGIN, true));
    StorageServerRef evicted;
    {
        details::UniqueLock lock(m_data->storageMutex);
        const auto slot = m_data->storage.emplace(key, server);
        if (!slot.second) {
            m_data->remoteLogins.set(key, details::NowSeconds());
            return slot.first->second;
        }
        ResourceKey oldest;
        if (m_data->remoteLogins.size() >= kRemoteLoginCapacity && m_data->remoteLogins.least_recent_key(oldest)) {
            const auto found = m_data->storage.find(oldest);
            if (found != m_data->storage.end()) {
                evicted = std::move(found->second);
                m_data->storage.erase(found);
            }
            // Dropped explicitly: the list's own eviction on `set` would not
            // know which server went.
            m_data->remoteLogins.remove(oldest);
        }
        m_data->remoteLogins.set(key, details::NowSeconds());
    }
    if (evicted) {
        LogoutRemoved(std::move(evicted));
    }
    return server;
}

void CServerManager::LogoutRemoved(StorageServerRef server) {
    // Out of the map already, so nobody finds it while the SDK logout
    // blocks; no lock of the manager is held for that.
    server->Logout(false);
    Keystone::PostDestroyEntity(std::move(server));
}

CServerManager::StorageServerRef CServerManager::FindStorageServerByID(ID server, ID site) const {
    details::SharedLock lock(m_data->storageMutex);
    const auto found = m_data->storage.find(details::ServerKey(site, server));
    return found == m_data->storage.end() ? StorageServerRef() : found->second;
}

CServerManager::StorageServerRef CServerManager::FindStorageServerByGUID(const std::string& guid, ID /*site*/) const {
    details::SharedLock lock(m_data->storageMutex);
    for (const auto& entry : m_data->storage) {
        if (entry.second->GetGuid() == guid) {
            return entry.second;
        }
    }
    return StorageServerRef();
}

CServerManager::StorageServerRef CServerManager::FindStorageServerByUserID(std::int64_t userId, ID site) const {
    details::SharedLock lock(m_data->storageMutex);
    for (const auto& entry : m_data->storage) {
        if (entry.second->WorkStationQuiet() == site && entry.second->UserIDQuiet() == userId) {
            return entry.second;
        }
    }
    return StorageServerRef();
}

bool CServerManager::FindStorageServerByWorkStationID(std::vector<StorageServerRef>& out, ID site,
                                                      bool permittedOnly) const {
    details::CollectServers(m_data->storage, m_data->storageMutex, out,
                            [&](const ResourceKey& key, const StorageServerRef& server) {
                                return key.site_id == site && (!permittedOnly || server->HasPermission());
                            });
    return true;
}

bool CServerManager::GetAllStorageServers(std::vector<StorageServerRef>& out) const {
    details::CollectServers(m_data->storage, m_data->storageMutex, out,
                            [](const ResourceKey&, const StorageServerRef&) { return true; });
    return true;
}

bool CServerManager::GetStorageServersByType(std::vector<StorageServerRef>& out, RecordServerType type) const {
    details::CollectServers(m_data->storage, m_data->storageMutex, out,
                            [type](const ResourceKey&, const StorageServerRef& server) {
                                return server->RecordServerTypeQuiet() == type;
                            });
    return true;
}

bool CServerManager::GetStorageServerStructsByType(std::vector<StorageServerRef>& out, RecordServerType type,
                                                   ID site, bool permittedOnly) const {
    FindStorageServerByWorkStationID(out, site, permittedOnly);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [type](const StorageServerRef& server) { return server->RecordServerTypeQuiet() != type; }),
              out.end());
    return true;
}

CServerManager::StorageServerRef CServerManager::GetNvrSubsystem() const {
    details::SharedLock lock(m_data->storageMutex);
    for (const auto& entry : m_data->storage) {
        if (entry.second->RecordServerTypeQuiet() == RECORD_SERVER_NVR_SUBSYSTEM) {
            return entry.second;
        }
    }
    return StorageServerRef();
}

bool CServerManager::DeleteStorageServer(ID site, ID id) {
    const ResourceKey key = details::ServerKey(site, id);
    StorageServerRef server;
    {
        details::UniqueLock lock(m_data->storageMutex);
        const auto found = m_data->storage.find(key);
        if (found == m_data->storage.end()) {
            return false;
        }
        server = std::move(found->second);
        m_data->storage.erase(found);
        m_data->remoteLogins.remove(key);
    }
    const ID entityId = server->GetID();
    LogoutRemoved(std::move(server));
    QueueNotice(STORAGE_SERVER_DELETED, entityId);
    return true;
}

void CServerManager::DeleteStorageServersByWorkstationID(ID site) {
    std::vector<ResourceKey> dropped;
    details::UniqueLock lock(m_data->storageMutex);
    for (auto it = m_data->storage.begin(); it != m_data->storage.end();) {
        if (it->first.site_id == site) {
            dropped.push_back(it->first);
            it = m_data->storage.erase(it);
        } else {
            ++it;
        }
    }
    // Keys of servers no longer held would crowd real ones out of the list.
    m_data->remoteLogins.remove(dropped);
}

void CServerManager::SetServerLoginParam(const std::shared_ptr<CLoginParam>& login, ID site, ID server,
                                         StorageMediaType media) {
    if (!login) {
        return;
    }
    if (const StorageServerRef held = FindStorageServerByID(server, site)) {
        held->SetLoginParam(login, false);
        return;
    }
    CreateStorageServer(site, server, login, StorageServerStruct::SwitchRecordServerType(media));
}

void CServerManager::UpdateServerLastUseTime(ID site, ID id) {
    if (site == kHostWorkstationID) {
        return;
    }
    // Only servers the list tracks: a server already dropped from the map
    // must not come back into the list. The list changes membership only
    // under the storage lock, so the check and the update hold it shared.
    const ResourceKey key = details::ServerKey(site, id);
    details::SharedLock lock(m_data->storageMutex);
    if (m_data->remoteLogins.contains(key)) {
        m_data->remoteLogins.set(key, details::NowSeconds());
    }
}

std::vector<ResourceKey> CServerManager::GetRemoteLoginKeys() const {
    std::vector<ResourceKey> keys;
    for (const auto& entry : m_data->remoteLogins.entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

void CServerManager::AddExceptionLogoutServer(const StorageServerRef& server) {
    if (!server) {
        return;
    }
    details::UniqueLock lock(m_data->exceptionMutex);
    for (const auto& listed : m_data->exceptionLogouts) {
        if (listed->GetID() == server->GetID()) {
            return;
        }
    }
    m_data->exceptionLogouts.push_back(server);
}

void CServerManager::GetAllExceptionLogoutServer(std::vector<StorageServerRef>& out) const {
    details::SharedLock lock(m_data->exceptionMutex);
    out = m_data->exceptionLogouts;
}

void CServerManager::DeleteExceptionLogoutServerByID(ID id) {
    details::UniqueLock lock(m_data->exceptionMutex);
    auto& list = m_data->exceptionLogouts;
    const auto found =
        std::find_if(list.begin(), list.end(), [id](const StorageServerRef& server) { return server->GetID() == id; });
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace Inventory
