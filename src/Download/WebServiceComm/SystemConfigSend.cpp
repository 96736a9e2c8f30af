#include "Download/WebServiceComm/SystemConfigSend.h"

#include <memory>

#include "Keystone/NetCommManager.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"

namespace Inventory {
namespace details {

bool SendSystemConfigRequest(const SystemConfigSendStruct& request, std::string& answer,
                             Wren::Base::Error::ErrorCode& error) {
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method("GET");
    send->SetVal_URL(request.path);
    if (request.timeoutMs) {
        send->SetVal_Timeout(*request.timeoutMs);
    }
    if (request.standardPattern) {
        send->SetVal_Pattern(Wirelink::NetlibWrapper::kRequestPatternStandard);
    }
    if (request.module != nullptr && request.module[0] != '\0') {
        send->SetVal_PMX_Plugin_ID(request.module);
    }
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    if (!Keystone::CNetCommManager::Instance().ClientSynSend(recv, send, kHostWorkstationID)) {
        error = recv->GetVal_Error_code();
        return false;
    }
    answer = recv->GetVal_Receive_Data();
    return true;
}

}  // namespace details
}  // namespace Inventory
