#include "Download/DownloadInventory.h"

#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace Inventory {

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
    EndThread();
    m_data->downloading.exchange(false);
    m_data->init_download_success.exchange(false);
}

bool CDownloadInventory::Run() { return true; }

void CDownloadInventory::SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types) {
    std::vector<comm_method::ResourceType> copy = types;  // copied first: `types` may be our own list
    std::lock_guard<std::mutex> lock(m_data->types_mutex);
    m_data->types_to_download.swap(copy);
}

std::vector<comm_method::ResourceType> CDownloadInventory::GetDownloadResourceTypes() const {
    std::lock_guard<std::mutex> lock(m_data->types_mutex);
    return m_data->types_to_download;
}

bool CDownloadInventory::IsDownloading() const { return m_data->downloading.load(); }

bool CDownloadInventory::IsResourceInitDownloadSuccess() const { return m_data->init_download_success.load(); }

bool CDownloadInventory::IsResourceAllDownloadMode() const { return m_data->all_download_mode.load(); }

}  // namespace Inventory
