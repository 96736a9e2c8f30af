#include "Download/DownloadInventory.h"

#include <mutex>

#include <boost/thread/locks.hpp>

#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

void JoinIfJoinable(std::thread& thread) {
    if (thread.joinable()) {
        thread.join();
    }
}

}  // namespace
}  // namespace details

CDownloadInventory::CDownloadInventory()
    : CSingleBaseThread("CDownloadInventory"), m_data(std::make_shared<CDownloadInventoryData>()) {}

CDownloadInventory::~CDownloadInventory() {
    EndThread();
    Keystone::CBaseDownloadManager::UninitManager();
}

void CDownloadInventory::InitManager() {
    Keystone::CBaseDownloadManager::InitManager();
    BeginThread(kThreadPeriodMs);
}

void CDownloadInventory::UninitManager() {
    CElementManagerInner::Instance().UninitManager();
    Keystone::CBaseDownloadManager::UninitManager();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->remote_resource_mutex);
        if (m_data->remote_resource) {
            m_data->remote_resource->StopDownload();
        }
    }
    EndThread();
    {
        std::lock_guard<std::mutex> threads(m_data->thread_mutex);
        details::JoinIfJoinable(m_data->in_camera_thread);
        details::JoinIfJoinable(m_data->incremental_thread);
        m_data->incremental_resource.reset();
    }
    m_data->downloading.exchange(false);
    m_data->init_download_success.exchange(false);
}

bool CDownloadInventory::Run() {
    if (!IsAsynStartInitDownloadFinish()) {
        return true;
    }
    DownloadRemoteSitesEIT();
    m_data->init_download_success.exchange(true);
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->remote_resource_mutex);
        m_data->remote_resource.reset();
    }
    return false;
}

void CDownloadInventory::DownloadRemoteSitesEIT() {
    Keystone::CDownloadResource* resource = nullptr;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->remote_resource_mutex);
        if (!m_data->remote_resource) {
            m_data->remote_resource = std::make_unique<Keystone::CDownloadResource>();
        }
        resource = m_data->remote_resource.get();
    }
    Keystone::DownloadObjectList list;
    CreateRemoteInitDownloadObjects(list, resource);
    if (list.empty()) {
        return;
    }
    resource->AddDownloadResourceObject(list);
    Wren::Base::Error::ErrorCode error;
    if (!resource->StartSynDownload(error)) {
        // The phase still counts as done; the failure must not pass unseen.
        INVENTORY_LOG_ERROR_NARROW("remote-site download failed, error: %s", error.ToString().c_str());
        return;
    }
    if (!StartSynResource(error)) {
        INVENTORY_LOG_ERROR_NARROW("change synchronisation after the remote-site download failed, error: %s",
                                   error.ToString().c_str());
    }
}

void CDownloadInventory::SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types) {
    std::vector<comm_method::ResourceType> copy = types;  // copied first: `types` may be our own list
    std::lock_guard<std::mutex> lock(m_data->types_mutex);
    m_data->types_to_download.swap(copy);
}

std::vector<comm_method::ResourceType> CDownloadInventory::GetDownloadResourceTypes() const {
    std::lock_guard<std::mutex> lock(m_data->types_mutex);
    return m_data->types_to_download;
}

bool CDownloadInventory::CheckAlreadyDownload(std::shared_ptr<CDownloadLogicalResource>& request) {
    if (!request) {
        INVENTORY_LOG_ERROR_NARROW("CheckAlreadyDownload request is null.");
        return false;
    }
    for (comm_method::ResourceType type : request->GetVal_source_type()) {
        if (type == comm_method::RESOURCE_NONE || type == comm_method::RESOURCE_EMAP_CHANGE) {
            INVENTORY_LOG_ERROR_NARROW("NoneSourceType wrong param.");
            continue;
        }
        if (!CWorkStationManager::Instance().HostLogicalResourceIsDownload(type, request)) {
            return false;
        }
    }
    return true;
}

bool CDownloadInventory::IsDownloading() const { return m_data->downloading.load(); }

bool CDownloadInventory::IsResourceInitDownloadSuccess() const { return m_data->init_download_success.load(); }

bool CDownloadInventory::IsResourceAllDownloadMode() const { return m_data->all_download_mode.load(); }

}  // namespace Inventory
