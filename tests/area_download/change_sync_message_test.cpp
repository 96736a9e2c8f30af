// The download manager's change synchronisation and the one area-update
// message that follows it, and the outcome each start of the manager
// reports; the server is a scripted transport.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "AreaTestSupport.h"
#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "support/BoundedRun.h"
#include "support/NoticeRecorder.h"
#include "support/StoreSetUp.h"

namespace AreaDownloadTest {
namespace {

using Inventory::CDownloadInventory;
using InventoryTest::FakeAnswer;
using Wren::Base::Error::ErrorCode;
using namespace std::chrono_literals;

FakeAnswer Changes(int version, const std::string& types) {
    return FakeAnswer::Ok(R"({"ServerResourceVersion":)" + std::to_string(version) + R"(,"ChangedTypes":")" + types +
                          R"("})");
}

class ChangeSyncMessageTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        CDownloadInventory::Instance().UninitManager();
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = InventoryTest::Part::kAreas | InventoryTest::Part::kSites | InventoryTest::Part::kRecordRegistry;
        setUp.runsDownloads = true;
        ASSERT_TRUE(SetUpStore(setUp));
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(
            &observer, InventoryTest::RegistrationText(comm_method::RESOURCE_WORKSTATION, "-1"));
    }

    // A change list naming the areas, which brings one new root, after an
    // earlier download.
    void ServeOneAreaChange() {
        CDownloadInventory::Instance().Get_Version()->SetCurrentClientVersion(4);
        fake->On(0, "GET", kChangesPath).Reply(Changes(5, "1010")).Reply(Changes(6, ""));
        fake->On(0, "GET", kAreasPath).Reply(FakeAnswer::Ok(PageData({AreaSpec{7}}, 1)));
    }

    // The area-update messages the work-station manager hands to the
    // plug-ins, as sent; `onMessage` runs after each, on the sender's thread.
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::CEventJournal<std::string> sent;
    std::function<void()> onMessage;
    InventoryTest::CRecordRecorder observer{[this](const InventoryTest::ResourceRecord& record) {
                                                if (record.other_change_info.find("AreaUpdateFinish") != std::string::npos) {
                                                    sent.Add(record.other_change_info);
                                                    if (onMessage) {
                                                        onMessage();
                                                    }
                                                }
                                            },
                                            InventoryTest::RecordOrder::kAsSent, "area-update message observer"};
};

TEST_F(ChangeSyncMessageTest, OneAreaUpdateMessageFollowsTheSynchronisation) {
    ServeOneAreaChange();
    ErrorCode error;
    ASSERT_TRUE(CDownloadInventory::Instance().StartSynResource(error)) << error.ToString();
    ASSERT_TRUE(Inventory::CAreaManager::Instance().FindAreaByID(7));

    const std::vector<std::string> messages = sent.Events();
    ASSERT_EQ(messages.size(), 1u) << "handed over before the call returns, once";
    Wirelink::CRapidJsonProto message;
    ASSERT_TRUE(message.parse(messages[0])) << messages[0];
    EXPECT_EQ(message.get_int("/AreaUpdateFinish/Sites[1]/ID", -1), 0);
    EXPECT_EQ(message.get_int("/AreaUpdateFinish/Sites[1]/Areas[1]/ID", -1), 7);
    EXPECT_EQ(message.get_string("/AreaUpdateFinish/Sites[1]/Areas[1]/AreaLink", "?"), "");
    EXPECT_EQ(message.get_string("/AreaUpdateFinish/SourceType", ""), "1010");

    // A synchronisation that plans no element type sends nothing.
    ASSERT_TRUE(CDownloadInventory::Instance().StartSynResource(error)) << error.ToString();
    EXPECT_EQ(sent.Events().size(), 1u);
}

// A plug-in told of the message may synchronise again (or download
// synchronously, which ends with a synchronisation) from its callback.
TEST_F(ChangeSyncMessageTest, AnObserverOfTheMessageMaySynchroniseFromItsCallback) {
    ServeOneAreaChange();
    std::atomic<int> nested{0};
    bool nestedResult = false;
    onMessage = [&] {
        if (nested++ == 0) {
            ErrorCode error;
            nestedResult = CDownloadInventory::Instance().StartSynResource(error);
        }
    };
    bool outerResult = false;
    InventoryTest::RunBounded("a synchronisation started by an observer of its message", [&] {
        ErrorCode error;
        outerResult = CDownloadInventory::Instance().StartSynResource(error);
    });
    EXPECT_TRUE(outerResult);
    EXPECT_EQ(nested.load(), 1);
    EXPECT_TRUE(nestedResult);
    EXPECT_EQ(CDownloadInventory::Instance().Get_Version()->GetCurrentClientVersion(), 6)
        << "the nested synchronisation ran";
    EXPECT_EQ(fake->RequestsTo(kChangesPath).size(), 2u);
}

// The manager's Run of one start, still in its remote-site phase when the
// next start comes, must not report the new start as done, nor its outcome
// as the new start's.
TEST_F(ChangeSyncMessageTest, ARemotePhaseOfASupersededStartDoesNotFinishTheNewStart) {
    CDownloadInventory& manager = CDownloadInventory::Instance();
    std::atomic<bool> hold{false};
    std::promise<void> reached;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The remote-site phase first lists the sites; that request is held
    // once the initial download has ended.
    fake->On(0, "GET", Inventory::CmsStationList::kSitesPath).ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        if (hold.exchange(false)) {
            reached.set_value();
            released.wait();
        }
        return FakeAnswer::Failure(3001);
    });

    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    hold = true;
    std::thread previous([&manager] { EXPECT_FALSE(manager.Run()); });
    ASSERT_EQ(reached.get_future().wait_for(10s), std::future_status::ready);

    manager.InitManager();  // the next start, while the previous one is in its remote-site phase
    release.set_value();
    previous.join();
    EXPECT_FALSE(manager.IsResourceInitDownloadSuccess());
    ErrorCode outcome;
    EXPECT_FALSE(manager.GetResourceInitDownloadOutcome(outcome));
    EXPECT_EQ(outcome.GetSubSystemErrorCode(), 2);
    EXPECT_EQ(outcome.GetMainError(), 20);
    EXPECT_EQ(outcome.GetSubError(), 2) << "not ended yet";

    // The new start ends with its own remote-site phase, on the manager's thread.
    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!manager.IsResourceInitDownloadSuccess() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(manager.IsResourceInitDownloadSuccess());
    ErrorCode initial;
    const bool initialSucceeded = manager.GetAsynInitDownloadResult(initial);
    EXPECT_EQ(manager.GetResourceInitDownloadOutcome(outcome), initialSucceeded);
    if (!initialSucceeded) {
        EXPECT_EQ(outcome.GetSubError(), initial.GetSubError());
    }
}

}  // namespace
}  // namespace AreaDownloadTest
