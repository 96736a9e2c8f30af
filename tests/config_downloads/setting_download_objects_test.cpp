// The download objects of the management service's settings, run as the
// download manager runs them against the simulated server: what each one
// applies and announces on success, that a failed request applies nothing
// (also when it left the sub error at 0), the platform switches that stop
// at their first failing request, and the cloud account.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigDownloadsFixture.h"
#include "Download/DownloadConfigObjects.h"

namespace ConfigDownloadsTest {
namespace {

using CentralSim::FaultKind;
using Inventory::CWorkStationManager;
namespace Settings = CentralSim::ConfigRecords;
namespace Paths = CentralSim::ConfigRecords::Paths;

using ObjectMaker = std::function<std::shared_ptr<Keystone::CDownloadResourceObject>()>;

template <typename Object, typename... Args>
ObjectMaker Make(Args... args) {
    return [args...]() { return std::make_shared<Object>(nullptr, args...); };
}

// The server's answer for each setting, all off their start values.
struct SettingAnswer {
    Settings::SettingId id;
    const char* data;
};

const std::vector<SettingAnswer>& ChangedAnswers() {
    static const std::vector<SettingAnswer> answers{
        {Settings::kWeekSchedule, R"({"WeekScheduleConfig":{"FirstDay":7}})"},
        {Settings::kGisApi, R"({"GISAPI":{"Enable":1}})"},
        {Settings::kGisMapConfig, R"({"GISMapConfig":{"Configed":1}})"},
        {Settings::kThirdPartySettings, R"({"ThirdPartySettings":{"Enable":1}})"},
        {Settings::kTemperatureUnit, R"({"TemperatureUnitConfig":{"TemperatureLevel":2}})"},
        {Settings::kMaskConfig, R"({"MaskConfig":{"Enable":1}})"},
        {Settings::kNeedSecondaryAuth, R"({"NeedSecondaryAuth":1})"},
        {Settings::kWaterMark,
         R"({"WaterMark":{"Enable":1,"EnableUsername":1,"EnableDateTime":0,"EnableCustomContent":1,)"
         R"("EnableAutoAdaptBlackWhiteDisplay":1,"CustomContent":"harbour","Size":18,)"
         R"("Color":{"Red":10,"Green":20,"Blue":30},"Transparency":40,"RotationAngle":45,"Spacing":60,)"
         R"("Benchmark":{"Height":720,"Width":1280}}})"},
    };
    return answers;
}

struct AppliedCase {
    const char* name;
    ObjectMaker make;
    const char* description;
    std::vector<State> notices;
    std::function<void()> expectApplied;
};

const std::vector<AppliedCase>& AppliedCases() {
    static const std::vector<AppliedCase> cases{
        {"week schedule", Make<Inventory::CDownloadWeekScheduleResource>(-1), "Week Schedule",
         {State::WEEK_CONFIG_CHANGED}, [] { EXPECT_EQ(Config().GetWeekConfig(), 7); }},
        // The default answer of the server has all ten checks on.
        {"cycle check", Make<Inventory::CDownloadCycleCheckResource>(-1), "Cycle Check",
         {State::PMX_CYCLE_ENABLE_CHANGED}, [] { EXPECT_TRUE(Config().GetPMXCycleEnable()); }},
        {"GIS", Make<Inventory::CGisConfigDownload>(), "Gis Config", {State::GIS_CONFIG_CHANGED},
         [] { EXPECT_TRUE(Config().GetGisConfig()); }},
        {"GIS map", Make<Inventory::CDownloadPMXMapConfigResource>(-1), "PMX Map Config",
         {State::PMX_GIS_MAP_CONFIG_CHANGED}, [] { EXPECT_TRUE(Config().GetPMXGisMapConfig()); }},
        {"platform switches", Make<Inventory::CDownloadPMXConfigResource>(-1), "PMX Platform Config",
         {State::TEMPERATURE_UNIT_CHANGED, State::MASK_CONFIG_CHANGED},
         [] {
             EXPECT_TRUE(CWorkStationManager::Instance().IsThirdPartyConfiged(0));
             EXPECT_EQ(Config().GetTemperatureUnit(), 2);
             EXPECT_TRUE(Config().GetMaskConfig());
             EXPECT_TRUE(Config().IsNeedSecondaryAuth());
         }},
        {"water mark", Make<Inventory::CDownloadWaterMarkResource>(), "Watermark config", {},
         [] {
             const Inventory::WaterMark mark = Config().GetWaterMarkConfig().Snapshot();
             EXPECT_TRUE(mark.b_enable);
             EXPECT_TRUE(mark.b_enable_username);
             EXPECT_FALSE(mark.b_enable_datatime);
             EXPECT_TRUE(mark.b_enable_custom_content);
             EXPECT_TRUE(mark.b_enable_autoadaptcolor);
             EXPECT_EQ(mark.custom_content, "harbour");
             EXPECT_EQ(std::make_tuple(mark.color.red, mark.color.green, mark.color.blue), std::make_tuple(10, 20, 30));
             EXPECT_EQ(std::make_tuple(mark.font_size, mark.transparency, mark.rotation_angle, mark.space),
                       std::make_tuple(18, 40, 45, 60));
             EXPECT_EQ(std::make_tuple(mark.bench_height, mark.bench_width), std::make_tuple(720, 1280));
         }},
    };
    return cases;
}

using SettingDownloadTest = CentralServerTest;

TEST_F(SettingDownloadTest, EachObjectAppliesItsSettingAndNamesItInTheReport) {
    for (const SettingAnswer& answer : ChangedAnswers()) {
        SetSetting(answer.id, answer.data);
    }
    for (const AppliedCase& c : AppliedCases()) {
        SCOPED_TRACE(c.name);
        notices.Forget();
        const RunOutcome outcome = RunDownload(c.make());
        EXPECT_TRUE(outcome.succeeded) << outcome.error.GetSubError();
        EXPECT_EQ(Numbers(outcome.reported), std::make_tuple(1, 0, 0)) << "the server's success";
        EXPECT_EQ(outcome.reported.GetDetail("description"), c.description);
        EXPECT_EQ(outcome.synchCallbacks, 1);
        c.expectApplied();
        EXPECT_EQ(notices.Delivered(), c.notices);
    }
}

TEST_F(SettingDownloadTest, ASecondDownloadOfUnchangedSettingsAnnouncesNothing) {
    for (const SettingAnswer& answer : ChangedAnswers()) {
        SetSetting(answer.id, answer.data);
    }
    for (const AppliedCase& c : AppliedCases()) {
        ASSERT_TRUE(RunDownload(c.make()).succeeded) << c.name;
    }
    notices.Forget();
    for (const AppliedCase& c : AppliedCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunDownload(c.make()).succeeded);
        c.expectApplied();
    }
    EXPECT_TRUE(notices.Delivered().empty());
}

// Settings as an earlier download left them, all off their start values.
void HoldDownloadedSettings() {
    CPMXSystermConfigManager& config = Config();
    config.SetWeekConfig(static_cast<Inventory::SystemConfig::WeekScheduleConfig>(3));
    config.SetPMXCycleEnable(true);
    config.TemperatureUnitChange(5);
    config.MaskConfigChange(true);
    config.SetGisConfig(true);
    config.SetPMXGisMapConfig(true);
    config.SetIsNeedSecondaryAuth(true);
    Inventory::WaterMark mark;
    mark.b_enable = true;
    mark.font_size = 99;
    config.SetWaterMarkConfig(Inventory::CWaterMark(mark));
    CWorkStationManager::Instance().SetThirdPartyConfiged(0, true, false);
}

void ExpectDownloadedSettingsHeld() {
    CPMXSystermConfigManager& config = Config();
    EXPECT_EQ(config.GetWeekConfig(), 3);
    EXPECT_TRUE(config.GetPMXCycleEnable());
    EXPECT_EQ(config.GetTemperatureUnit(), 5);
    EXPECT_TRUE(config.GetMaskConfig());
    EXPECT_TRUE(config.GetGisConfig());
    EXPECT_TRUE(config.GetPMXGisMapConfig());
    EXPECT_TRUE(config.IsNeedSecondaryAuth());
    const Inventory::WaterMark mark = config.GetWaterMarkConfig().Snapshot();
    EXPECT_TRUE(mark.b_enable);
    EXPECT_EQ(mark.font_size, 99);
    EXPECT_TRUE(CWorkStationManager::Instance().IsThirdPartyConfiged(0));
}

struct FailureCase {
    const char* name;
    ObjectMaker make;
    const char* path;  // the request that misbehaves
    FaultKind fault;
    // The reported error; a failure that left the sub error at 0 gets an own
    // error (2, 20, 2001).
    std::tuple<int, int, int> reported;
};

class SettingDownloadFailureTest : public CentralServerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SettingDownloadFailureTest, FailsAppliesNothingAndAnnouncesNothing) {
    const FailureCase& c = GetParam();
    // The answers would change every setting, had they come.
    for (const SettingAnswer& answer : ChangedAnswers()) {
        SetSetting(answer.id, answer.data);
    }
    SetSetting(Settings::kCheckFrequency, R"({"CheckFrequencyConfig":{}})");
    HoldDownloadedSettings();
    notices.Forget();
    FailNext(c.path, c.fault, 31);

    const RunOutcome outcome = RunDownload(c.make());
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(Numbers(outcome.reported), c.reported);
    EXPECT_EQ(Numbers(outcome.error), c.reported);
    EXPECT_EQ(outcome.synchCallbacks, 1);
    ExpectDownloadedSettingsHeld();
    EXPECT_TRUE(notices.Delivered().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingDownloadFailureTest,
    ::testing::Values(
        // An empty answer to the week request fails without an error of the
        // server's; it must not set the first day to its start value 1.
        FailureCase{"WeekEmptyAnswer", Make<Inventory::CDownloadWeekScheduleResource>(-1), Paths::kWeekSchedule,
                    FaultKind::kEmptyBody, {2, 20, 2001}},
        FailureCase{"WeekRefused", Make<Inventory::CDownloadWeekScheduleResource>(-1), Paths::kWeekSchedule,
                    FaultKind::kErrorEnvelope, {1, 20, 31}},
        FailureCase{"CycleNotJson", Make<Inventory::CDownloadCycleCheckResource>(-1), Paths::kCheckFrequency,
                    FaultKind::kMalformedJson, {1, -1, -1}},
        // A refusal of the map service is not "switched off".
        FailureCase{"GisRefused", Make<Inventory::CGisConfigDownload>(), Paths::kGisApi, FaultKind::kErrorEnvelope,
                    {1, 20, 31}},
        FailureCase{"GisEmptyAnswer", Make<Inventory::CGisConfigDownload>(), Paths::kGisApi, FaultKind::kEmptyBody,
                    {1, -1, -1}},
        FailureCase{"GisMapRefused", Make<Inventory::CDownloadPMXMapConfigResource>(-1), Paths::kGisMapConfig,
                    FaultKind::kErrorEnvelope, {1, 20, 31}},
        // The switches read before the failing one are not applied either.
        FailureCase{"PlatformMaskRefused", Make<Inventory::CDownloadPMXConfigResource>(-1), Paths::kMaskConfig,
                    FaultKind::kErrorEnvelope, {1, 20, 31}},
        FailureCase{"PlatformSecondaryAuthMissingCode", Make<Inventory::CDownloadPMXConfigResource>(-1),
                    Paths::kNeedSecondaryAuth, FaultKind::kMissingErrorCode, {1, 0, -1}},
        FailureCase{"WaterMarkRefused", Make<Inventory::CDownloadWaterMarkResource>(), Paths::kWaterMark,
                    FaultKind::kErrorEnvelope, {1, 20, 31}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SettingDownloadTest, AnEmptyCycleAnswerCountsAsNothingToReportAndClearsTheSwitch) {
    Config().SetPMXCycleEnable(true);
    notices.Forget();
    FailNext(Paths::kCheckFrequency, FaultKind::kEmptyBody);
    const RunOutcome outcome = RunDownload(Make<Inventory::CDownloadCycleCheckResource>(-1)());
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_FALSE(Config().GetPMXCycleEnable());
    EXPECT_EQ(notices.Delivered(), std::vector<State>{State::PMX_CYCLE_ENABLE_CHANGED});
}

TEST_F(SettingDownloadTest, AnUnreachableServerFailsEveryObjectAndChangesNothing) {
    HoldDownloadedSettings();
    notices.Forget();
    session.Stop();
    for (const AppliedCase& c : AppliedCases()) {
        SCOPED_TRACE(c.name);
        const RunOutcome outcome = RunDownload(c.make());
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_NE(outcome.reported.GetSubError(), 0);
        EXPECT_EQ(outcome.synchCallbacks, 1);
    }
    ExpectDownloadedSettingsHeld();
    EXPECT_TRUE(notices.Delivered().empty());
}

// ---- Cloud account ----------------------------------------------------------

Keystone::TovikAccountStruct Account(const std::string& token) { return {token, "https://auth.example", "cloud"}; }

TEST_F(SettingDownloadTest, TheCloudAccountIsKeptByTheBusinessLibraryAndReadThroughTheConfiguration) {
    std::shared_ptr<Keystone::CTovikAccount> account;
    Config().GetTovikAccount(account);
    EXPECT_FALSE(account) << "no account before a download";

    Keystone::CTovikSDKManager::Instance().SetServerAccount(std::make_shared<Keystone::CTovikAccount>(Account("t-1")));
    const RunOutcome outcome = RunDownload(std::make_shared<Inventory::CDownloadTovikAccountResource>(nullptr));
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(Numbers(outcome.reported), std::make_tuple(0, 0, 0));
    EXPECT_EQ(outcome.reported.GetDetail("description"), "");
    EXPECT_EQ(outcome.synchCallbacks, 1);
    Config().GetTovikAccount(account);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->GetVal_str_tovik_token(), "t-1");
    EXPECT_EQ(account->GetVal_str_auth_addr(), "https://auth.example");
    EXPECT_EQ(account->GetVal_str_platform(), "cloud");
}

TEST_F(SettingDownloadTest, AFailedCloudAccountDownloadReportsTheLibrarysErrorAndKeepsTheAccount) {
    struct Case {
        const char* name;
        Wren::Base::Error::ErrorCode libraryError;
        std::tuple<int, int, int> reported;
    };
    // A failure without an error of the library's own is not a success.
    const Case cases[] = {{"library error", Wren::Base::Error::ErrorCode(3, 17, 4242), {3, 17, 4242}},
                          {"no error given", Wren::Base::Error::ErrorCode(), {2, 20, 2001}}};
    Keystone::CTovikSDKManager& tovik = Keystone::CTovikSDKManager::Instance();
    tovik.SetServerAccount(std::make_shared<Keystone::CTovikAccount>(Account("held")));
    ASSERT_TRUE(tovik.DownloadTovikAccount());
    tovik.SetServerAccount(std::make_shared<Keystone::CTovikAccount>(Account("newer")));
    HoldDownloadedSettings();
    notices.Forget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tovik.SetDownloadFailure(c.libraryError);
        const RunOutcome outcome = RunDownload(std::make_shared<Inventory::CDownloadTovikAccountResource>(nullptr));
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(Numbers(outcome.reported), c.reported);
        EXPECT_EQ(outcome.synchCallbacks, 1);
        std::shared_ptr<Keystone::CTovikAccount> account;
        Config().GetTovikAccount(account);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->GetVal_str_tovik_token(), "held");
    }
    ExpectDownloadedSettingsHeld();
    EXPECT_TRUE(notices.Delivered().empty());
}

}  // namespace
}  // namespace ConfigDownloadsTest
