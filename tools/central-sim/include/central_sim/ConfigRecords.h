#pragma once
// The system configuration the server answers with: one record per setting
// in the model's table kSystemConfig, each holding the answer's whole Data
// object. A setting without a record answers its built-in default, so a
// fixture needs none; a test changes a setting by adding or replacing its
// record:
//
//   server.Model(0)->Add(ConfigRecords::kSystemConfig, ConfigRecords::kMaskConfig,
//                        Parse(R"({"MaskConfig":{"Enable":1}})"));

#include <cstdint>

namespace CentralSim {
namespace ConfigRecords {

// Not a resource type of the wire: the table only keeps the settings apart
// from the resources.
constexpr int kSystemConfig = 90001;

// Record ids, one per setting.
enum SettingId : std::uint32_t {
    kSystemProperties = 1,    // {"SystemProperties":{"SystemName":text}}
    kThirdPartySettings = 2,  // {"ThirdPartySettings":{"Enable":0|1}}
    kTemperatureUnit = 3,     // {"TemperatureUnitConfig":{"TemperatureLevel":int}}
    kMaskConfig = 4,          // {"MaskConfig":{"Enable":0|1}}
    kNeedSecondaryAuth = 5,   // {"NeedSecondaryAuth":0|1}
    kWeekSchedule = 6,        // {"WeekScheduleConfig":{"FirstDay":int}}
    kCheckFrequency = 7,      // {"CheckFrequencyConfig":{...ten switches...}}
    kGisApi = 8,              // {"GISAPI":{"Enable":0|1}}
    kGisMapConfig = 9,        // {"GISMapConfig":{"Configed":0|1}}
    kWaterMark = 10,          // {"WaterMark":{...}}
};

namespace Paths {
constexpr const char* kSystemProperties = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/SystemProperties";
constexpr const char* kThirdPartySettings = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartySettings";
constexpr const char* kTemperatureUnit = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/TemperatureUnitConfig";
constexpr const char* kMaskConfig = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/MaskConfig";
constexpr const char* kNeedSecondaryAuth = "/OPCAL/Hornbeam/Platform/V1/Permission/Security/NeedSecondaryAuthUsers";
constexpr const char* kWeekSchedule = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/WeekSchedule";
constexpr const char* kCheckFrequency = "/OPCAL/Hornbeam/ResourceMaintain/V0/StatusMonitor/CheckFrequency";
constexpr const char* kGisApi = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/GISAPI";
constexpr const char* kGisMapConfig = "/OPCAL/Hornbeam/EmapPlugin/V0/GISMapConfig";
constexpr const char* kWaterMark = "/OPCAL/Hornbeam/Platform/V1/SystemConfig/WaterMark";
}  // namespace Paths

}  // namespace ConfigRecords
}  // namespace CentralSim
