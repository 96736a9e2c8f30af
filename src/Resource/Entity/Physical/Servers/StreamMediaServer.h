#pragma once
// CStreamMediaServer: a stream-media (streaming relay) server: name,
// address, ports, stream protocol and network state. Observers hear of a
// changed network state (0 online, 1 offline), a changed name, address or
// port (2) and a changed protocol (3), on the notification loop.
//
// Threads: the download worker modifies it while other plug-ins read it;
// every getter and setter takes the entity's mutex for its own duration
// (AddressedServer.h). SetNetState sends state 0 or 1.

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Physical/Servers/AddressedServer.h"
#include "Resource/Entity/Physical/Servers/StreamMediaServerStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct StreamMediaServerObserverStates {
    enum State : std::int32_t {
        SMS_ONLINE = 0,
        SMS_OFFLINE = 1,
        SMS_BASIC_INFO_CHANGED = 2,  // name, address or port
        SMS_PROTOCOL_CHANGED = 3,
    };
};

struct StreamMediaServerObserverParam : StreamMediaServerObserverStates {
    ID workstation_id = kHostWorkstationID;
    ID idSMS = INVALID_ID;
    State enumState = SMS_ONLINE;

    StreamMediaServerObserverParam() = default;
    StreamMediaServerObserverParam(ID workstation, ID id, State state)
        : workstation_id(workstation), idSMS(id), enumState(state) {}
};

class CStreamMediaServerObserverParam : public CWrapperRecord<StreamMediaServerObserverParam>,
                                        public StreamMediaServerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(idSMS)
    INVENTORY_RECORD_FIELD(enumState)
};

// Implemented by the other plug-ins; called on the notification loop.
class CStreamMediaServerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CStreamMediaServerObserverParam>;
    virtual void UpdateStreamMediaServerState(const Param& param) = 0;

protected:
    ~CStreamMediaServerObserver() = default;
};

// The entity's state: the description, the extra ports and the network
// state.
struct StreamMediaServerData : StreamMediaServerStruct {
    std::uint16_t rtsp_port = 0;
    std::uint16_t network_port = 0;
    bool net_state = false;
};

class CStreamMediaServer
    : public CAddressedServer<CStreamMediaServer, CStreamMediaServerObserver, StreamMediaServerData,
                              StreamMediaServerObserverStates> {
public:
    static constexpr ServerNoticeStates<State> kNotices{SMS_ONLINE, SMS_OFFLINE, SMS_BASIC_INFO_CHANGED};
    static constexpr bool StreamMediaServerData::*kNetStateField = &StreamMediaServerData::net_state;
    static constexpr auto kObserverMethod = &CStreamMediaServerObserver::UpdateStreamMediaServerState;

    CStreamMediaServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                       const std::string& address, std::uint16_t port, std::uint16_t rtspPort,
                       std::uint16_t networkPort, Stream::ProtocolType protocol);
    explicit CStreamMediaServer(const StreamMediaServerStruct& description);

    // False, with the last error (2, 20, 3) and nothing changed, for an empty
    // address or port 0. Otherwise stores what differs and sends state 2 when
    // anything did; true.
    bool ModifyBasicInfo(const std::string& name, const std::string& address, std::uint16_t port);
    // Sends state 3 when the protocol differs.
    void ModifyProtocolType(Stream::ProtocolType protocol);

    std::uint16_t GetRtspPort() const;
    std::uint16_t GetNetworkPort() const;
    Stream::ProtocolType GetProtocolType() const;

protected:
    ~CStreamMediaServer() override;
};

}  // namespace Inventory
