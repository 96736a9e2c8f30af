#pragma once
// CAuditSystemServer: an audit-system server: name, LAN and WAN addresses
// and ports, and a network state (the description's online field).
// Observers hear of a changed network state (1 online, 2 offline) and of a
// changed name, address or port (3), on the notification loop.
//
// Threads: every getter and setter takes the entity's mutex for its own
// duration (AddressedServer.h).

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Physical/Servers/AddressedServer.h"
#include "Resource/Entity/Physical/Servers/AuditSystemServerStruct.h"
#include "WrenBase/Observer.h"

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

class CAuditSystemServer
    : public CAddressedServer<CAuditSystemServer, CAuditSystemServerObserver, AuditSystemServerStruct,
                              AuditSystemServerObserverStates> {
public:
    static constexpr ServerNoticeStates<State> kNotices{AUDIT_SERVER_ONLINE, AUDIT_SERVER_OFFLINE,
                                                        AUDIT_SERVER_BASIC_INFO_CHANGED};
    static constexpr bool AuditSystemServerStruct::*kNetStateField = &AuditSystemServerStruct::online;
    static constexpr auto kObserverMethod = &CAuditSystemServerObserver::UpdateAuditSystemServerState;

    // Every other field zero or empty; offline.
    CAuditSystemServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                       const std::string& address, std::int32_t port);
    explicit CAuditSystemServer(const AuditSystemServerStruct& description);

    // False, with the last error (2, 20, 3) and nothing changed, for an empty
    // address or port 0. Otherwise takes the name, address and port (state 3
    // when any differed) and then the online field (SetNetState); true. The
    // WAN pair and the other fields are not taken.
    bool ModifyBasicInfo(const AuditSystemServerStruct& description);

    std::string GetWanAddress() const;
    std::uint16_t GetWanPort() const;

protected:
    ~CAuditSystemServer() override;
};

}  // namespace Inventory
