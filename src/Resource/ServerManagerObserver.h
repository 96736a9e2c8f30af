#pragma once
// What the server manager tells its observers: servers of each kind added
// or removed. The id is the server's, whatever its kind; the work station
// is 0 (the central site) in every notice.

#include <cstdint>
#include <memory>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct ServerManagerObserverStates {
    enum State : std::int32_t {
        STORAGE_SERVER_ADDED = 0,  // created from a description (not a GUID-only cloud server)
        STORAGE_SERVER_DELETED = 1,
        SMS_ADDED = 2,  // of the central site
        SMS_DELETED = 3,
        FACE_SERVER_ADDED = 4,  // intelligent server of server type 1
        FACE_SERVER_DELETED = 5,
        OTHER_INTELLIGENT_SERVER_ADDED = 6,  // intelligent server of server type 2
        OTHER_INTELLIGENT_SERVER_DELETED = 7,
        INTELLIGENT_SERVER_ADDED = 8,  // any intelligent server, after 4 or 6
        INTELLIGENT_SERVER_DELETED = 9,  // any intelligent server, after 5 or 7
        AUDIT_SERVER_ADDED = 10,
        AUDIT_SERVER_DELETED = 11,
    };
};

struct ServerManagerObserverParam : ServerManagerObserverStates {
    State enumState = STORAGE_SERVER_ADDED;
    ID idStorageServer = INVALID_ID;  // the server concerned, of any kind
    ID workstation_id = kHostWorkstationID;

    ServerManagerObserverParam() = default;
    ServerManagerObserverParam(State state, ID id, ID workstation = kHostWorkstationID)
        : enumState(state), idStorageServer(id), workstation_id(workstation) {}
};

class CServerManagerObserverParam : public CWrapperRecord<ServerManagerObserverParam>,
                                    public ServerManagerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(idStorageServer)
    INVENTORY_RECORD_FIELD(workstation_id)
};

// Implemented by the other plug-ins; called on the notification loop.
class CServerManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CServerManagerObserverParam>;
    virtual void UpdateServerManagerState(const Param& param) = 0;

protected:
    ~CServerManagerObserver() = default;
};

}  // namespace Inventory
