#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"

#include <algorithm>

#include <boost/thread/locks.hpp>

#include "WrenBase/Log.h"

namespace Inventory {

CDeviceNetworkDetectManager::CDeviceNetworkDetectManager() : m_uploadThread("CDeviceNetworkDetectManager") {}

CDeviceNetworkDetectManager::~CDeviceNetworkDetectManager() { UninitManager(); }

void CDeviceNetworkDetectManager::InitManager() {}

void CDeviceNetworkDetectManager::UninitManager() {
    m_stop.store(1);
    if (m_uploadThread.IsJoinable()) {
        INVENTORY_LOG_INFO("[CDeviceNetworkDetectManager::UninitManager] start waiting get client network");
        m_uploadThread.Join();
        INVENTORY_LOG_INFO("[CDeviceNetworkDetectManager::UninitManager] end get client network");
    }
    m_detectState.store(kIdle);
    m_stop.store(0);
    boost::unique_lock<boost::shared_mutex> lock(m_needDetectMutex);
    m_needDetect.clear();
}

void CDeviceNetworkDetectManager::AddNeedDetectDevice(const std::vector<std::uint32_t>& deviceIds) {
    if (m_detectState.load() == kRefusing) {
        return;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_needDetectMutex);
    for (std::uint32_t id : deviceIds) {
        if (std::find(m_needDetect.begin(), m_needDetect.end(), id) == m_needDetect.end()) {
            m_needDetect.push_back(id);
        }
    }
}

std::vector<std::uint32_t> CDeviceNetworkDetectManager::GetNeedDetectDevices() const {
    boost::shared_lock<boost::shared_mutex> lock(m_needDetectMutex);
    return m_needDetect;
}

}  // namespace Inventory
