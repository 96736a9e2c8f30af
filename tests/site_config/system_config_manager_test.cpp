// The system configuration manager: settings stored on change, the notices
// that name them, and concurrent writers and readers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "WrenBase/MessageLoopForNotify.h"
#include "WrenBase/Task.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"

namespace SiteConfigTest {
namespace {

using Inventory::CPMXSystermConfigManager;
using Inventory::CPMXSystermConfigManagerObserver;
using State = Inventory::PMXSystermConfigManagerStates::State;

// Records each notice with the value the getter shows when it arrives.
struct SeenStruct {
    State state;
    int unit;
    bool mask;
};

class RecordingObserver : public InventoryTest::CNoticeRecorder<CPMXSystermConfigManagerObserver, SeenStruct> {
public:
    using Seen = SeenStruct;

    void UpdatePMXSystermConfigManagerState(const Param& param) override {
        CPMXSystermConfigManager& manager = CPMXSystermConfigManager::Instance();
        EXPECT_EQ(param->GetVal_error_code_().GetSubError(), 0);
        EXPECT_EQ(param->GetVal_id_workstation_(), 0u);
        Add({param->GetVal_enum_state_(), manager.GetTemperatureUnit(), manager.GetMaskConfig()});
    }

    std::vector<Seen> SeenSoFar() const { return Events(); }
};

class SystemConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        ASSERT_TRUE(Manager().AddObserver(&observer));
    }
    void TearDown() override {
        Manager().RemoveObserver(&observer);
        Reset();
    }
    // The settings back at their start values, with no notice left queued.
    static void Reset() {
        Manager().TemperatureUnitChange(0);
        Manager().MaskConfigChange(false);
        Manager().SetIsNeedSecondaryAuth(false);
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    }
    static CPMXSystermConfigManager& Manager() { return CPMXSystermConfigManager::Instance(); }

    std::vector<RecordingObserver::Seen> Delivered() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return observer.SeenSoFar();
    }

    RecordingObserver observer;
};

TEST_F(SystemConfigManagerTest, AChangeIsStoredAndNamedByItsNotice) {
    Manager().TemperatureUnitChange(2);
    Manager().MaskConfigChange(true);
    EXPECT_EQ(Manager().GetTemperatureUnit(), 2);
    EXPECT_TRUE(Manager().GetMaskConfig());
    const auto seen = Delivered();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].state, State::TEMPERATURE_UNIT_CHANGED);
    EXPECT_EQ(seen[1].state, State::MASK_CONFIG_CHANGED);
}

TEST_F(SystemConfigManagerTest, TheSameValueAgainQueuesNothing) {
    Manager().TemperatureUnitChange(0);
    Manager().MaskConfigChange(false);
    Manager().SetIsNeedSecondaryAuth(true);  // stored, never announced
    EXPECT_TRUE(Manager().IsNeedSecondaryAuth());
    Manager().SetIsNeedSecondaryAuth(false);
    EXPECT_FALSE(Manager().IsNeedSecondaryAuth());
    EXPECT_TRUE(Delivered().empty());
}

// Holds the notification loop until opened (or a bound has passed), so that
// changes made meanwhile are all stored before the first notice runs.
class LoopGate {
public:
    LoopGate() {
        std::shared_future<void> opened = m_open.get_future().share();
        Wren::Base::CMessageLoopForNotify::Instance().PostTask(
            Wren::Base::MakeTask([opened] { opened.wait_for(std::chrono::seconds(5)); }));
    }
    ~LoopGate() { Open(); }
    void Open() {
        if (!m_opened) {
            m_opened = true;
            m_open.set_value();
        }
    }

private:
    std::promise<void> m_open;
    bool m_opened = false;
};

TEST_F(SystemConfigManagerTest, ANoticeShowsTheLatestValueThroughTheGetter) {
    LoopGate gate;
    Manager().TemperatureUnitChange(1);
    Manager().TemperatureUnitChange(2);
    gate.Open();
    const auto seen = Delivered();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].unit, 2);
    EXPECT_EQ(seen[1].unit, 2);
}

TEST_F(SystemConfigManagerTest, UninitKeepsTheDownloadedSettings) {
    Manager().TemperatureUnitChange(3);
    Manager().MaskConfigChange(true);
    Manager().SetIsNeedSecondaryAuth(true);
    Manager().UninitManager();
    EXPECT_EQ(Manager().GetTemperatureUnit(), 3);
    EXPECT_TRUE(Manager().GetMaskConfig());
    EXPECT_TRUE(Manager().IsNeedSecondaryAuth());
}

TEST_F(SystemConfigManagerTest, ConcurrentWritersAndReadersThread) {
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            const int unit = Manager().GetTemperatureUnit();
            EXPECT_TRUE(unit == 0 || unit == 1) << unit;
            (void)Manager().GetMaskConfig();
            (void)Manager().IsNeedSecondaryAuth();
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back([w] {
            for (int i = 0; i < 200; ++i) {
                Manager().TemperatureUnitChange((i + w) % 2);
                Manager().MaskConfigChange(i % 2 == 0);
                Manager().SetIsNeedSecondaryAuth(i % 3 == 0);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    stop.store(true);
    reader.join();
    // Every notice names a real change: one per stored difference at most.
    for (const auto& seen : Delivered()) {
        EXPECT_TRUE(seen.state == State::TEMPERATURE_UNIT_CHANGED || seen.state == State::MASK_CONFIG_CHANGED);
    }
}

}  // namespace
}  // namespace SiteConfigTest
