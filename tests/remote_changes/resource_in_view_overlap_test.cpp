// Two takers of the changed-views report at once: one waiting for the
// server must not hold up the other (no lock is held across the requests).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "Download/WebServiceComm/CmsResourceInViewList.h"
#include "Wirelink/RapidJsonProto.h"
#include "Resource/ViewGroupManager.h"
#include "support/FakeTransport.h"

namespace RemoteChangesTest {
namespace {

using Inventory::CmsResourceInViewList;
using InventoryTest::FakeAnswer;
using namespace std::chrono_literals;

constexpr const char* kElements = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";

std::string AskedIds(const InventoryTest::FakeRequestStruct& request) {
    Wirelink::CRapidJsonProto body;
    body.parse(request.body);
    return body.get_string("/ElementsRequest/ExtraRequest/ExtraRequestID", "?");
}

TEST(ResourceInViewOverlapTest, ACallerWaitingForTheServerDoesNotHoldUpTheNext) {
    InventoryTest::ScopedFakeTransport fake;
    std::atomic<int> answered{0};
    std::promise<void> reached;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    fake->On(0, "POST", kElements).ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        // The counter hands 0 to one request alone, so the first caller's answer blocks here while
        // the second request sees 1 and is answered at once. It also keeps set_value to a single
        // call; a second call would throw.
        if (answered++ == 0) {
            reached.set_value();
            released.wait();  // the first caller's request waits for the server
        }
        return FakeAnswer::Ok(R"({"ElementList":{"TotalNum":0,"Element":[]}})");
    });
    auto& views = Inventory::CViewGroupManager::Instance();
    views.SetResourceChangedViews({{comm_method::RESOURCE_CAMERA, {5}}});

    // A plain bool is enough: it is read after join, which orders the thread's write before the
    // read.
    bool firstResult = false;
    std::thread first([&] {
        CmsResourceInViewList list;
        firstResult = CmsResourceInViewList::GetCmsResourceInViewList(list);
    });
    // Once its request has arrived, the first caller has read report 5, so setting report 6 below
    // cannot replace it unread.
    ASSERT_EQ(reached.get_future().wait_for(10s), std::future_status::ready);

    views.SetResourceChangedViews({{comm_method::RESOURCE_CAMERA, {6}}});
    // Forces a thread of its own; a deferred task would never count as ready in the wait below.
    auto second = std::async(std::launch::async, [] {
        CmsResourceInViewList list;
        return CmsResourceInViewList::GetCmsResourceInViewList(list);
    });
    // Kept in a variable instead of asserted: the release and the join must follow whatever the
    // outcome, or the first thread would stay blocked in the handler.
    const bool secondEndedFirst = second.wait_for(10s) == std::future_status::ready;
    release.set_value();
    first.join();
    EXPECT_TRUE(secondEndedFirst) << "the second caller waited for the first caller's server";
    EXPECT_TRUE(second.get());
    EXPECT_TRUE(firstResult);

    const auto requests = fake->RequestsTo(kElements);
    ASSERT_EQ(requests.size(), 2u);
    // The order is fixed, because the second caller starts only after the first request has
    // arrived.
    EXPECT_EQ(AskedIds(requests[0]), "5");
    EXPECT_EQ(AskedIds(requests[1]), "6") << "each caller fetches the report it took";
    Inventory::ChangedViewsMap left;
    views.GetResourceChangedViews(left);
    EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace RemoteChangesTest
