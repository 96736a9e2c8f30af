/*
 * Keeps the encoding devices in a map from site to device id and guards it with one index lock;
 * the download marks have a second lock of their own. An edit changes the map under the exclusive
 * lock, then calls into the device or queues a notice after letting the lock go. A removal first
 * clears the shortcut HoldsDevice reads without a lock, takes the reference out of the map, and
 * only then logs the device out and hands it to the delayed destroy. Notices go through
 * SendDeviceMessage to the queue and reach the observers in NotifyObserversEIT.
 */
#include "Resource/DeviceManager.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

#include <boost/thread/locks.hpp>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Physical/Device/DeviceIPManager.h"

namespace Inventory {

CDeviceManager::~CDeviceManager() {
    // Both calls stand in the destructor body because the members and base classes still exist
    // here; in a base destructor the maps and locks would already be gone.
    WaitForPendingNotices();
    RevokeNotices();
}

void CDeviceManager::InitManager() { CDeviceIPManager::Instance().Init(); }

void CDeviceManager::UninitManager() {
    CDeviceIPManager::Instance().UnInit();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_downloadMutex);
        m_downloadedTypes.clear();
    }
    std::map<ID, SiteDevices> released;
    {
        std::unique_lock<CElementIndexLock> lock(m_deviceMutex);
        // Has to come before the swap: HoldsDevice trusts this key without taking the lock, so a
        // key left set would go on reporting a device the map no longer has.
        ForgetLastHeldNTS();
        released.swap(m_devices);
    }
    // Works on the local map with no lock held, so lookups are not blocked by the logouts. The ids
    // are not taken off the IP manager's lists one by one as in ReleaseRemovedDevice; the IP
    // manager was shut down above.
    for (auto& site : released) {
        for (auto& device : site.second) {
            device.second->Logout(true);
            Keystone::PostDestroyEntity(std::move(device.second));
        }
    }
}

void CDeviceManager::CreateDevice(const EncodeDeviceStruct& description) {
    Wren::Base::CScopedRefptr<CDevice> held = FindDeviceBySiteIDAndDevice(description.site_id, description.id);
    if (!held) {
        // Built outside the lock: the device registers its permissions.
        Wren::Base::CScopedRefptr<CDevice> created(new CDevice(description));
        {
            std::unique_lock<CElementIndexLock> lock(m_deviceMutex);
            // Indexing adds an empty reference for a new site or id, so an empty slot means this
            // thread came first. If two threads create site 0, device 7, both may build a CDevice;
            // the second finds the slot filled, takes that device and drops its own once the lock
            // is released.
            auto& slot = m_devices[description.site_id][description.id];
            if (slot) {
                held = slot;  // another thread added it meanwhile
            } else {
                slot = std::move(created);
            }
        }
        // Still empty means this call's own device went in. It was built from the description, so
        // ModifyBasicInfo is not needed; a thread that lost the race goes on to it below.
        if (!held) {
            if (description.visible) {
                SendDeviceMessage(std::make_shared<CDeviceManagerObserverParam>(DeviceManagerObserverParam(
                    DeviceManagerObserverStates::DEVICE_ADDED, description.id, INVALID_ID,
                    static_cast<comm_method::ResourceType>(description.device_type))));
            }
            return;
        }
    }
    if (description.visible) {
        held->ModifyBasicInfo(description);
    }
}

void CDeviceManager::ModifyDevice(const EncodeDeviceStruct& description) {
    const Wren::Base::CScopedRefptr<CDevice> held = FindDeviceByID(description.id);
    if (held) {
        held->ModifyBasicInfo(description);
    }
}

Wren::Base::CScopedRefptr<CDevice> CDeviceManager::FindDeviceByID(ID device) const {
    return FindDeviceBySiteIDAndDevice(kHostWorkstationID, device);
}

Wren::Base::CScopedRefptr<CDevice> CDeviceManager::FindDeviceBySiteIDAndDevice(ID site, ID device) const {
    // The lock covers the search only. The returned reference keeps the device alive, but another
    // thread may remove it from the store before the caller uses it.
    std::shared_lock<CElementIndexLock> lock(m_deviceMutex);
    const auto siteDevices = m_devices.find(site);
    if (siteDevices == m_devices.end()) {
        return nullptr;
    }
    const auto found = siteDevices->second.find(device);
    return found == siteDevices->second.end() ? nullptr : found->second;
}

bool CDeviceManager::HoldsDevice(ID site, ID device) const {
    // Site 1 with device 5 packs to 0x100000005. A site and id with all bits set would pack to
    // kNoneHeld itself, so that pair is sent to the locked search instead of matching a cleared
    // shortcut.
    const std::uint64_t key = HeldKey(site, device);
    if (key != kNoneHeld && m_lastHeld.load(std::memory_order_seq_cst) == key) {
        return true;
    }
    std::shared_lock<CElementIndexLock> lock(m_deviceMutex);
    const auto siteDevices = m_devices.find(site);
    const bool held = siteDevices != m_devices.end() && siteDevices->second.count(device) != 0;
    // A miss leaves the earlier key in place. The store must stay under the shared lock: a removal
    // needs the exclusive one, so it cannot clear the key between this search and the store and
    // then have its clearing overwritten.
    if (held) {
        m_lastHeld.store(key, std::memory_order_relaxed);  // ordered before a removal by the lock
    }
    return held;
}

Wren::Base::CScopedRefptr<CDevice> CDeviceManager::FindDeviceByUserID(std::int64_t userId) const {
    std::shared_lock<CElementIndexLock> lock(m_deviceMutex);
    for (const auto& site : m_devices) {
        for (const auto& device : site.second) {
            // Called under the shared lock, like the getters in GetAllDeviceByType. These getters
            // must not come back to edit the store, because the exclusive lock would wait for this
            // very reader.
            if (device.second->GetUserID() == userId) {
                return device.second;
            }
        }
    }
    return nullptr;
}

void CDeviceManager::GetAllDeviceByType(std::vector<Wren::Base::CScopedRefptr<CDevice>>& out,
                                        comm_method::ResourceType type) const {
    // Cleared before the site is looked up, so a caller never sees old entries when the central
    // site has no devices.
    out.clear();
    std::shared_lock<CElementIndexLock> lock(m_deviceMutex);
    const auto central = m_devices.find(kHostWorkstationID);
    if (central == m_devices.end()) {
        return;
    }
    for (const auto& device : central->second) {
        if (device.second->IsVisible() && device.second->GetDeviceType() == type) {
            out.push_back(device.second);
        }
    }
}

// Call it without m_deviceMutex and after the device has left the map. The reference is taken by
// value because the caller gives it up to the destroy task.
void CDeviceManager::ReleaseRemovedDevice(ID id, Wren::Base::CScopedRefptr<CDevice> device) {
    CDeviceIPManager::Instance().DeleteIP(id);
    CDeviceIPManager::Instance().DeleteNeedLoginID(id);
    device->Logout(true);
    Keystone::PostDestroyEntity(std::move(device));
}

void CDeviceManager::BatchDeleteDevice(const std::vector<ID>& ids, ID site) {
    for (ID id : ids) {
        Wren::Base::CScopedRefptr<CDevice> taken;
        {
            // Taken anew for each id, so other threads get in between two deletions and the logout
            // and notice below run unlocked.
            std::unique_lock<CElementIndexLock> lock(m_deviceMutex);
            const auto siteDevices = m_devices.find(site);
            if (siteDevices == m_devices.end()) {
                return;  // nothing of the site is held
            }
            const auto found = siteDevices->second.find(id);
            if (found == siteDevices->second.end()) {
                continue;
            }
            ForgetLastHeldNTS();
            taken = std::move(found->second);
            siteDevices->second.erase(found);
        }
        // Read before the move in the next call, which leaves `taken` empty while the notice still
        // needs the type.
        const comm_method::ResourceType type = taken->GetDeviceType();
        ReleaseRemovedDevice(id, std::move(taken));
        SendDeviceMessage(std::make_shared<CDeviceManagerObserverParam>(
            DeviceManagerObserverParam(DeviceManagerObserverStates::DEVICE_DELETED, id, INVALID_ID, type)));
    }
}

void CDeviceManager::DeleteDeviceBySiteID(ID site) {
    SiteDevices released;
    {
        std::unique_lock<CElementIndexLock> lock(m_deviceMutex);
        const auto found = m_devices.find(site);
        if (found == m_devices.end()) {
            return;
        }
        ForgetLastHeldNTS();
        released.swap(found->second);
        m_devices.erase(found);
    }
    // Released outside the lock: a device's logout may run at once.
    for (auto& device : released) {
        ReleaseRemovedDevice(device.first, std::move(device.second));
    }
}

bool CDeviceManager::IsDeviceDownload(comm_method::ResourceType type) const {
    boost::shared_lock<boost::shared_mutex> lock(m_downloadMutex);
    // Uses find because indexing would insert a missing type, and the map must not change under a
    // shared lock.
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
    // A site-wide mark answers first, so the result can be true even for a device that is not
    // held.
    if (CAreaManager::Instance().GetSiteResourceIsDown(site, INVALID_ID, type, true)) {
        return true;
    }
    const Wren::Base::CScopedRefptr<CDevice> held = FindDeviceBySiteIDAndDevice(site, device);
    return held && held->IsElementDownload(type);
}

void CDeviceManager::NotifyWakeUpResult(ID device, ID camera, bool success, const Wren::Base::Error::ErrorCode& error) {
    auto notice = std::make_shared<CDeviceManagerObserverParam>();
    notice->SetVal_state(success ? DeviceManagerObserverStates::DEVICE_WAKEUP_SUCCEEDED
                                 : DeviceManagerObserverStates::DEVICE_WAKEUP_FAILED);
    notice->SetVal_device_id(device);
    notice->SetVal_camera_id(camera);
    notice->SetVal_error_code(error);
    SendDeviceMessage(notice);
}

void CDeviceManager::SendDeviceMessage(const CDeviceManagerObserver::Param& notice) {
    if (notice) {
        AddToNotifyQueue(notice);
    }
}

void CDeviceManager::NotifyObserversEIT(const CDeviceManagerObserver::Param& param) {
    Notify(&CDeviceManagerObserver::UpdateDeviceManagerState, param);
}

}  // namespace Inventory
