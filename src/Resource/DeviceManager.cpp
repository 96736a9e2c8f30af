#include "Resource/DeviceManager.h"

#include <utility>
#include <vector>

#include <boost/thread/locks.hpp>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Physical/Device/DeviceIPManager.h"

namespace Inventory {

void CDeviceManager::InitManager() { CDeviceIPManager::Instance().Init(); }

void CDeviceManager::UninitManager() {
    CDeviceIPManager::Instance().UnInit();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_downloadMutex);
        m_downloadedTypes.clear();
    }
    std::map<ID, std::map<ID, Wren::Base::CScopedRefptr<CDevice>>> released;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_deviceMutex);
        released.swap(m_devices);
    }
    for (auto& site : released) {
        for (auto& device : site.second) {
            Keystone::PostDestroyEntity(std::move(device.second));
        }
    }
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

bool CDeviceManager::SetElementInDeviceDownloadSucc(comm_method::ResourceType type, ID site, ID device) {
    const Wren::Base::CScopedRefptr<CDevice> held = FindDeviceBySiteIDAndDevice(site, device);
    if (!held) {
        return false;
    }
    held->SetElementDownloadSucc(type);
    return true;
}

bool CDeviceManager::IsElementInDeviceDownload(comm_method::ResourceType type, ID site, ID device) const {
    if (CAreaManager::Instance().GetSiteResourceIsDown(site, INVALID_ID, type, true)) {
        return true;
    }
    const Wren::Base::CScopedRefptr<CDevice> held = FindDeviceBySiteIDAndDevice(site, device);
    return held && held->IsElementDownload(type);
}

void CDeviceManager::DeleteDeviceBySiteID(ID site) {
    std::map<ID, Wren::Base::CScopedRefptr<CDevice>> released;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_deviceMutex);
        const auto found = m_devices.find(site);
        if (found == m_devices.end()) {
            return;
        }
        released.swap(found->second);
        m_devices.erase(found);
    }
    for (auto& device : released) {
        CDeviceIPManager::Instance().DeleteIP(device.first);
        Keystone::PostDestroyEntity(std::move(device.second));
    }
}

Wren::Base::CScopedRefptr<CDevice> CDeviceManager::FindDeviceBySiteIDAndDevice(ID site, ID device) const {
    boost::shared_lock<boost::shared_mutex> lock(m_deviceMutex);
    const auto siteDevices = m_devices.find(site);
    if (siteDevices == m_devices.end()) {
        return nullptr;
    }
    const auto found = siteDevices->second.find(device);
    return found == siteDevices->second.end() ? nullptr : found->second;
}

Wren::Base::CScopedRefptr<CDevice> CDeviceManager::FindDeviceByID(ID device) const {
    boost::shared_lock<boost::shared_mutex> lock(m_deviceMutex);
    for (const auto& site : m_devices) {
        const auto found = site.second.find(device);
        if (found != site.second.end()) {
            return found->second;
        }
    }
    return nullptr;
}

Wren::Base::CScopedRefptr<CDevice> CDeviceManager::FindDeviceByUserID(std::int64_t userId) const {
    boost::shared_lock<boost::shared_mutex> lock(m_deviceMutex);
    for (const auto& site : m_devices) {
        for (const auto& device : site.second) {
            if (device.second->GetUserID() == userId) {
                return device.second;
            }
        }
    }
    return nullptr;
}

void CDeviceManager::CreateDevice(const EncodeDeviceStruct& description) {
    Wren::Base::CScopedRefptr<CDevice> held = FindDeviceBySiteIDAndDevice(description.site_id, description.id);
    if (!held) {
        // Built outside the lock: the device registers its permissions.
        Wren::Base::CScopedRefptr<CDevice> created(new CDevice(description));
        boost::unique_lock<boost::shared_mutex> lock(m_deviceMutex);
        auto& slot = m_devices[description.site_id][description.id];
        if (!slot) {
            slot = std::move(created);
            return;
        }
        held = slot;  // another thread added it meanwhile
    }
    if (description.visible) {
        held->ModifyBasicInfo(description);
    }
}

}  // namespace Inventory
