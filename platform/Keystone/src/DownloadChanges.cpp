#include "DownloadChanges.h"

#include <memory>
#include <string>

#include "Keystone/DownloadResource.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/StandInPaths.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"
#include "WrenBase/StringUtil.h"

#define KEYSTONE_LOG_INFO(format, ...) WREN_LOG(Info, ::Wren::Base::LoggerName::kKeystone, format, ##__VA_ARGS__)
#define KEYSTONE_LOG_ERROR(format, ...) WREN_LOG(Error, ::Wren::Base::LoggerName::kKeystone, format, ##__VA_ARGS__)

namespace Keystone {
namespace details {

bool FetchResourceChanges(int clientVersion, ResourceChangesStruct& changes, Wren::Base::Error::ErrorCode& error) {
    Wirelink::CRapidJsonProto body;
    body.set_v("/ClientResourceVersion", clientVersion);
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method("GET");
    send->SetVal_URL(StandInPaths::kResourceChanges);
    send->SetVal_Request_Data(body.get_str(Wirelink::CRapidJsonProto::kCompact));
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    if (!CNetCommManager::Instance().ClientSynSend(recv, send, 0)) {
        error = recv->GetVal_Error_code();
        KEYSTONE_LOG_ERROR("resource changes since %d: no answer, error %s", clientVersion, error.ToString().c_str());
        return false;
    }

    Wirelink::CRapidJsonProto answer;
    answer.parse(recv->GetVal_Receive_Data());
    const int subError = answer.get_int("/ResponseStatus/ErrorCode", -1);
    if (subError != 0) {
        error = Wren::Base::Error::ErrorCode(1, answer.get_int("/ResponseStatus/ErrorModule", -1), subError);
        error.SetCasadingErrorInfo(answer.get_string("/ResponseStatus/CascadingErrorInfo", ""));
        KEYSTONE_LOG_ERROR("resource changes since %d: refused, error %s", clientVersion, error.ToString().c_str());
        return false;
    }
    const int serverVersion = answer.get_int("/ResponseStatus/Data/ServerResourceVersion", -1);
    if (serverVersion < 0) {
        error = DownloadFrameworkError::Make(DownloadFrameworkError::kBadChangeAnswer);
        KEYSTONE_LOG_ERROR("resource changes since %d: the answer names no server version", clientVersion);
        return false;
    }
    const std::string types = answer.get_string("/ResponseStatus/Data/ChangedTypes", "");
    changes.serverVersion = serverVersion;
    Wren::Base::StringUtil::String2Array(types, ',', changes.changedTypes);
    KEYSTONE_LOG_INFO("resource changes since %d: server version %d, changed types \"%s\"", clientVersion,
                      serverVersion, types.c_str());
    return true;
}

}  // namespace details
}  // namespace Keystone
