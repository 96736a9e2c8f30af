#pragma once
// What a storage server tells its observers: its connection, its logins and
// changes of its name or login.

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct StorageServerObserverStates {
    enum State : std::int32_t {
        STORAGE_SERVER_CONNECTED = 0,
        STORAGE_SERVER_DISCONNECTED = 1,
        STORAGE_SERVER_LOGIN_SUCCEEDED = 2,
        STORAGE_SERVER_LOGIN_FAILED = 3,  // the error code tells why
        STORAGE_SERVER_LOGGED_OUT = 4,
        STORAGE_SERVER_BASIC_INFO_CHANGED = 5,  // name and login parameters filled
    };
};

struct StorageServerObserverParam : StorageServerObserverStates {
    ID workstation_id = INVALID_ID;
    ID idStorage = INVALID_ID;
    State enumState = STORAGE_SERVER_CONNECTED;
    std::string strName;
    LoginParam struLoginParam;
    Wren::Base::Error::ErrorCode error_code_;
    ServerLocation server_location_ = SERVER_LOCATION_CENTRAL;

    StorageServerObserverParam() = default;
    StorageServerObserverParam(ID workstation, ID id, State state, ServerLocation location)
        : workstation_id(workstation), idStorage(id), enumState(state), server_location_(location) {}
    StorageServerObserverParam(ID workstation, ID id, State state, std::string name, const LoginParam& login,
                               ServerLocation location)
        : workstation_id(workstation),
          idStorage(id),
          enumState(state),
          strName(std::move(name)),
          struLoginParam(login),
          server_location_(location) {}
};

class CStorageServerObserverParam : public CWrapperRecord<StorageServerObserverParam>,
                                    public StorageServerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(idStorage)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_WRAPPED_FIELD(CLoginParam, struLoginParam)
    INVENTORY_RECORD_FIELD(error_code_)
    INVENTORY_RECORD_FIELD(server_location_)
};

// Implemented by the other plug-ins; called on the notification loop.
class CStorageServerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CStorageServerObserverParam>;
    virtual void UpdateStorageServerState(const Param& param) = 0;

protected:
    ~CStorageServerObserver() = default;
};

}  // namespace Inventory
