#pragma once
// CDeviceManager: the process-wide store of the encoding devices.
//
// InitManager starts the device IP manager (and with it the re-login thread);
// UninitManager stops it and empties the store. Afterwards the store can be
// filled again.

#include <map>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CDeviceManager : public Wren::Base::CSingleton<CDeviceManager> {
public:
    void InitManager();
    void UninitManager();

    // Whether the devices of a type were downloaded (false when never set).
    bool IsDeviceDownload(comm_method::ResourceType type) const;
    void SetDeviceDownload(comm_method::ResourceType type);

    // Removes and releases the devices of a site; nothing for a site without
    // devices.
    void DeleteDeviceBySiteID(ID site);

private:
    friend class Wren::Base::CSingleton<CDeviceManager>;
    CDeviceManager() = default;
    virtual ~CDeviceManager() = default;

    mutable boost::shared_mutex m_downloadMutex;
    std::map<comm_method::ResourceType, bool> m_downloadedTypes;
};

}  // namespace Inventory
