// The week, status-check, GIS, GIS-map and water-mark requests against the
// simulated server: what is sent, what is read, and the answers that fail.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ConfigDownloadsFixture.h"
#include "Download/WebServiceComm/CmsGisConfig.h"
#include "Download/WebServiceComm/CmsSystemConfig.h"
#include "Download/WebServiceComm/CmsWaterMarkConfig.h"
#include "Wirelink/NetlibWrapper.h"
#include "support/LogCapture.h"

namespace ConfigDownloadsTest {
namespace {

using CentralSim::FaultKind;
using Inventory::CmsGetPMXCycleConfig;
using Inventory::CmsGetWaterMarkConfig;
using Inventory::CmsGetWeekScheduleConfig;
using Inventory::CmsPMXMapConfigStatus;
using Inventory::IsGisEnable;
namespace Settings = CentralSim::ConfigRecords;
namespace Paths = CentralSim::ConfigRecords::Paths;

constexpr const char* kInfo = "ClientInventoryInfo";
constexpr const char* kError = "ClientInventoryError";
const std::string kTransportDefaultTimeout = std::to_string(Wirelink::NetlibWrapper::kDefaultTimeoutMs);

using SettingRequestTest = CentralServerTest;

TEST_F(SettingRequestTest, EachRequestIsSentWithItsTransportValues) {
    struct Expected {
        const char* path;
        std::function<bool()> request;
        std::optional<std::string> module;
        std::optional<std::string> timeout;
        std::optional<std::string> pattern;
    };
    const Expected expected[] = {
        {Paths::kWeekSchedule,
         [] {
             CmsGetWeekScheduleConfig r;
             return CmsGetWeekScheduleConfig::GetCmsGetWeekScheduleConfig(r);
         },
         std::nullopt, "30000", std::nullopt},
        {Paths::kCheckFrequency,
         [] {
             CmsGetPMXCycleConfig r;
             return CmsGetPMXCycleConfig::GetCmsGetPMXCycleConfig(r);
         },
         "resourcemaintain.s", "30000", std::nullopt},
        {Paths::kGisApi,
         [] {
             IsGisEnable r;
             return IsGisEnable::GetGisConfig(r);
         },
         "map.s", kTransportDefaultTimeout, "2"},
        {Paths::kGisMapConfig,
         [] {
             CmsPMXMapConfigStatus r;
             return CmsPMXMapConfigStatus::GetCmsPMXMapConfigStatus(r);
         },
         "map.s", kTransportDefaultTimeout, "2"},
        {Paths::kWaterMark,
         [] {
             CmsGetWaterMarkConfig r;
             return CmsGetWaterMarkConfig::GetCmsGetWaterMarkConfig(r);
         },
         std::nullopt, kTransportDefaultTimeout, std::nullopt},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.path);
        server->Journal().Clear();
        EXPECT_TRUE(e.request());
        const auto journal = server->Journal().Snapshot();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].path, e.path);
        EXPECT_EQ(journal[0].method, "GET");
        EXPECT_EQ(journal[0].module, e.module);
        EXPECT_EQ(journal[0].timeoutMs, e.timeout);
        EXPECT_EQ(journal[0].pattern, e.pattern);
        EXPECT_TRUE(journal[0].rawBody.empty());
    }
}

TEST_F(SettingRequestTest, TheWeekIsReadAndLogged) {
    SetSetting(Settings::kWeekSchedule, R"({"WeekScheduleConfig":{"FirstDay":7}})");
    InventoryTest::LogCapture capture;
    CmsGetWeekScheduleConfig result;
    ASSERT_TRUE(CmsGetWeekScheduleConfig::GetCmsGetWeekScheduleConfig(result));
    EXPECT_EQ(result.first_day, 7);
    EXPECT_TRUE(capture.Contains(kInfo, "[GetCmsGetWeekScheduleConfig]success,[week config: 7]"));

    SetSetting(Settings::kWeekSchedule, R"({"WeekScheduleConfig":{}})");
    ASSERT_TRUE(CmsGetWeekScheduleConfig::GetCmsGetWeekScheduleConfig(result));
    EXPECT_EQ(result.first_day, -1);
}

TEST_F(SettingRequestTest, AnEmptyWeekAnswerFailsWithTheErrorUntouched) {
    FailNext(Paths::kWeekSchedule, FaultKind::kEmptyBody);
    InventoryTest::LogCapture capture;
    CmsGetWeekScheduleConfig result;
    EXPECT_FALSE(CmsGetWeekScheduleConfig::GetCmsGetWeekScheduleConfig(result));
    EXPECT_EQ(Numbers(result.error_code), std::make_tuple(0, 0, 0));
    EXPECT_EQ(result.first_day, 1);
    EXPECT_TRUE(capture.Contains(kError, "[GetCmsGetWeekScheduleConfig]failed, strRawData empty"));
}

// The ten check switches of the status monitor under "CheckFrequencyConfig".
const char* const kCheckSwitches[] = {
    "DeviceStateCheck/EncodeDevice",     "DeviceStateCheck/ACSDevice",          "DeviceStateCheck/AlarmHostDevice",
    "DeviceStateCheck/DockStationDevice", "ServerStateCheck/RecordingServer",   "ServerStateCheck/FaceRecignitionServer",
    "AdditionalCheck/CapabilitySet",     "AdditionalCheck/RecordingState",      "AdditionalCheck/EventEnableStatus",
    "AdditionalCheck/RemoteAlarmRule",
};

// A CheckFrequencyConfig whose switches are all 1 but `off` (-1: none).
std::string CheckFrequency(int off) {
    std::string groups[3];
    const char* names[3] = {"DeviceStateCheck", "ServerStateCheck", "AdditionalCheck"};
    for (int i = 0; i < 10; ++i) {
        const std::string path = kCheckSwitches[i];
        const std::string group = path.substr(0, path.find('/'));
        const std::string item = path.substr(path.find('/') + 1);
        for (int g = 0; g < 3; ++g) {
            if (group == names[g]) {
                groups[g] += std::string(groups[g].empty() ? "" : ",") + "\"" + item + "\":{\"Enable\":" +
                             (i == off ? "0" : "1") + "}";
            }
        }
    }
    return R"({"CheckFrequencyConfig":{"DeviceStateCheck":{)" + groups[0] + R"(},"ServerStateCheck":{)" + groups[1] +
           R"(},"AdditionalCheck":{)" + groups[2] + "}}}";
}

TEST_F(SettingRequestTest, TheCycleIsOnOnlyWhenAllTenChecksAre) {
    for (int off = -1; off < 10; ++off) {
        SCOPED_TRACE(off < 0 ? "all on" : kCheckSwitches[off]);
        SetSetting(Settings::kCheckFrequency, CheckFrequency(off));
        CmsGetPMXCycleConfig result;
        result.b_cycle_enabled = off >= 0;  // the opposite of the answer
        ASSERT_TRUE(CmsGetPMXCycleConfig::GetCmsGetPMXCycleConfig(result));
        EXPECT_EQ(result.b_cycle_enabled, off < 0);
    }
}

TEST_F(SettingRequestTest, AnEmptyCycleAnswerSucceedsWithTheFlagAsItWas) {
    FailNext(Paths::kCheckFrequency, FaultKind::kEmptyBody);
    CmsGetPMXCycleConfig result;
    result.b_cycle_enabled = true;
    EXPECT_TRUE(CmsGetPMXCycleConfig::GetCmsGetPMXCycleConfig(result));
    EXPECT_TRUE(result.b_cycle_enabled);
    EXPECT_EQ(Numbers(result.error_code), std::make_tuple(0, 0, 0));
}

struct MapFailureCase {
    const char* name;
    const char* path;
    FaultKind fault;
    std::tuple<int, int, int> error;
    const char* logLine;
};

class MapServiceFailureTest : public CentralServerTest, public ::testing::WithParamInterface<MapFailureCase> {};

// A refusal of the map service must not read as "switched off".
TEST_P(MapServiceFailureTest, FailsWithTheErrorAndKeepsTheFlag) {
    const MapFailureCase& c = GetParam();
    SetSetting(Settings::kGisApi, R"({"GISAPI":{"Enable":1}})");
    SetSetting(Settings::kGisMapConfig, R"({"GISMapConfig":{"Configed":1}})");
    FailNext(c.path, c.fault, 31);
    InventoryTest::LogCapture capture;
    bool succeeded = false;
    Wren::Base::Error::ErrorCode error;
    bool flag = true;
    if (std::string(c.path) == Paths::kGisApi) {
        IsGisEnable result;
        result.b_gis_enable = true;
        succeeded = IsGisEnable::GetGisConfig(result);
        error = result.error_code;
        flag = result.b_gis_enable;
    } else {
        CmsPMXMapConfigStatus result;
        result.b_map_configed = true;
        succeeded = CmsPMXMapConfigStatus::GetCmsPMXMapConfigStatus(result);
        error = result.error_code;
        flag = result.b_map_configed;
    }
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(flag);
    if (std::get<2>(c.error) != 0) {
        EXPECT_EQ(Numbers(error), c.error);
    } else {
        EXPECT_NE(error.GetSubError(), 0);
    }
    EXPECT_TRUE(capture.Contains(kError, c.logLine)) << c.logLine;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapServiceFailureTest,
    ::testing::Values(
        MapFailureCase{"GisRefused", Paths::kGisApi, FaultKind::kErrorEnvelope, {1, 20, 31},
                       "[GetGisConfig][IsGisEnable::GetIsGisEnable] failed, [MainError: 20],[SubError: 31]"},
        MapFailureCase{"GisEmpty", Paths::kGisApi, FaultKind::kEmptyBody, {1, -1, -1},
                       "[GetGisConfig][IsGisEnable::GetIsGisEnable] failed, [MainError: -1],[SubError: -1]"},
        MapFailureCase{"GisUnanswered", Paths::kGisApi, FaultKind::kRefuse, {0, 0, 0},
                       "[GetGisConfig][IsGisEnable::GetIsGisEnable] failed, [MainError: "},
        MapFailureCase{"MapRefused", Paths::kGisMapConfig, FaultKind::kErrorEnvelope, {1, 20, 31},
                       "[GetCmsPMXMapConfigStatus]GetCmsPMXMapConfigStatus,errorcode:31"},
        // A failed send names only the sub error.
        MapFailureCase{"MapUnanswered", Paths::kGisMapConfig, FaultKind::kRefuse, {0, 0, 0},
                       "[GetCmsPMXMapConfigStatus]GetCmsPMXMapConfigStatus,errorcode:"}),
    [](const ::testing::TestParamInfo<MapFailureCase>& info) { return std::string(info.param.name); });

TEST_F(SettingRequestTest, AWaterMarkWithoutSomeFieldsStoresTheirDefaults) {
    struct Case {
        const char* name;
        const char* data;
        Inventory::WaterMark expected;
    };
    Inventory::WaterMark noSize;
    noSize.b_enable = true;
    noSize.custom_content = "x";
    noSize.color = {1, 2, 3};
    noSize.font_size = -1;
    noSize.transparency = 4;
    noSize.rotation_angle = 5;
    noSize.space = 6;
    noSize.bench_height = 7;
    noSize.bench_width = 8;
    Inventory::WaterMark nothing;
    nothing.color = {-1, -1, -1};
    nothing.font_size = nothing.transparency = nothing.rotation_angle = -1;
    nothing.space = nothing.bench_height = nothing.bench_width = -1;
    const Case cases[] = {
        {"no size",
         R"({"WaterMark":{"Enable":1,"CustomContent":"x","Color":{"Red":1,"Green":2,"Blue":3},"Transparency":4,)"
         R"("RotationAngle":5,"Spacing":6,"Benchmark":{"Height":7,"Width":8}}})",
         noSize},
        {"no water mark", R"({})", nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting(Settings::kWaterMark, c.data);
        CmsGetWaterMarkConfig result;
        result.water_mark.SetVal_b_enable_username(true);  // read over by the answer
        result.water_mark.SetVal_custom_content("before");
        ASSERT_TRUE(CmsGetWaterMarkConfig::GetCmsGetWaterMarkConfig(result));
        const Inventory::WaterMark got = result.water_mark.Snapshot();
        const Inventory::WaterMark& want = c.expected;
        EXPECT_EQ(std::make_tuple(got.b_enable, got.b_enable_username, got.b_enable_datatime,
                                  got.b_enable_custom_content, got.b_enable_autoadaptcolor, got.custom_content),
                  std::make_tuple(want.b_enable, want.b_enable_username, want.b_enable_datatime,
                                  want.b_enable_custom_content, want.b_enable_autoadaptcolor, want.custom_content));
        EXPECT_EQ(std::make_tuple(got.color.red, got.color.green, got.color.blue, got.font_size, got.transparency,
                                  got.rotation_angle, got.space, got.bench_height, got.bench_width),
                  std::make_tuple(want.color.red, want.color.green, want.color.blue, want.font_size,
                                  want.transparency, want.rotation_angle, want.space, want.bench_height,
                                  want.bench_width));
    }
}

TEST_F(SettingRequestTest, AWaterMarkAnswerThatIsNotJsonFailsAtItsEnvelope) {
    FailNext(Paths::kWaterMark, FaultKind::kMalformedJson);
    InventoryTest::LogCapture capture;
    CmsGetWaterMarkConfig result;
    result.water_mark.SetVal_custom_content("kept");
    EXPECT_FALSE(CmsGetWaterMarkConfig::GetCmsGetWaterMarkConfig(result));
    EXPECT_EQ(Numbers(result.error_code), std::make_tuple(1, -1, -1));
    EXPECT_EQ(result.water_mark.GetVal_custom_content(), "kept");
    EXPECT_TRUE(capture.Contains(kError, "[GetCmsGetWaterMarkConfig]failed, [MainError: -1],[SubError: -1]"));
}

TEST(WaterMarkParseTest, TextThatIsNotJsonLeavesTheWaterMark) {
    InventoryTest::LogCapture capture;
    Inventory::CWaterMark mark;
    mark.SetVal_font_size(12);
    EXPECT_FALSE(Inventory::details::ParseWaterMarkConfig(mark, "{not json"));
    EXPECT_EQ(mark.GetVal_font_size(), 12);
    EXPECT_TRUE(capture.Contains(kError, "[ParseWaterMarkConfig]Input invalid json."));
}

}  // namespace
}  // namespace ConfigDownloadsTest
