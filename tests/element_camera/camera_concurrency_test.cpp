// Readers on other threads while the camera is changed: the records are held
// copy-on-write, so reads never race with the setters (run under TSan).

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ElementCameraFixture.h"
#include "WrenBase/MessageLoopForNotify.h"
#include "WrenBase/Task.h"

namespace ElementCameraTest {
namespace {

TEST_F(CElementCameraTest, ConcurrentSettersAndGettersThreadSafe) {
    auto camera = Watched(CameraRecord(5, "start"));
    auto filter = std::make_shared<Inventory::CFilterElementParam>();
    filter->SetVal_vc_ability({1});
    filter->SetVal_online_element(Inventory::FILTER_ONLINE_ONLINE_ONLY);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};

    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done.load()) {
                Inventory::ElementAttributeStruct copy;
                camera->GetElementAttributeStruct(copy);
                const std::string name = camera->GetName();
                EXPECT_FALSE(name.empty());
                camera->IsOnline();
                camera->CheckMeetFilter(filter);
                camera->GetDeviceID();
                camera->GetFECPlaceType();
                camera->GetPlaybackLimitTime();
                std::vector<unsigned int> abilities;
                camera->GetAbility(abilities);
                reads.fetch_add(1);
            }
        });
    }

    Inventory::CameraStruct record = CameraRecord(5, "start");
    for (int round = 0; round < 200; ++round) {
        camera->SetNickName("name " + std::to_string(round));
        camera->SetChannelConnectedStatus(round % 2 == 0);
        camera->SetPlaybackLimitTime(round);
        record.element_attribute.name = "record " + std::to_string(round);
        record.element_attribute.ability = {static_cast<unsigned int>(round % 3)};
        record.device_attribute.device_id = static_cast<ID>(1000 + round % 2);
        camera->SetBasicInfor(record);
    }
    while (reads.load() < 30) {
        std::this_thread::yield();
    }
    done.store(true);
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(camera->GetName(), "record 199");
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
}

class CDeliveryCounter : public Inventory::CCameraObserver {
public:
    explicit CDeliveryCounter(std::atomic<int>& count) : m_count(count) {}
    void UpdateCameraState(const Param&) override { m_count.fetch_add(1); }

private:
    std::atomic<int>& m_count;
};

// Cameras released while the notification loop delivers their notices: a
// delivery in progress finishes before any part of its camera goes (run under
// TSan and ASan; how many notices are delivered first depends on timing).
TEST_F(CElementCameraTest, ACameraReleasedDuringDeliveryThreadSafe) {
    std::atomic<int> delivered{0};
    CDeliveryCounter counter(delivered);

    for (int round = 0; round < 1000; ++round) {
        CCameraElement::Ref camera(new CCameraElement(CameraRecord(static_cast<ID>(round))));
        camera->AddObserver(&counter);
        for (int change = 0; change < 5; ++change) {
            camera->SetChannelConnectedStatus(change % 2 == 0);
        }
    }  // each camera goes with notices still queued or in delivery
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
}

// The notices still queued when their camera goes reach nothing, while a
// camera that stays gets its own: the loop is held busy until every released
// camera is gone.
TEST_F(CElementCameraTest, NoticesQueuedWhenTheCameraGoesAreNotDelivered) {
    std::atomic<int> releasedDelivered{0};
    std::atomic<int> keptDelivered{0};
    CDeliveryCounter releasedCounter(releasedDelivered);
    CDeliveryCounter keptCounter(keptDelivered);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> holding;
    ASSERT_TRUE(Wren::Base::CMessageLoopForNotify::Instance().PostTask(Wren::Base::MakeTask([released, &holding] {
        holding.set_value();
        released.wait();
    })));
    holding.get_future().wait();

    const auto changed = [](const CCameraElement::Ref& camera) {
        camera->SetChannelConnectedStatus(false);
        camera->SetChannelConnectedStatus(true);
    };
    CCameraElement::Ref kept(new CCameraElement(CameraRecord(1000)));
    kept->AddObserver(&keptCounter);
    changed(kept);
    for (int round = 0; round < 100; ++round) {
        CCameraElement::Ref camera(new CCameraElement(CameraRecord(static_cast<ID>(round))));
        camera->AddObserver(&releasedCounter);
        changed(camera);
    }
    release.set_value();
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_GT(keptDelivered.load(), 0);
    EXPECT_EQ(releasedDelivered.load(), 0);
    kept->RemoveObserver(&keptCounter);
}

}  // namespace
}  // namespace ElementCameraTest
