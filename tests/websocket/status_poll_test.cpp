// The status poll: its request and answer parser, and when the resource
// status manager's ticks run it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Download/WebServiceComm/CmsResourceStatus.h"
#include "WebSocket/CenterCameraStatusTask.h"
#include "WebSocketFixture.h"
#include "support/FakeTransport.h"

namespace WebSocketTest {
namespace {

using Inventory::CmsResourceStatusVersion;
using Inventory::CResourceStatusManager;
using InventoryTest::FakeAnswer;

constexpr const char* kStatusPath = Inventory::details::kResourceStatusVersionPath;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

TEST(StatusRequestTest, SendsTheClientVersionOnlyWhenOneIsHeld) {
    struct Case {
        std::uint32_t version;
        const char* body;
    } cases[] = {{kNone, "{}"}, {0, R"({"StatusResourceVersionRequest":{"ClientVersion":0}})"},
                 {7, R"({"StatusResourceVersionRequest":{"ClientVersion":7}})"}};
    for (const Case& c : cases) {
        InventoryTest::ScopedFakeTransport fake;
        fake->On(0, "GET", kStatusPath).Reply(FakeAnswer::Ok(R"({"StatusResource":{"GlobalVersion":3}})"));
        CmsResourceStatusVersion result;
        EXPECT_TRUE(CmsResourceStatusVersion::GetCmsResourceStatusVersion(result, c.version));
        ASSERT_EQ(fake->Requests().size(), 1u);
        EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(fake->Requests()[0].body, c.body)) << fake->Requests()[0].body;
        EXPECT_EQ(fake->Requests()[0].site, 0u);
        EXPECT_EQ(static_cast<std::uint32_t>(result.client_version), c.version);
        EXPECT_EQ(result.global_version, 3);
    }
}

TEST(StatusRequestTest, ParsesListsAndRefusesFailures) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        bool ok;
        int global;
        std::map<int, std::string> online;
        std::map<int, std::string> offline;
    } cases[] = {
        {"no lists", FakeAnswer::Ok(R"({"StatusResource":{"GlobalVersion":9}})"), true, 9, {}, {}},
        {"present but empty texts read -1",
         FakeAnswer::Ok(R"({"StatusResource":{"GlobalVersion":9,"StatusInfo":[
             {"Type":1001,"OnlineIDs":"","OfflineIDs":null},{"Type":1002,"OnlineIDs":"4,5"}]}})"),
         true, 9, {{1001, "-1"}, {1002, "4,5"}}, {{1001, "-1"}, {1002, ""}}},
        {"the later entry of a type wins",
         FakeAnswer::Ok(R"({"StatusResource":{"StatusInfo":[{"Type":1001,"OnlineIDs":"1"},
             {"Type":1001,"OnlineIDs":"2","OfflineIDs":"3"}]}})"),
         true, -1, {{1001, "2"}}, {{1001, "3"}}},
        {"wrong types", FakeAnswer::Ok(R"({"StatusResource":{"GlobalVersion":"x","StatusInfo":{"Type":1}}})"), true,
         -1, {}, {}},
        {"server error", FakeAnswer::Envelope(20, 216, R"({"StatusResource":{"GlobalVersion":9}})"), false, 0, {}, {}},
        {"not JSON", FakeAnswer::Text("<html>"), false, 0, {}, {}},
        {"empty answer", FakeAnswer::Empty(), false, 0, {}, {}},
        {"failed exchange", FakeAnswer::Failure(3001), false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryTest::ScopedFakeTransport fake;
        fake->On(0, "GET", kStatusPath).Reply(c.answer);
        CmsResourceStatusVersion result;
        EXPECT_EQ(CmsResourceStatusVersion::GetCmsResourceStatusVersion(result, 4), c.ok);
        EXPECT_EQ(result.global_version, c.global);
        EXPECT_EQ(result.online_ids, c.online);
        EXPECT_EQ(result.offline_ids, c.offline);
        if (!c.ok && std::string(c.name) != "empty answer") {
            EXPECT_NE(result.error_code.GetSubError(), 0);
        }
    }
}

TEST(StatusRequestTest, CameraNetworkStatusSendsNothing) {
    InventoryTest::ScopedFakeTransport fake;
    Inventory::CmsCameraElementNetworkStatus result;
    result.camera_connected[3] = true;
    EXPECT_TRUE(Inventory::CmsCameraElementNetworkStatus::GetCmsCameraElementNetworkStatus(result));
    EXPECT_EQ(result.camera_connected.size(), 1u);
    EXPECT_TRUE(fake->Requests().empty());
}

class StatusPollTest : public CWebSocketTest {
protected:
    void SetUp() override {
        CWebSocketTest::SetUp();
        AddCamera(12, kAreaA);
        AddCamera(15, kAreaA, true);
    }

    // Answers every poll with the version (and the lists) given.
    void Answer(int globalVersion, const std::string& lists = "[]") {
        fake->Reset();
        fake->On(0, "GET", kStatusPath)
            .Reply(FakeAnswer::Ok(R"({"StatusResource":{"GlobalVersion":)" + std::to_string(globalVersion) +
                                  R"(,"StatusInfo":)" + lists + "}}"));
    }
    std::size_t Polls() const { return fake->RequestsTo(kStatusPath).size(); }
    // Ticks `n` times without the thread; returns how many polls they made.
    std::size_t Tick(int n) {
        const std::size_t before = Polls();
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(Manager().Run());
        }
        return Polls() - before;
    }
    static CResourceStatusManager& Manager() { return CResourceStatusManager::Instance(); }

    InventoryTest::ScopedFakeTransport fake;
};

TEST_F(StatusPollTest, TicksPollWhenTheVersionsSayAndOtherwiseEvery181st) {
    // While no poll succeeds, every tick polls.
    fake->On(0, "GET", kStatusPath).Reply(FakeAnswer::Failure(3001));
    Manager().SetCenterVersion(kNone);
    EXPECT_EQ(Tick(3), 3u);
    EXPECT_EQ(Manager().GetCenterVersion(), kNone);

    Answer(5);
    Manager().SetPMXStatusVersion(5);
    EXPECT_EQ(Tick(1), 1u);
    EXPECT_EQ(Manager().GetCenterVersion(), 5u);
    EXPECT_EQ(Tick(180), 0u) << "180 quiet ticks";
    EXPECT_EQ(Tick(1), 1u) << "then a poll";

    // A pushed version ahead polls on the next tick and restarts the count.
    Tick(17);
    Manager().SetPMXStatusVersion(6);
    Answer(6);
    EXPECT_EQ(Tick(1), 1u);
    EXPECT_EQ(Tick(180), 0u);
    EXPECT_EQ(Tick(1), 1u);

    // A pushed version behind changes nothing.
    Manager().SetPMXStatusVersion(2);
    EXPECT_EQ(Tick(180), 0u);

    // Answers behind the pushed version: a poll on every tick.
    Answer(4);
    Manager().SetPMXStatusVersion(9);
    EXPECT_EQ(Tick(3), 3u);
    EXPECT_EQ(Manager().GetCenterVersion(), 4u);

    // An answer without a version leaves none held, so the next tick polls.
    fake->Reset();
    fake->On(0, "GET", kStatusPath).Reply(FakeAnswer::Ok(R"({"StatusResource":{}})"));
    EXPECT_EQ(Tick(2), 2u);
    EXPECT_EQ(Manager().GetCenterVersion(), kNone);
}

TEST_F(StatusPollTest, OnlyAPollSentWithVersionZeroTakesItsListsAsComplete) {
    // No offline list: a present but empty one would, being complete too,
    // turn every camera it does not name online again.
    const std::string lists = R"([{"Type":1001,"OnlineIDs":"12"}])";
    Answer(8, lists);
    Manager().SetCenterVersion(kNone);
    EXPECT_EQ(Tick(1), 1u);
    EXPECT_TRUE(CameraOnline(12));
    EXPECT_TRUE(CameraOnline(15)) << "sent without a version: only the listed change";

    Store().FindCameraElementByID(12)->SetChannelConnectedStatus(false);
    Answer(8, lists);
    Manager().SetCenterVersion(0);
    Manager().SetPMXStatusVersion(1);  // ahead: the next tick polls
    EXPECT_EQ(Tick(1), 1u);
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(fake->Requests().back().body,
                                                       R"({"StatusResourceVersionRequest":{"ClientVersion":0}})"));
    EXPECT_TRUE(CameraOnline(12));
    EXPECT_FALSE(CameraOnline(15)) << "sent with version 0: the list is complete";
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(areaMessages->Texts().size(), 2u) << "each poll that changed a camera announced its area";
}

TEST_F(StatusPollTest, TheThreadPollsAtOnceAfterInitAndStopsAtUninit) {
    Answer(3);
    ASSERT_TRUE(Manager().InitManager());
    EXPECT_TRUE(Manager().IsThreadRunning());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Polls() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Polls(), 1u);
    ASSERT_TRUE(Manager().UninitManager());
    EXPECT_FALSE(Manager().IsThreadRunning());
    EXPECT_EQ(Manager().GetCenterVersion(), kNone);
    EXPECT_EQ(Manager().GetPMXStatusVersion(), 0u);
}

}  // namespace
}  // namespace WebSocketTest
