#pragma once
// The notices of one device and the interface through which the other
// plug-ins receive them (on the notification loop).

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct AbstractDeviceObserverStates {
    // The numbers are part of the interface with the other plug-ins.
    enum State : std::int32_t {
        DEVICE_ONLINE = 0,
        DEVICE_OFFLINE = 1,
        DEVICE_LOGIN_SUCCEEDED = 2,
        DEVICE_LOGIN_FAILED = 3,  // with the error
        DEVICE_LOGGED_OUT = 4,
        DEVICE_BASIC_INFO_CHANGED = 5,  // with the new name and login parameters
    };
};

struct AbstractDeviceObserverParam : AbstractDeviceObserverStates {
    ID workstation_id = INVALID_ID;
    ID idDevice = INVALID_ID;
    State enumState = DEVICE_ONLINE;
    std::string strName;
    LoginParam struLoginParam;  // holds the password: never log it
    comm_method::ResourceType device_type = comm_method::RESOURCE_ENCODE_DEVICE;
    Wren::Base::Error::ErrorCode error_code_;
};

class CAbstractDeviceObserverParam : public CWrapperRecord<AbstractDeviceObserverParam>,
                                     public AbstractDeviceObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(idDevice)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_WRAPPED_FIELD(CLoginParam, struLoginParam)
    INVENTORY_RECORD_FIELD(device_type)
    INVENTORY_RECORD_FIELD(error_code_)
};

// Implemented by the other plug-ins; called on the notification loop.
class CAbstractDeviceObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CAbstractDeviceObserverParam>;

    virtual void UpdateDeviceState(const Param& param) = 0;

protected:
    ~CAbstractDeviceObserver() = default;
};

}  // namespace Inventory
