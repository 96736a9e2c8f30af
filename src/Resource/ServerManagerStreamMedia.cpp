// The stream-media servers of CServerManager.

#include <utility>

#include "Download/WebServiceComm/CmsSMSList.h"
#include "Keystone/DestroyEntityTask.h"
#include "Resource/ServerManager.h"
#include "Resource/ServerManagerData.h"

namespace Inventory {

CServerManager::StreamMediaServerRef CServerManager::CreateStreamMediaServer(
    const StreamMediaServerStruct& description) {
    const ResourceKey key = details::ServerKey(description.workstation_id, description.id);
    StreamMediaServerRef server(new CStreamMediaServer(description));
    if (description.workstation_id == kHostWorkstationID) {
        {
            details::UniqueLock lock(m_data->streamMediaMutex);
            const auto slot = m_data->streamMedia.emplace(key, server);
            if (!slot.second) {
                return slot.first->second;  // a held central server stays as it is
            }
        }
        QueueNotice(SMS_ADDED, description.id);
        return server;
    }
    StreamMediaServerRef replaced;
    {
        details::UniqueLock lock(m_data->streamMediaMutex);
        StreamMediaServerRef& slot = m_data->streamMedia[key];
        replaced = std::exchange(slot, server);
    }
    if (replaced) {
        Keystone::PostDestroyEntity(std::move(replaced));
    }
    return server;
}

CServerManager::StreamMediaServerRef CServerManager::FindStreamMediaServerByID(ID id, ID site) const {
    details::SharedLock lock(m_data->streamMediaMutex);
    const auto found = m_data->streamMedia.find(details::ServerKey(site, id));
    return found == m_data->streamMedia.end() ? StreamMediaServerRef() : found->second;
}

bool CServerManager::GetAllStreamMediaServers(std::vector<StreamMediaServerRef>& out) const {
    details::CollectServers(m_data->streamMedia, m_data->streamMediaMutex, out,
                            [](const ResourceKey&, const StreamMediaServerRef&) { return true; });
    return true;
}

bool CServerManager::DeleteStreamMediaServer(ID id, ID site) {
    StreamMediaServerRef server;
    {
        details::UniqueLock lock(m_data->streamMediaMutex);
        const auto found = m_data->streamMedia.find(details::ServerKey(site, id));
        if (found == m_data->streamMedia.end()) {
            return false;
        }
        server = std::move(found->second);
        m_data->streamMedia.erase(found);
    }
    Keystone::PostDestroyEntity(std::move(server));
    if (site == kHostWorkstationID) {
        QueueNotice(SMS_DELETED, id);
    }
    return true;
}

bool CServerManager::AsynDownloadSMS(StreamMediaServerRef& out, Wren::Base::Error::ErrorCode& error, int id,
                                     int site) {
    out = StreamMediaServerRef();
    if (site == static_cast<int>(kHostWorkstationID)) {
        if (StreamMediaServerRef held = FindStreamMediaServerByID(static_cast<ID>(id), kHostWorkstationID)) {
            out = std::move(held);
            return true;
        }
    }
    StreamMediaServerStruct record;
    if (!CmsSMSList::GetCmsSMSByID(record, error, id, site)) {
        return false;
    }
    record.workstation_id = static_cast<ID>(site);
    out = CreateStreamMediaServer(record);
    return true;
}

}  // namespace Inventory
