#pragma once
// The notices of the device manager (devices added, deleted, woken up) and
// the interface through which the other plug-ins receive them (on the
// notification loop).

#include <cstdint>
#include <memory>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct DeviceManagerObserverStates {
    // The numbers are part of the interface with the other plug-ins.
    enum State : std::int32_t {
        DEVICE_ADDED = 0,  // a visible device was created, or an invisible one became visible
        DEVICE_DELETED = 1,
        DEVICE_WAKEUP_SUCCEEDED = 19,
        DEVICE_WAKEUP_FAILED = 20,  // with the error
    };
};

struct DeviceManagerObserverParam : DeviceManagerObserverStates {
    State state = DEVICE_ADDED;
    ID device_id = INVALID_ID;
    ID camera_id = INVALID_ID;
    comm_method::ResourceType device_type = comm_method::RESOURCE_ENCODE_DEVICE;
    Wren::Base::Error::ErrorCode error_code;

    DeviceManagerObserverParam() = default;
    DeviceManagerObserverParam(State s, ID device, ID camera, comm_method::ResourceType type)
        : state(s), device_id(device), camera_id(camera), device_type(type) {}
};

class CDeviceManagerObserverParam : public CWrapperRecord<DeviceManagerObserverParam>,
                                    public DeviceManagerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(state)
    INVENTORY_RECORD_FIELD(device_id)
    INVENTORY_RECORD_FIELD(camera_id)
    INVENTORY_RECORD_FIELD(error_code)
    INVENTORY_RECORD_ACCESSORS(device_type, GetDeviceType, SetValDeviceType)
};

// Implemented by the other plug-ins; called on the notification loop.
class CDeviceManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CDeviceManagerObserverParam>;

    virtual void UpdateDeviceManagerState(const Param& param) = 0;

protected:
    ~CDeviceManagerObserver() = default;
};

}  // namespace Inventory
