// The detection upload seen from the login loop: a result that arrives while
// an upload waits for the server is neither held up nor lost.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/FakeTransport.h"

namespace PhysicalDevicesTest {
namespace {

using Inventory::CDetectResult;
using Inventory::CDeviceNetworkDetectManager;
using InventoryTest::FakeAnswer;
using namespace std::chrono_literals;

// Holds one upload open inside a fake transport and checks what happens to a result that arrives
// meanwhile. The fake's first reply blocks on a future that the test controls, while a second
// thread hands in the next result. That call has to return before the reply is released, and its
// result has to go out in an upload of its own. The detection manager is a singleton, so the test
// empties it before and after.
constexpr const char* kUploadPath = "/OPCAL/Hornbeam/Platform/V0/DeviceNetwork";

std::shared_ptr<CDetectResult> Succeeded(Inventory::ID device) {
    auto result = std::make_shared<CDetectResult>();
    result->SetVal_device_id(device);
    result->SetVal_accsess_way(Inventory::DetectResultStates::ACCESS_LOGIN_SUCCEEDED);
    result->SetVal_ip("10.0.0." + std::to_string(device));
    return result;
}

std::vector<std::int64_t> DevicesOf(const InventoryTest::FakeRequestStruct& upload) {
    Wirelink::CRapidJsonProto body;
    body.parse(upload.body);
    std::vector<std::int64_t> ids;
    // Positions count from 1, and the first missing one gives -1 and ends the list.
    for (int i = 1;; ++i) {
        const int id = body.get_int("/DeviceNetworkList/DeviceNetwork[" + std::to_string(i) + "]/DeviceID", -1);
        if (id < 0) {
            return ids;
        }
        ids.push_back(id);
    }
}

TEST(NetworkDetectUploadTest, AResultArrivingDuringAnUploadWaitsNeitherForTheServerNorForTheNextBatch) {
    InventoryTest::ScopedFakeTransport fake;
    CDeviceNetworkDetectManager& detection = CDeviceNetworkDetectManager::Instance();
    // Clears what earlier tests may have left, since a leftover device in the list would hold back
    // the first upload.
    detection.UninitManager();
    detection.SetDetectState(CDeviceNetworkDetectManager::kDetecting);
    std::atomic<int> uploads{0};
    std::promise<void> reached;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    fake->On(0, "POST", kUploadPath).ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        // The old value of the counter picks out the first upload. Later ones must skip this
        // branch, because a promise set a second time throws.
        if (uploads++ == 0) {
            reached.set_value();
            released.wait();  // the first upload waits for the server
        }
        return FakeAnswer::Ok();
    });

    detection.AddNeedDetectDevice({1});
    detection.SetNetworkDetectResult(Succeeded(1), true);  // nothing else waits: it goes out
    // From here on the first upload is known to be inside the transport, so the second result
    // really arrives during it.
    ASSERT_EQ(reached.get_future().wait_for(10s), std::future_status::ready);

    detection.AddNeedDetectDevice({2});
    // The call runs on its own thread so that the test can time it. With launch::async it starts
    // at once; a deferred call would not run until it was waited for.
    auto second = std::async(std::launch::async, [&detection] { detection.SetNetworkDetectResult(Succeeded(2), true); });
    const bool returnedDuringTheUpload = second.wait_for(10s) == std::future_status::ready;
    // The reply is released before the outcome is checked, so that a call held up by the upload
    // can still finish and the waits below can return.
    release.set_value();
    second.wait();
    // The second upload has to be finished before the recorded requests are read.
    detection.WaitForUpload();
    EXPECT_TRUE(returnedDuringTheUpload) << "the login loop waited for the upload under way";

    const auto sent = fake->RequestsTo(kUploadPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(DevicesOf(sent[0]), std::vector<std::int64_t>{1});
    EXPECT_EQ(DevicesOf(sent[1]), std::vector<std::int64_t>{2}) << "sent by the upload under way, after its first";
    detection.UninitManager();
    detection.SetDetectState(CDeviceNetworkDetectManager::kIdle);
}

}  // namespace
}  // namespace PhysicalDevicesTest
