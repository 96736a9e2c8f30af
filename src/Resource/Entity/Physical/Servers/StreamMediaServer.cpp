#include "Resource/Entity/Physical/Servers/StreamMediaServer.h"

#include <mutex>

namespace Inventory {

CStreamMediaServer::CStreamMediaServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                                       const std::string& address, std::uint16_t port, std::uint16_t rtspPort,
                                       std::uint16_t networkPort, Stream::ProtocolType protocol)
    : CAddressedServer(id, std::make_shared<StreamMediaServerData>()) {
    SetIdentity(workstationId, id, guid, name, address, port);
    StreamMediaServerData& held = Held();
    held.rtsp_port = rtspPort;
    held.network_port = networkPort;
    held.protocol_type = protocol;
}

CStreamMediaServer::CStreamMediaServer(const StreamMediaServerStruct& description)
    : CAddressedServer(description.id, std::make_shared<StreamMediaServerData>()) {
    static_cast<StreamMediaServerStruct&>(Held()) = description;
}

CStreamMediaServer::~CStreamMediaServer() { RevokeNotices(); }

bool CStreamMediaServer::ModifyBasicInfo(const std::string& name, const std::string& address, std::uint16_t port) {
    std::lock_guard<KRT_Mutex> lock(Mutex());
    return TakeBasicInfoLocked(name, address, port);
}

void CStreamMediaServer::ModifyProtocolType(Stream::ProtocolType protocol) {
    std::lock_guard<KRT_Mutex> lock(Mutex());
    StreamMediaServerData& held = Held();
    if (held.protocol_type != protocol) {
        held.protocol_type = protocol;
        QueueNoticeLocked(SMS_PROTOCOL_CHANGED);
    }
}

std::uint16_t CStreamMediaServer::GetRtspPort() const { return Read(&StreamMediaServerData::rtsp_port); }
std::uint16_t CStreamMediaServer::GetNetworkPort() const { return Read(&StreamMediaServerData::network_port); }
Stream::ProtocolType CStreamMediaServer::GetProtocolType() const {
    return Read(&StreamMediaServerData::protocol_type);
}

}  // namespace Inventory
