#pragma once
// CAuditSystemServer: an audit-system server: name, LAN and WAN addresses
// and ports, and a network state (the description's online field).
// Observers hear of a changed network state (1 online, 2 offline) and of a
// changed name, address or port (3), on the notification loop.
//
// Threads: every getter and setter takes the entity's mutex for its own
// duration.

#include <cstdint>
#include <memory>
#include <string>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Physical/Servers/AuditSystemServerStruct.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "krt/Mutex.h"

namespace Inventory {

struct AuditSystemServerObserverStates {
    enum State : std::int32_t {
        AUDIT_SERVER_ONLINE = 1,
        AUDIT_SERVER_OFFLINE = 2,
        AUDIT_SERVER_BASIC_INFO_CHANGED = 3,  // name, address or port
    };
};

struct AuditSystemServerObserverParam : AuditSystemServerObserverStates {
    ID workstation_id = INVALID_ID;
    ID id_audit_server = INVALID_ID;
    State enumState{};

    AuditSystemServerObserverParam() = default;
    AuditSystemServerObserverParam(ID workstation, ID id, State state)
        : workstation_id(workstation), id_audit_server(id), enumState(state) {}
};

class CAuditSystemServerObserverParam : public CWrapperRecord<AuditSystemServerObserverParam>,
                                        public AuditSystemServerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(id_audit_server)
    INVENTORY_RECORD_FIELD(enumState)
};

// Implemented by the other plug-ins; called on the notification loop.
class CAuditSystemServerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CAuditSystemServerObserverParam>;
    virtual void UpdateAuditSystemServerState(const Param& param) = 0;

protected:
    ~CAuditSystemServerObserver() = default;
};

class CAuditSystemServer : public Keystone::CEntity,
                           public Wren::Base::CObserverableWrap<CAuditSystemServer, CAuditSystemServerObserver>,
                           public AuditSystemServerObserverStates,
                           private Wren::Base::CNonThreadSafe {
public:
    using Ref = Wren::Base::CScopedRefptr<CAuditSystemServer>;

    // Every other field zero or empty; offline.
    CAuditSystemServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                       const std::string& address, std::int32_t port);
    explicit CAuditSystemServer(const AuditSystemServerStruct& description);

    // False, with the last error (2, 20, 3) and nothing changed, for an empty
    // address or port 0. Otherwise takes the name, address and port (state 3
    // when any differed) and then the online field (SetNetState); true. The
    // WAN pair and the other fields are not taken.
    bool ModifyBasicInfo(const AuditSystemServerStruct& description);
    // Sends state 1 or 2 when the value changes on a live entity.
    void SetNetState(bool online);

    ID GetWorkStationID() const;
    std::string GetGuid() const;
    std::string GetName() const;
    std::string GetAddress() const;
    std::uint16_t GetPort() const;
    std::string GetWanAddress() const;
    std::uint16_t GetWanPort() const;
    bool GetNetState() const;

    void NotifyObserversEIT(const CAuditSystemServerObserver::Param& param);

protected:
    ~CAuditSystemServer() override;

private:
    template <typename Field>
    Field Read(Field AuditSystemServerStruct::*field) const;
    void SetNetStateLocked(bool online);
    void QueueNotice(AuditSystemServerObserverStates::State state);

    mutable KRT_Mutex m_mutex;
    const std::shared_ptr<AuditSystemServerStruct> m_server;
};

}  // namespace Inventory
