#pragma once
// CDeviceManager: the process-wide store of the encoding devices, keyed by
// site and device id; the central site is 0.
//
// The device factory, the device search, the live-status tasks, the element
// kinds and the work-station manager create, find, modify and delete devices
// through it. It keeps which device categories were downloaded, forwards
// element-download marks to devices, starts and answers device wake-ups, and
// announces additions, deletions and wake-up results to its observers
// (DeviceManagerObserver.h) on the notification loop.
//
// InitManager starts the device IP manager (and with it the re-login
// thread); UninitManager stops it and empties the store. Afterwards the store
// can be filled again. Removed devices are logged out and released late, by
// a delayed destroy task on the notification loop.
//
// Threads: callers come from the framework's thread, download workers,
// device-search workers and the update and login loops. Each map has its own
// reader-writer lock (shared for lookups, exclusive for edits); lookups never
// insert. No lock of the manager is held while a device is built, modified,
// logged out or released, nor while a request is sent.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
#include "Resource/Entity/Physical/Device/Device.h"
#include "Resource/Entity/Physical/Device/DeviceManagerObserver.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CDeviceManager : public Wren::Base::CSingleton<CDeviceManager>,
                       public Wren::Base::CObserverableWrap<CDeviceManager, CDeviceManagerObserver>,
                       private Wren::Base::CNonThreadSafe {
public:
    void InitManager();
    // Stops the device IP manager, forgets the downloaded categories and
    // empties the store: logged-in devices are logged out, every device is
    // released late. No notices.
    void UninitManager();

    // Creates the device of a description whose site and id are not held
    // (announced with state 0 when visible). A held device takes the
    // description (ModifyBasicInfo) only when the description is visible, so
    // that a placeholder an element made never overwrites a downloaded
    // device.
    void CreateDevice(const EncodeDeviceStruct& description);
    // ModifyBasicInfo on the central site's device of the description's id,
    // if one is held.
    void ModifyDevice(const EncodeDeviceStruct& description);

    // The central site's device of that id, or an empty reference.
    Wren::Base::CScopedRefptr<CDevice> FindDeviceByID(ID device) const;
    // The device held for that site and id, or an empty reference.
    Wren::Base::CScopedRefptr<CDevice> FindDeviceBySiteIDAndDevice(ID site, ID device) const;
    // Whether a device is held for that site and id (every element made asks,
    // and needs no reference to it).
    bool HoldsDevice(ID site, ID device) const;
    // The first device, of any site (lowest site, then id, first), whose SDK
    // session handle is `userId`, or an empty reference.
    Wren::Base::CScopedRefptr<CDevice> FindDeviceByUserID(std::int64_t userId) const;
    // Replaces `out` by the visible devices of the central site whose
    // category is `type`, in id order.
    void GetAllDeviceByType(std::vector<Wren::Base::CScopedRefptr<CDevice>>& out,
                            comm_method::ResourceType type) const;

    // Removes the devices of `site` with these ids, in order: each is taken
    // off the device IP manager's lists, logged out (through the login loop),
    // released late and announced with state 1. Ids not held are skipped.
    void BatchDeleteDevice(const std::vector<ID>& ids, ID site);
    // Removes and releases every device of a site, as BatchDeleteDevice does
    // but without notices (the site itself goes); nothing for a site without
    // devices.
    void DeleteDeviceBySiteID(ID site);

    // Whether the devices of a category were downloaded (false when never set).
    bool IsDeviceDownload(comm_method::ResourceType type) const;
    void SetDeviceDownload(comm_method::ResourceType type);

    // Marks the element type downloaded on the device of that site and id;
    // false, nothing changed, when no such device is held.
    bool SetElementInDeviceDownloadSucc(comm_method::ResourceType type, ID site, ID device);
    // True when the element type is downloaded for the whole site (the area
    // manager's mark for every area of the site), else the device's own mark;
    // false for a device not held.
    bool IsElementInDeviceDownload(comm_method::ResourceType type, ID site, ID device) const;

    // Fetches one device from the server (unless it is held already and the
    // call is not forced) and creates or updates it. False, leaving the store
    // as it was, when the request fails or brings no device.
    bool SyncDownloadDeviceByID(ID device);  // central site, not forced
    bool SyncDownloadDeviceByID(ID site, ID device, bool force);

    // Wakes the device of a camera: asynchronously through a task on the
    // device-login loop (its result comes as a notice of state 19 or 20), or
    // at once on the calling thread. A camera not held fails with (2, 20, 2):
    // as last error for the asynchronous form, in `error` for the other.
    bool AsynWakeUpDevice(ID camera);
    bool SynWakeUpDevice(ID camera, Wren::Base::Error::ErrorCode& error);
    // Queues the wake-up result: state 19 on success, else 20 with the error.
    void NotifyWakeUpResult(ID device, ID camera, bool success, const Wren::Base::Error::ErrorCode& error);

    // Queues a notice for the observers.
    void SendDeviceMessage(const CDeviceManagerObserver::Param& notice);
    // Runs on the notification loop; calls every registered observer.
    void NotifyObserversEIT(const CDeviceManagerObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CDeviceManager>;
    CDeviceManager() = default;
    virtual ~CDeviceManager();

    using SiteDevices = std::map<ID, Wren::Base::CScopedRefptr<CDevice>>;

    // Takes a removed device off the IP manager's lists, logs it out and
    // posts its delayed release.
    static void ReleaseRemovedDevice(ID id, Wren::Base::CScopedRefptr<CDevice> device);

    mutable boost::shared_mutex m_downloadMutex;
    std::map<comm_method::ResourceType, bool> m_downloadedTypes;

    // Devices by site, then by device id. Every element the download makes
    // looks its device up, so finds take a lock whose readers share no word.
    mutable CElementIndexLock m_deviceMutex;
    std::map<ID, SiteDevices> m_devices;

    // The device HoldsDevice last found held, as HeldKey(site, device), or
    // kNoneHeld: the elements of one device come in runs, each asking for
    // it, and a hit takes neither the lock nor the two map searches. Set
    // under the shared lock; every removal clears it under the exclusive
    // lock before it removes anything.
    static constexpr std::uint64_t kNoneHeld = ~std::uint64_t{0};
    static std::uint64_t HeldKey(ID site, ID device) { return static_cast<std::uint64_t>(site) << 32 | device; }
    void ForgetLastHeldNTS() { m_lastHeld.store(kNoneHeld, std::memory_order_seq_cst); }
    mutable std::atomic<std::uint64_t> m_lastHeld{kNoneHeld};
};

}  // namespace Inventory
