#pragma once
// CPhysicalInventory: tells its observers when an encoding device or a
// storage server goes online or offline. It holds no data of its own.

#include <cstdint>
#include <memory>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct PhysicalInventoryObserverStates {
    // The numbers are part of the interface with the other plug-ins.
    enum State : std::int32_t {
        STORAGE_SERVER_ONLINE = 0,
        STORAGE_SERVER_OFFLINE = 1,
        ENCODE_DEVICE_ONLINE = 2,
        ENCODE_DEVICE_OFFLINE = 3,
    };
};

struct PhysicalInventoryObserverParam : PhysicalInventoryObserverStates {
    State enumState = STORAGE_SERVER_ONLINE;
    ID resource_id = INVALID_ID;
    ID workstation_id = kHostWorkstationID;
};

class CPhysicalInventoryObserverParam : public CWrapperRecord<PhysicalInventoryObserverParam>,
                                        public PhysicalInventoryObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(resource_id)
    INVENTORY_RECORD_FIELD(workstation_id)
};

// Implemented by the other plug-ins; called on the notification loop.
class CPhysicalInventoryObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CPhysicalInventoryObserverParam>;

    virtual void UpdatePhysicalInventoryState(const Param& param) = 0;

protected:
    ~CPhysicalInventoryObserver() = default;
};

class CPhysicalInventory : public Wren::Base::CSingleton<CPhysicalInventory>,
                           public Wren::Base::CObserverableWrap<CPhysicalInventory, CPhysicalInventoryObserver>,
                           private Wren::Base::CNonThreadSafe {
public:
    enum PhysicalResourceType : std::int32_t {
        PHYSICAL_ENCODE_DEVICE = 0,
        PHYSICAL_STORAGE_SERVER = 1,
    };

    // Queues the online or offline notice of the resource; other types are
    // ignored.
    void SetResourceStateChanged(PhysicalResourceType type, ID site, ID resource, bool online);

    void NotifyObserversEIT(const CPhysicalInventoryObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CPhysicalInventory>;
    CPhysicalInventory() = default;
    virtual ~CPhysicalInventory();
};

}  // namespace Inventory
