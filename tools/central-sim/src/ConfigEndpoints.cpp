/*
 * Serves system settings as GET endpoints driven by one table of path, record id and default JSON
 * text. Registration adds one route per table row, and the route's handler looks the setting up in
 * the model when it runs, not at registration. A stored record is answered as it is; with none,
 * the row's default text is parsed and answered instead. Both sources pass through the same copy
 * step, so a record must carry the same outer key as its default, such as "MaskConfig".
 */
#include <string>
#include <vector>

#include "central_sim/ConfigRecords.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace CentralSim {
namespace details {
namespace {

struct SettingStruct {
    const char* path;
    ConfigRecords::SettingId id;
    const char* defaultData;  // the Data object answered while the model holds no record
};

const std::vector<SettingStruct>& Settings() {
    using namespace ConfigRecords;
    namespace Paths = ConfigRecords::Paths;
    // Adjacent raw strings join into one JSON text, so the commas and braces at the edges of each
    // piece must still match up after an edit.
    static const std::vector<SettingStruct> settings{
        {Paths::kSystemProperties, kSystemProperties, R"({"SystemProperties":{"SystemName":"Central Site"}})"},
        {Paths::kThirdPartySettings, kThirdPartySettings, R"({"ThirdPartySettings":{"Enable":0}})"},
        {Paths::kTemperatureUnit, kTemperatureUnit, R"({"TemperatureUnitConfig":{"TemperatureLevel":1}})"},
        {Paths::kMaskConfig, kMaskConfig, R"({"MaskConfig":{"Enable":0}})"},
        {Paths::kNeedSecondaryAuth, kNeedSecondaryAuth, R"({"NeedSecondaryAuth":0})"},
        {Paths::kWeekSchedule, kWeekSchedule, R"({"WeekScheduleConfig":{"FirstDay":1}})"},
        {Paths::kCheckFrequency, kCheckFrequency,
         R"({"CheckFrequencyConfig":{)"
         R"("DeviceStateCheck":{"EncodeDevice":{"Enable":1},"ACSDevice":{"Enable":1},)"
         R"("AlarmHostDevice":{"Enable":1},"DockStationDevice":{"Enable":1}},)"
         R"("ServerStateCheck":{"RecordingServer":{"Enable":1},"FaceRecignitionServer":{"Enable":1}},)"
         R"("AdditionalCheck":{"CapabilitySet":{"Enable":1},"RecordingState":{"Enable":1},)"
         R"("EventEnableStatus":{"Enable":1},"RemoteAlarmRule":{"Enable":1}}}})"},
        {Paths::kGisApi, kGisApi, R"({"GISAPI":{"Enable":0}})"},
        {Paths::kGisMapConfig, kGisMapConfig, R"({"GISMapConfig":{"Configed":0}})"},
        {Paths::kWaterMark, kWaterMark,
         R"({"WaterMark":{"Enable":0,"EnableUsername":0,"EnableDateTime":0,"EnableCustomContent":0,)"
         R"("EnableAutoAdaptBlackWhiteDisplay":0,"CustomContent":"","Size":12,)"
         R"("Color":{"Red":255,"Green":255,"Blue":255},"Transparency":50,"RotationAngle":0,"Spacing":100,)"
         R"("Benchmark":{"Height":1080,"Width":1920}}})"},
    };
    return settings;
}

// Copies every member of `source` into the answer's Data object.
void FillData(CCall& call, const rapidjson::Value& source) {
    // GetObject below requires an object; for other kinds of value Data stays as it was.
    if (!source.IsObject()) {
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value& data = call.Reply().Data();
    for (const auto& member : source.GetObject()) {
        // Names and values are copied with the reply's allocator because the source may be a local
        // document that is gone before the reply is written. AddMember does not look for an
        // existing key, so a repeated name would appear twice.
        data.AddMember(rapidjson::Value(member.name, alloc), rapidjson::Value(member.value, alloc), alloc);
    }
}

void AnswerSetting(CCall& call, const SettingStruct& setting) {
    // A record replaces the default whole, with no merging: a WaterMark record holding only
    // "Enable" is answered without "Size":12.
    if (const RecordPtr record = call.Model().Find(ConfigRecords::kSystemConfig, setting.id)) {
        FillData(call, *record);
        return;
    }
    rapidjson::Document defaults;
    if (ParseJson(setting.defaultData, defaults)) {
        FillData(call, defaults);
    }
}

}  // namespace
}  // namespace details

void RegisterConfigEndpoints(CRouter& router) {
    for (const details::SettingStruct& setting : details::Settings()) {
        router.Add("GET", setting.path, [setting](CCall& call) { details::AnswerSetting(call, setting); });
    }
}

}  // namespace CentralSim
