#include "Download/WebServiceComm/CmsGisConfig.h"

#include <memory>
#include <string>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/SystemConfigSend.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {
namespace {

// Both map-service switches: the envelope decides (a refusal must not read
// as "switched off"), then the flag at `flagPath` is set exactly when it
// is 1. `logFailure` writes the request's own failure line.
template <typename LogFailure>
bool FetchMapServiceFlag(const char* path, const char* module, const char* flagPath, bool& flag,
                         Wren::Base::Error::ErrorCode& error, LogFailure logFailure) {
    std::string answer;
    if (!SendSystemConfigRequest({path, std::nullopt, true, module}, answer, error)) {
        logFailure(error);
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(answer);
    ParseError(error, doc);
    if (!IsServerSuccess(error)) {
        logFailure(error);
        return false;
    }
    flag = doc->get_int(flagPath, -1) == 1;
    return true;
}

}  // namespace
}  // namespace details

bool IsGisEnable::GetGisConfig(IsGisEnable& result) {
    return details::FetchMapServiceFlag(kPath, kModule, "/ResponseStatus/Data/GISAPI/Enable", result.b_gis_enable,
                                        result.error_code, [](const Wren::Base::Error::ErrorCode& error) {
                                            REQUEST_LOG_ERROR_AS(
                                                "GetGisConfig",
                                                "[IsGisEnable::GetIsGisEnable] failed, [MainError: %d],[SubError: %d]",
                                                error.GetMainError(), error.GetSubError());
                                        });
}

bool CmsPMXMapConfigStatus::GetCmsPMXMapConfigStatus(CmsPMXMapConfigStatus& result) {
    return details::FetchMapServiceFlag(kPath, kModule, "/ResponseStatus/Data/GISMapConfig/Configed",
                                        result.b_map_configed, result.error_code,
                                        [](const Wren::Base::Error::ErrorCode& error) {
                                            REQUEST_LOG_ERROR_AS("GetCmsPMXMapConfigStatus",
                                                                 "GetCmsPMXMapConfigStatus,errorcode:%d",
                                                                 error.GetSubError());
                                        });
}

}  // namespace Inventory
