#include "Resource/DeviceManager.h"

#include <boost/thread/locks.hpp>

#include "Resource/Entity/Physical/Device/DeviceIPManager.h"

namespace Inventory {

void CDeviceManager::InitManager() { CDeviceIPManager::Instance().Init(); }

void CDeviceManager::UninitManager() {
    CDeviceIPManager::Instance().UnInit();
    boost::unique_lock<boost::shared_mutex> lock(m_downloadMutex);
    m_downloadedTypes.clear();
}

bool CDeviceManager::IsDeviceDownload(comm_method::ResourceType type) const {
    boost::shared_lock<boost::shared_mutex> lock(m_downloadMutex);
    const auto found = m_downloadedTypes.find(type);
    return found != m_downloadedTypes.end() && found->second;
}

void CDeviceManager::SetDeviceDownload(comm_method::ResourceType type) {
    boost::unique_lock<boost::shared_mutex> lock(m_downloadMutex);
    m_downloadedTypes[type] = true;
}

void CDeviceManager::DeleteDeviceBySiteID(ID /*site*/) {
    // The store holds no devices yet, so no site has any to delete.
}

}  // namespace Inventory
