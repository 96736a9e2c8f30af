#include "Download/WebServiceComm/CmsWaterMarkConfig.h"

#include <memory>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/SystemConfigSend.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

bool ParseWaterMarkConfig(CWaterMark& waterMark, const std::string& text) {
    Wirelink::CRapidJsonProto doc;
    if (!doc.parse(text)) {
        REQUEST_LOG_ERROR_AS("ParseWaterMarkConfig", "Input invalid json.");
        return false;
    }
    const std::string prefix = "/ResponseStatus/Data/WaterMark/";
    const auto flag = [&](const char* key) { return doc.get_int(prefix + key, -1) == 1; };
    const auto number = [&](const char* key) { return doc.get_int(prefix + key, -1); };
    waterMark.SetVal_b_enable(flag("Enable"));
    waterMark.SetVal_b_enable_username(flag("EnableUsername"));
    waterMark.SetVal_b_enable_datatime(flag("EnableDateTime"));
    waterMark.SetVal_b_enable_custom_content(flag("EnableCustomContent"));
    waterMark.SetVal_b_enable_autoadaptcolor(flag("EnableAutoAdaptBlackWhiteDisplay"));
    waterMark.SetVal_custom_content(doc.get_string(prefix + "CustomContent", ""));
    waterMark.SetVal_font_size(number("Size"));
    waterMark.SetVal_color(number("Color/Red"), number("Color/Green"), number("Color/Blue"));
    waterMark.SetVal_transparency(number("Transparency"));
    waterMark.SetVal_rotation_angle(number("RotationAngle"));
    waterMark.SetVal_space(number("Spacing"));
    waterMark.SetVal_bench_height(number("Benchmark/Height"));
    waterMark.SetVal_bench_width(number("Benchmark/Width"));
    return true;
}

}  // namespace details

bool CmsGetWaterMarkConfig::GetCmsGetWaterMarkConfig(CmsGetWaterMarkConfig& result) {
    constexpr const char* kFunction = "GetCmsGetWaterMarkConfig";
    Wren::Base::Error::ErrorCode& error = result.error_code;
    std::string answer;
    bool succeeded = details::SendSystemConfigRequest({kPath, std::nullopt, false, ""}, answer, error);
    if (succeeded) {
        details::ParseError(error, details::ParseAnswer(answer));
        succeeded = details::IsServerSuccess(error);
    }
    if (!succeeded) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                             error.GetSubError());
        return false;
    }
    return details::ParseWaterMarkConfig(result.water_mark, answer);
}

}  // namespace Inventory
