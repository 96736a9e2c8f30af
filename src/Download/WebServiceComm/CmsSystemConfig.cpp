#include "Download/WebServiceComm/CmsSystemConfig.h"

#include <memory>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/SystemConfigSend.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {
namespace {

// A flag of the answers is set exactly when its integer is 1; a missing one
// reads -1 and so is clear.
bool ReadFlag(Wirelink::CRapidJsonProto& doc, const std::string& path) { return doc.get_int(path, -1) == 1; }

// Reads the envelope; on success hands the document to `fill`.
template <typename Fill>
bool ParseEnvelopeThen(Wren::Base::Error::ErrorCode& error, const std::string& text, Fill fill) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(text);
    ParseError(error, doc);
    if (!IsServerSuccess(error)) {
        return false;
    }
    fill(*doc);
    return true;
}

// The temperature-unit and mask requests share their shape and their log
// lines: the failed send by its numbers, a refused answer by its text.
template <typename Value>
bool FetchPlatformSwitch(const char* function, const SystemConfigSendStruct& send, const char* refusedText,
                         Value& value, Wren::Base::Error::ErrorCode& error,
                         bool (*parse)(Value&, Wren::Base::Error::ErrorCode&, const std::string&)) {
    std::string answer;
    if (!SendSystemConfigRequest(send, answer, error)) {
        REQUEST_LOG_ERROR_AS(function, "failed, [MainErrorCode, %d], [SubError, %d]", error.GetMainError(),
                             error.GetSubError());
        return false;
    }
    if (!parse(value, error, answer)) {
        REQUEST_LOG_ERROR_AS(function, "%s failed, xml_raw = [%s]", refusedText, answer.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool ParseWeekConfigRawData(CmsGetWeekScheduleConfig& result, const std::string& text) {
    return ParseEnvelopeThen(result.error_code, text, [&result](Wirelink::CRapidJsonProto& doc) {
        result.first_day = static_cast<SystemConfig::WeekScheduleConfig>(
            doc.get_int("/ResponseStatus/Data/WeekScheduleConfig/FirstDay", -1));
    });
}

bool ParsePMXCycleConfigRawData(CmsGetPMXCycleConfig& result, const std::string& text) {
    // Every check of the status monitor must be on; reading stops at the
    // first that is not.
    static constexpr const char* kSwitches[] = {
        "DeviceStateCheck/EncodeDevice/Enable",      "DeviceStateCheck/ACSDevice/Enable",
        "DeviceStateCheck/AlarmHostDevice/Enable",   "DeviceStateCheck/DockStationDevice/Enable",
        "ServerStateCheck/RecordingServer/Enable",   "ServerStateCheck/FaceRecignitionServer/Enable",
        "AdditionalCheck/CapabilitySet/Enable",      "AdditionalCheck/RecordingState/Enable",
        "AdditionalCheck/EventEnableStatus/Enable",  "AdditionalCheck/RemoteAlarmRule/Enable",
    };
    return ParseEnvelopeThen(result.error_code, text, [&result](Wirelink::CRapidJsonProto& doc) {
        const std::string prefix = "/ResponseStatus/Data/CheckFrequencyConfig/";
        bool allOn = true;
        for (const char* path : kSwitches) {
            if (!ReadFlag(doc, prefix + path)) {
                allOn = false;
                break;
            }
        }
        result.b_cycle_enabled = allOn;
    });
}

bool PraseTemperatureUnit(int& unit, Wren::Base::Error::ErrorCode& error, const std::string& text) {
    return ParseEnvelopeThen(error, text, [&unit](Wirelink::CRapidJsonProto& doc) {
        unit = doc.get_int("/ResponseStatus/Data/TemperatureUnitConfig/TemperatureLevel", -1);
    });
}

bool PraseMaskConfig(bool& enabled, Wren::Base::Error::ErrorCode& error, const std::string& text) {
    return ParseEnvelopeThen(error, text, [&enabled](Wirelink::CRapidJsonProto& doc) {
        enabled = ReadFlag(doc, "/ResponseStatus/Data/MaskConfig/Enable");
    });
}

}  // namespace details

bool CmsGetWeekScheduleConfig::GetCmsGetWeekScheduleConfig(CmsGetWeekScheduleConfig& result) {
    constexpr const char* kFunction = "GetCmsGetWeekScheduleConfig";
    Wren::Base::Error::ErrorCode& error = result.error_code;
    std::string answer;
    if (!details::SendSystemConfigRequest({kPath, kTimeoutMs, false, ""}, answer, error)) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                             error.GetSubError());
        return false;
    }
    if (answer.empty()) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, strRawData empty");
        return false;
    }
    if (!details::ParseWeekConfigRawData(result, answer)) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                             error.GetSubError());
        return false;
    }
    REQUEST_LOG_INFO_AS(kFunction, "success,[week config: %d]", static_cast<int>(result.first_day));
    return true;
}

bool CmsGetPMXCycleConfig::GetCmsGetPMXCycleConfig(CmsGetPMXCycleConfig& result) {
    constexpr const char* kFunction = "GetCmsGetPMXCycleConfig";
    Wren::Base::Error::ErrorCode& error = result.error_code;
    std::string answer;
    const bool answered = details::SendSystemConfigRequest({kPath, kTimeoutMs, false, kModule}, answer, error);
    // The monitor's service answers nothing when it has nothing to report.
    if (answered && answer.empty()) {
        return true;
    }
    if (!answered || !details::ParsePMXCycleConfigRawData(result, answer)) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                             error.GetSubError());
        return false;
    }
    return true;
}

bool CmsPlatformTempertureUnit::GetCmsPlatformTempertureUnit(int& unit, Wren::Base::Error::ErrorCode& error) {
    return details::FetchPlatformSwitch("GetCmsPlatformTempertureUnit", {kPath, kTimeoutMs, true, ""},
                                        "PraseTemperatureUnit", unit, error, &details::PraseTemperatureUnit);
}

bool CmsPlatformMaskConfig::GetCmsPlatformMaskConfig(bool& enabled, Wren::Base::Error::ErrorCode& error) {
    return details::FetchPlatformSwitch("GetCmsPlatformMaskConfig", {kPath, kTimeoutMs, true, ""}, "PraseMaskConfig",
                                        enabled, error, &details::PraseMaskConfig);
}

bool CmsGetNeedSecondaryAuth::GetCmsGetNeedSecondaryAuth(bool& needed, Wren::Base::Error::ErrorCode& error) {
    constexpr const char* kFunction = "GetCmsGetNeedSecondaryAuth";
    std::string answer;
    const bool answered = details::SendSystemConfigRequest({kPath, std::nullopt, false, ""}, answer, error);
    const bool parsed =
        answered && details::ParseEnvelopeThen(error, answer, [&needed](Wirelink::CRapidJsonProto& doc) {
            needed = details::ReadFlag(doc, "/ResponseStatus/Data/NeedSecondaryAuth");
        });
    if (!parsed) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                             error.GetSubError());
        return false;
    }
    REQUEST_LOG_INFO_AS(kFunction, "success");
    return true;
}

}  // namespace Inventory
