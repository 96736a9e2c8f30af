#include "WebSocket/ResourceStatusManager.h"

namespace Inventory {

CResourceStatusManager::CResourceStatusManager()
    : CBaseManager("CResourceStatusManager"),
      CSingleBaseThread("CResourceStatusManager"),
      m_data(std::make_shared<CResourceStatusManagerData>()) {}

CResourceStatusManager::~CResourceStatusManager() { EndThread(); }

bool CResourceStatusManager::InitManagerPrivate() {
    ResetVersions();
    BeginThread(kTickPeriodMs);
    return true;
}

bool CResourceStatusManager::UninitManagerPrivate() {
    EndThread();
    ResetVersions();
    return true;
}

bool CResourceStatusManager::Run() { return true; }

void CResourceStatusManager::SetPMXStatusVersion(std::uint32_t version) { m_data->pmx_status_version.store(version); }

std::uint32_t CResourceStatusManager::GetPMXStatusVersion() const { return m_data->pmx_status_version.load(); }

std::uint32_t CResourceStatusManager::GetCenterVersion() const { return m_data->center_version.load(); }

void CResourceStatusManager::SetCenterVersion(std::uint32_t version) { m_data->center_version.store(version); }

void CResourceStatusManager::ResetVersions() {
    m_data->pmx_status_version.exchange(0);
    m_data->center_version.exchange(CResourceStatusManagerData::kNoCenterVersion);
}

}  // namespace Inventory
