#include "WebSocket/ResourceStatusManager.h"

#include "WebSocket/CenterCameraStatusTask.h"

namespace Inventory {

CResourceStatusManagerData::CResourceStatusManagerData() = default;
CResourceStatusManagerData::~CResourceStatusManagerData() = default;

CResourceStatusManager::CResourceStatusManager()
    : CBaseManager("CResourceStatusManager"),
      CSingleBaseThread("CResourceStatusManager"),
      m_data(std::make_shared<CResourceStatusManagerData>()) {}

CResourceStatusManager::~CResourceStatusManager() {
    WaitForPendingNotices();
    RevokeNotices();
    EndThread();
}

bool CResourceStatusManager::InitManagerPrivate() {
    ResetVersions();
    BeginThread(kTickPeriodMs);
    return true;
}

bool CResourceStatusManager::UninitManagerPrivate() {
    EndThread();
    ResetVersions();
    m_data->center_status_task.reset();
    return true;
}

bool CResourceStatusManager::IsPollDue(std::int32_t tick) const {
    const std::uint32_t center = m_data->center_version.load();
    const std::uint32_t pushed = m_data->pmx_status_version.load();
    return tick >= kQuietTicks || center < pushed || center == CResourceStatusManagerData::kNoCenterVersion;
}

bool CResourceStatusManager::Run() {
    const std::int32_t tick = m_ticks++;
    if (!IsPollDue(tick)) {
        return true;
    }
    m_ticks = 0;
    if (!m_data->center_status_task) {
        m_data->center_status_task.reset(new CCenterCameraStatusTask());
    }
    m_data->center_status_task->Exec();
    return true;
}

void CResourceStatusManager::SetPMXStatusVersion(std::uint32_t version) { m_data->pmx_status_version.store(version); }

std::uint32_t CResourceStatusManager::GetPMXStatusVersion() const { return m_data->pmx_status_version.load(); }

std::uint32_t CResourceStatusManager::GetCenterVersion() const { return m_data->center_version.load(); }

void CResourceStatusManager::SetCenterVersion(std::uint32_t version) { m_data->center_version.store(version); }

void CResourceStatusManager::SendResourceStateChange(const CResourceStatusManagerObserver::Param& param) {
    AddToNotifyQueue(param);
}

void CResourceStatusManager::NotifyObserversEIT(const CResourceStatusManagerObserver::Param& param) {
    Notify(&CResourceStatusManagerObserver::UpdateResourceStatusManagerState, param);
}

void CResourceStatusManager::ResetVersions() {
    m_data->pmx_status_version.exchange(0);
    m_data->center_version.exchange(CResourceStatusManagerData::kNoCenterVersion);
}

}  // namespace Inventory
