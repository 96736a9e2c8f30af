#include "Resource/Entity/Physical/Device/DeviceIPManager.h"

#include <boost/thread/locks.hpp>

namespace Inventory {

CDeviceIPManager::CDeviceIPManager() : CSingleBaseThread("CDeviceIPManager") {}

CDeviceIPManager::~CDeviceIPManager() { EndThread(); }

void CDeviceIPManager::Init() { BeginThread(kPassPeriodMs); }

void CDeviceIPManager::UnInit() {
    {
        boost::unique_lock<boost::shared_mutex> lock(m_addressMutex);
        m_addresses.clear();
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(m_needLoginMutex);
        m_needLogin.clear();
    }
    EndThread();
}

void CDeviceIPManager::AddIP(std::uint32_t deviceId, const std::string& address) {
    boost::unique_lock<boost::shared_mutex> lock(m_addressMutex);
    m_addresses[deviceId] = address;
}

void CDeviceIPManager::DeleteIP(std::uint32_t deviceId) {
    boost::unique_lock<boost::shared_mutex> lock(m_addressMutex);
    m_addresses.erase(deviceId);
}

std::string CDeviceIPManager::GetIP(std::uint32_t deviceId) const {
    boost::shared_lock<boost::shared_mutex> lock(m_addressMutex);
    const auto found = m_addresses.find(deviceId);
    return found != m_addresses.end() ? found->second : std::string();
}

void CDeviceIPManager::AddNeedLoginID(std::uint32_t deviceId) {
    boost::unique_lock<boost::shared_mutex> lock(m_needLoginMutex);
    m_needLogin.insert(deviceId);
}

void CDeviceIPManager::DeleteNeedLoginID(std::uint32_t deviceId) {
    boost::unique_lock<boost::shared_mutex> lock(m_needLoginMutex);
    m_needLogin.erase(deviceId);
}

bool CDeviceIPManager::IsNeedLoginID(std::uint32_t deviceId) const {
    boost::shared_lock<boost::shared_mutex> lock(m_needLoginMutex);
    return m_needLogin.count(deviceId) != 0;
}

bool CDeviceIPManager::Run() { return true; }

}  // namespace Inventory
