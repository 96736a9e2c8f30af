// The system configuration manager's settings stored on change: each
// setter's notice, nothing for an unchanged value, and the device access
// type that always notifies.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ConfigDownloadsFixture.h"

namespace ConfigDownloadsTest {
namespace {

using Inventory::SystemConfig::WeekScheduleConfig;

class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        ASSERT_TRUE(Config().AddObserver(&notices));
        notices.Forget();
    }
    void TearDown() override {
        Config().RemoveObserver(&notices);
        ResetModel();
    }

    CConfigNoticeRecorder notices;
};

struct StoredSetting {
    const char* name;
    State state;
    std::function<void(int)> set;  // the setting from a small number (0 is its start value)
    std::function<int()> get;
};

const std::vector<StoredSetting>& StoredSettings() {
    static const std::vector<StoredSetting> settings{
        {"week", State::WEEK_CONFIG_CHANGED, [](int v) { Config().SetWeekConfig(static_cast<WeekScheduleConfig>(v)); },
         [] { return static_cast<int>(Config().GetWeekConfig()); }},
        {"cycle", State::PMX_CYCLE_ENABLE_CHANGED, [](int v) { Config().SetPMXCycleEnable(v != 0); },
         [] { return static_cast<int>(Config().GetPMXCycleEnable()); }},
        {"temperature", State::TEMPERATURE_UNIT_CHANGED, [](int v) { Config().TemperatureUnitChange(v); },
         [] { return Config().GetTemperatureUnit(); }},
        {"mask", State::MASK_CONFIG_CHANGED, [](int v) { Config().MaskConfigChange(v != 0); },
         [] { return static_cast<int>(Config().GetMaskConfig()); }},
        {"GIS", State::GIS_CONFIG_CHANGED, [](int v) { Config().SetGisConfig(v != 0); },
         [] { return static_cast<int>(Config().GetGisConfig()); }},
        {"GIS map", State::PMX_GIS_MAP_CONFIG_CHANGED, [](int v) { Config().SetPMXGisMapConfig(v != 0); },
         [] { return static_cast<int>(Config().GetPMXGisMapConfig()); }},
    };
    return settings;
}

TEST_F(ConfigManagerTest, EachSettingIsStoredAndAnnouncedOnlyWhenItChanges) {
    for (const StoredSetting& s : StoredSettings()) {
        SCOPED_TRACE(s.name);
        notices.Forget();
        s.set(0);
        EXPECT_TRUE(notices.Delivered().empty()) << "the start value again";
        s.set(1);
        s.set(1);
        EXPECT_EQ(s.get(), 1);
        EXPECT_EQ(notices.Delivered(), std::vector<State>{s.state});
        s.set(0);
        EXPECT_EQ(s.get(), 0);
        EXPECT_EQ(notices.Delivered(), (std::vector<State>{s.state, s.state}));
    }
}

TEST_F(ConfigManagerTest, TheDeviceAccessTypeIsAnnouncedOnEveryCall) {
    const auto type = static_cast<Inventory::DeviceAccessTypeConfig::DeviceAccessType>(2);
    Config().SetDeviceAcessType(type);
    Config().SetDeviceAcessType(type);
    EXPECT_EQ(Config().GetDeviceAcessType(), type);
    EXPECT_EQ(notices.Delivered(),
              (std::vector<State>{State::DEVICE_ACCESS_TYPE_CHANGED, State::DEVICE_ACCESS_TYPE_CHANGED}));
}

TEST_F(ConfigManagerTest, SecondaryAuthenticationIsStoredWithoutANotice) {
    Config().SetIsNeedSecondaryAuth(true);
    EXPECT_TRUE(Config().IsNeedSecondaryAuth());
    EXPECT_TRUE(notices.Delivered().empty());
}

TEST_F(ConfigManagerTest, NoCloudAccountLeavesThePointerEmpty) {
    auto account = std::make_shared<Keystone::CTovikAccount>();
    Config().GetTovikAccount(account);
    EXPECT_FALSE(account);
}

}  // namespace
}  // namespace ConfigDownloadsTest
