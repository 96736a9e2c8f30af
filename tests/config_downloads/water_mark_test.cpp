// The water mark: its download object applies on the framework's work
// thread, the manager shares the record it stores, and readers and writers
// on several threads at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ConfigDownloadsFixture.h"
#include "Download/DownloadConfigObjects.h"
#include "Keystone/DownloadWorkThread.h"
#include "support/LogCapture.h"

namespace ConfigDownloadsTest {
namespace {

using Inventory::CWaterMark;
using Inventory::WaterMark;
namespace Settings = CentralSim::ConfigRecords;

// An upper limit and not a delay: the waits that use it return as soon as their condition holds,
// so it is used up only when something hangs.
constexpr auto kWait = std::chrono::seconds(10);

// The values differ from those of a reset water mark, which is disabled with font size 0, so an
// applied answer can be told from one that was not applied.
const char* const kMarkAnswer =
    R"({"WaterMark":{"Enable":1,"CustomContent":"north gate","Size":24,"Color":{"Red":1,"Green":2,"Blue":3}}})";

// Keeps the framework's work thread busy until Release, so that what is
// handed to it waits.
class CWorkThreadBlocker {
public:
    // Posts a task that reports its start and then waits for the release. The constructor returns
    // once the task is running, so work posted afterwards queues up behind it.
    CWorkThreadBlocker() {
        std::shared_future<void> release = m_release.get_future().share();
        // The task holds its own copy of the shared future, so its wait does not go through the
        // promise member. It does use this object to report its start, which is why the
        // constructor waits for that.
        EXPECT_TRUE(Keystone::CDownloadWorkThread::Instance().Post([this, release] {
            m_started.set_value();
            release.wait();
        }));
        EXPECT_EQ(m_started.get_future().wait_for(kWait), std::future_status::ready);
    }
    // Also covers a test that leaves early on a failed assertion: the work thread would otherwise
    // stay blocked for the tests that follow.
    ~CWorkThreadBlocker() { Release(); }

    void Release() {
        // A second set_value on a promise throws, and a test that calls Release still runs the
        // destructor's call afterwards. The exchange lets just the first caller through.
        if (!m_released.exchange(true)) {
            m_release.set_value();
        }
    }

private:
    std::promise<void> m_started;
    std::promise<void> m_release;
    std::atomic<bool> m_released{false};
};

using WaterMarkDownloadTest = CentralServerTest;

// With the work thread held, the time between reporting and applying can be looked at without
// racing: first the reported result with nothing applied, then, after the release, the callback
// and the stored mark.
TEST_F(WaterMarkDownloadTest, TheWaterMarkIsReportedAtOnceAndAppliedOnTheWorkThread) {
    SetSetting(Settings::kWaterMark, kMarkAnswer);
    Inventory::CDownloadWaterMarkResource object(nullptr);
    CWorkThreadBlocker blocker;

    object.DownloadEIT();
    // Reported before the work thread has applied anything.
    ASSERT_TRUE(object.GetReportedResult().has_value());
    EXPECT_EQ(Numbers(*object.GetReportedResult()), std::make_tuple(1, 0, 0));
    EXPECT_EQ(object.GetReportedResult()->GetDetail("description"), "Watermark config");
    // No callback yet and the mark still disabled: the success reported above speaks of the
    // request, not of the stored mark.
    EXPECT_EQ(object.GetSynchResultCount(), 0);
    EXPECT_FALSE(Config().GetWaterMarkConfig().GetVal_b_enable());

    blocker.Release();
    // Applying happens on another thread, so the checks below must wait until its queue is empty.
    ASSERT_TRUE(Keystone::CDownloadWorkThread::Instance().WaitUntilIdle(kWait));
    EXPECT_EQ(object.GetSynchResultCount(), 1);
    const WaterMark mark = Config().GetWaterMarkConfig().Snapshot();
    EXPECT_TRUE(mark.b_enable);
    EXPECT_EQ(mark.custom_content, "north gate");
    EXPECT_EQ(mark.font_size, 24);
    EXPECT_EQ(mark.color.blue, 3);
}

// The run goes to a second thread because RunDownload is expected to block until the mark is
// applied, while this thread keeps the work thread held.
TEST_F(WaterMarkDownloadTest, ADownloadRunEndsOnlyOnceTheWorkThreadHasAppliedTheWaterMark) {
    SetSetting(Settings::kWaterMark, kMarkAnswer);
    auto object = std::make_shared<Inventory::CDownloadWaterMarkResource>(nullptr);
    std::future<RunOutcome> run;
    {
        // The inner scope ends the blocker, and with it the hold on the work thread. The future is
        // declared outside so that it can still be waited for afterwards.
        CWorkThreadBlocker blocker;
        // The explicit launch policy matters: a deferred call would make wait_for return deferred
        // instead of timeout and would not start until get().
        run = std::async(std::launch::async, [object] { return RunDownload(object); });
        // A run that ended too early shows up within these 50 ms. A slow machine cannot make this
        // check fail, since a late run still gives a timeout.
        EXPECT_EQ(run.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
            << "the run ended before its water mark was applied";
    }
    ASSERT_EQ(run.wait_for(kWait), std::future_status::ready);
    const RunOutcome outcome = run.get();
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.synchCallbacks, 1);
    EXPECT_TRUE(Config().GetWaterMarkConfig().GetVal_b_enable());
}

TEST_F(WaterMarkDownloadTest, AFailedWaterMarkDownloadIsLoggedAndTheWorkThreadAppliesNothing) {
    // A mark is stored first, so that "applies nothing" can be seen: a failed download must leave
    // "held" and not a default mark.
    WaterMark held;
    held.b_enable = true;
    held.custom_content = "held";
    Config().SetWaterMarkConfig(CWaterMark(held));
    FailNext(Settings::Paths::kWaterMark, CentralSim::FaultKind::kErrorEnvelope, 31);
    InventoryTest::LogCapture capture;
    Inventory::CDownloadWaterMarkResource object(nullptr);
    object.DownloadEIT();
    ASSERT_TRUE(Keystone::CDownloadWorkThread::Instance().WaitUntilIdle(kWait));
    // A success gives (1, 0, 0); here the last number is the 31 handed to FailNext, so the
    // server's error comes through unchanged.
    EXPECT_EQ(Numbers(*object.GetReportedResult()), std::make_tuple(1, 20, 31));
    // The callback is counted for a failed download too, so whoever waits for it is not left
    // waiting.
    EXPECT_EQ(object.GetSynchResultCount(), 1);
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "Download water mark config failed."));
    EXPECT_EQ(Config().GetWaterMarkConfig().GetVal_custom_content(), "held");
}

// ---- The manager's water mark ---------------------------------------------

class WaterMarkManagerTest : public ::testing::Test {
protected:
    // The manager is one shared object, so it is reset on both sides: before, against what earlier
    // tests left, and after, for those that follow.
    void SetUp() override { ResetModel(); }
    void TearDown() override { ResetModel(); }
};

// CWaterMark acts as a handle on a shared record. The text is changed through the setter's handle
// after storing and the color through a reader's handle, and both changes must be visible to the
// next reader.
TEST_F(WaterMarkManagerTest, TheStoredWaterMarkIsSharedWithWhoSetItAndWhoReadsIt) {
    CWaterMark given;
    Config().SetWaterMarkConfig(given);
    given.SetVal_custom_content("from the setter");
    CWaterMark read = Config().GetWaterMarkConfig();
    EXPECT_EQ(read.GetVal_custom_content(), "from the setter");
    read.SetVal_color(7, 8, 9);
    int red = 0;
    int green = 0;
    int blue = 0;
    Config().GetWaterMarkConfig().GetVal_color(red, green, blue);
    EXPECT_EQ(std::make_tuple(red, green, blue), std::make_tuple(7, 8, 9));

    // A copy of the record is not shared.
    CWaterMark copy(*read.GetDataPtr());
    // This handle was built from the record's value and so has a record of its own: 77 stays with
    // it and the stored font size remains 0.
    copy.SetVal_font_size(77);
    EXPECT_EQ(Config().GetWaterMarkConfig().GetVal_font_size(), 0);
}

// The temperature unit and the GIS setting sit in the same manager as the mark. Both are set
// beforehand to show that UninitManager clears the mark and leaves them as they were.
TEST_F(WaterMarkManagerTest, UninitResetsOnlyTheWaterMark) {
    WaterMark mark;
    mark.b_enable = true;
    mark.rotation_angle = 30;
    Config().SetWaterMarkConfig(CWaterMark(mark));
    Config().TemperatureUnitChange(2);
    Config().SetGisConfig(true);

    Config().UninitManager();
    const WaterMark after = Config().GetWaterMarkConfig().Snapshot();
    EXPECT_FALSE(after.b_enable);
    EXPECT_EQ(after.rotation_angle, 0);
    EXPECT_EQ(Config().GetTemperatureUnit(), 2);
    EXPECT_TRUE(Config().GetGisConfig());
}

// One writer against three readers of 2000 rounds each. The readers set the length of the test;
// the writer goes on until they are done, so that reads overlap with writes.
TEST_F(WaterMarkManagerTest, ConcurrentWaterMarkWritersAndReadersThread) {
    std::atomic<bool> stop{false};
    std::thread writer([&stop] {
        for (int i = 0; !stop.load(); ++i) {
            WaterMark mark;
            mark.custom_content = "text " + std::to_string(i);
            mark.font_size = i;
            Config().SetWaterMarkConfig(CWaterMark(mark));
            // The second kind of write: the line above replaces the stored mark, this one edits
            // the stored record in place while readers may hold it.
            Config().GetWaterMarkConfig().SetVal_custom_content("edited " + std::to_string(i));
        }
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                // The handle is kept for the whole round, so the mark may be replaced or edited
                // between taking it and reading it.
                const CWaterMark mark = Config().GetWaterMarkConfig();
                const std::string text = mark.GetVal_custom_content();
                // These are the texts a reader may meet: empty before the first write, otherwise
                // one of the writer's two forms. A half-written string would match none of them.
                EXPECT_TRUE(text.empty() || text.rfind("text ", 0) == 0 || text.rfind("edited ", 0) == 0) << text;
                (void)mark.Snapshot();
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    // The flag is set after the readers are joined and before the writer is; joining the writer
    // first would wait forever.
    stop = true;
    writer.join();
}

// ---- Other client types ---------------------------------------------------

class LiveWaterMarkTest : public CentralServerTest {
protected:
    // The base class prepares the server and the model first, then a mark is stored, and the
    // client type is changed last. The stored text differs from the server's, so a test can see
    // which of the two it was given.
    void SetUp() override {
        CentralServerTest::SetUp();
        WaterMark stored;
        stored.b_enable = true;
        stored.custom_content = "stored";
        Config().SetWaterMarkConfig(CWaterMark(stored));
        Keystone::CUserCommonManager::Instance().SetClientType(1);
    }
};

TEST_F(LiveWaterMarkTest, AnotherClientTypeAsksTheServerEachTime) {
    SetSetting(Settings::kWaterMark, kMarkAnswer);
    // With client type 1 the getter returns the server's mark although another one is stored.
    EXPECT_EQ(Config().GetWaterMarkConfig().GetVal_custom_content(), "north gate");
    EXPECT_EQ(Asked(Settings::Paths::kWaterMark).size(), 1u);
    // Back to type 0, the getter reads the stored mark again, which shows whether the live answer
    // was written over it.
    Keystone::CUserCommonManager::Instance().SetClientType(0);
    EXPECT_EQ(Config().GetWaterMarkConfig().GetVal_custom_content(), "stored") << "the stored one is not replaced";
}

TEST_F(LiveWaterMarkTest, AnUnreachableServerGivesTheDefaultWaterMarkAndALogLine) {
    // With the server gone the getter falls back to a default mark. The stored one is enabled and
    // reads "stored", so the checks below would notice if it were returned instead.
    session.Stop();
    InventoryTest::LogCapture capture;
    const WaterMark mark = Config().GetWaterMarkConfig().Snapshot();
    EXPECT_FALSE(mark.b_enable);
    EXPECT_EQ(mark.custom_content, "");
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "[GetWaterMarkConfig]Download water mark config failed."));
}

}  // namespace
}  // namespace ConfigDownloadsTest
