#pragma once
// CDeviceManager: the process-wide store of the encoding devices.
//
// InitManager starts the device IP manager (and with it the re-login thread);
// UninitManager stops it and empties the store. Afterwards the store can be
// filled again.

#include <map>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Physical/Device/Device.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CDeviceManager : public Wren::Base::CSingleton<CDeviceManager> {
public:
    void InitManager();
    void UninitManager();

    // Whether the devices of a type were downloaded (false when never set).
    bool IsDeviceDownload(comm_method::ResourceType type) const;
    void SetDeviceDownload(comm_method::ResourceType type);

    // Marks the element type downloaded on the device of that site and id;
    // false, nothing changed, when no such device is held.
    bool SetElementInDeviceDownloadSucc(comm_method::ResourceType type, ID site, ID device);
    // True when the element type is downloaded for the whole site (the area
    // manager's mark for every area of the site), else the device's own mark;
    // false for a device not held.
    bool IsElementInDeviceDownload(comm_method::ResourceType type, ID site, ID device) const;

    // Removes and releases the devices of a site; nothing for a site without
    // devices.
    void DeleteDeviceBySiteID(ID site);

    // The device held for that site and id, or an empty reference.
    Wren::Base::CScopedRefptr<CDevice> FindDeviceBySiteIDAndDevice(ID site, ID device) const;
    // The first device, of any site, whose SDK login handle is `userId`, or
    // an empty reference.
    Wren::Base::CScopedRefptr<CDevice> FindDeviceByUserID(std::int64_t userId) const;
    // The device with that id on any site (the lowest site id first), or an
    // empty reference.
    Wren::Base::CScopedRefptr<CDevice> FindDeviceByID(ID device) const;
    // Adds a device for a description whose site and id are not held; a held
    // device takes the description only when the description is visible (a
    // placeholder never overwrites a downloaded device).
    void CreateDevice(const EncodeDeviceStruct& description);

private:
    friend class Wren::Base::CSingleton<CDeviceManager>;
    CDeviceManager() = default;
    virtual ~CDeviceManager() = default;

    mutable boost::shared_mutex m_downloadMutex;
    std::map<comm_method::ResourceType, bool> m_downloadedTypes;

    // Devices by site, then by device id.
    mutable boost::shared_mutex m_deviceMutex;
    std::map<ID, std::map<ID, Wren::Base::CScopedRefptr<CDevice>>> m_devices;
};

}  // namespace Inventory
