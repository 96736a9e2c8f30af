// The asynchronous incremental downloads end to end: the simulated server
// over real HTTP, the incremental thread, the element and device objects,
// the notices to the download observers and to the area asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "IncrementalFixture.h"
#include "central_sim/Faults.h"
#include "support/LogCapture.h"

namespace IncrementalTest {
namespace {

using AreaStates = Inventory::AreaObserverStates;
using Keystone::CDownloadManagerObserverParam;

class IncrementalAsyncTest : public IncrementalFixture {};

TEST_F(IncrementalAsyncTest, DownloadsTheAreasDoorsThenTellsObserversAndTheArea) {
    auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaA);
    bool nothingToDo = true;
    ASSERT_TRUE(manager().StartIncrementalDownloadLogicalResource(request, nothingToDo));
    EXPECT_FALSE(nothingToDo);

    ASSERT_TRUE(notices.WaitFor(1));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    const auto told = notices.Notices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].state, CDownloadManagerObserverParam::kStateFinished);
    EXPECT_TRUE(told[0].error.IsSuccess());
    EXPECT_FALSE(told[0].is_update);
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{601, 602}));
    EXPECT_EQ(ElementRequestAreas(CentralSim::ResourceTypes::kDoor), (std::vector<std::int64_t>{kAreaA}));

    const auto areaTold = areaNotices.Notices();
    ASSERT_EQ(areaTold.size(), 1u);
    EXPECT_EQ(areaTold[0].area, kAreaA);
    EXPECT_EQ(areaTold[0].state, AreaStates::RESOURCE_DOWNLOAD_FINISH);
    EXPECT_FALSE(areaTold[0].deep);

    // Held now: nothing to fetch, no thread, no request.
    ASSERT_TRUE(manager().StartIncrementalDownloadLogicalResource(request, nothingToDo));
    EXPECT_TRUE(nothingToDo);
    EXPECT_FALSE(manager().IsDownloading());
    EXPECT_EQ(ElementRequestAreas(CentralSim::ResourceTypes::kDoor).size(), 1u);
}

TEST_F(IncrementalAsyncTest, AFailedDownloadIsReportedToObserversAndTheAreaAndHoldsNothing) {
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = kElementsPath;
    fault.errorCode = 55;
    server->Faults().Add(fault);

    auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaA);
    bool nothingToDo = true;
    ASSERT_TRUE(manager().StartIncrementalDownloadLogicalResource(request, nothingToDo));
    ASSERT_TRUE(notices.WaitFor(1));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());

    const auto told = notices.Notices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].state, CDownloadManagerObserverParam::kStateFailed);
    EXPECT_EQ(told[0].error.GetSubError(), 55);
    const auto areaTold = areaNotices.Notices();
    ASSERT_EQ(areaTold.size(), 1u);
    EXPECT_EQ(areaTold[0].state, AreaStates::RESOURCE_DOWNLOAD_FAIL);
    EXPECT_EQ(areaTold[0].sub_error, 55);
    EXPECT_TRUE(DoorsHeld().empty());
    EXPECT_FALSE(manager().CheckAlreadyDownload(request)) << "a failure marks nothing downloaded";
}

TEST_F(IncrementalAsyncTest, AStartWhileADownloadRunsIsRefused) {
    CRequestGate gate;
    GateElements(gate);
    gate.Close();
    auto first = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaA);
    bool nothingToDo = true;
    ASSERT_TRUE(manager().StartIncrementalDownloadLogicalResource(first, nothingToDo));
    ASSERT_TRUE(gate.WaitForArrivals(1));
    EXPECT_TRUE(manager().IsDownloading());

    {
        InventoryTest::LogCapture log;
        auto second = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaB);
        nothingToDo = true;
        Wren::Base::Error::ClearLastError();
        EXPECT_FALSE(manager().StartIncrementalDownloadLogicalResource(second, nothingToDo));
        EXPECT_FALSE(nothingToDo);
        EXPECT_TRUE(IsRefusal(Wren::Base::Error::GetLastError()));
        EXPECT_TRUE(log.Contains("ClientInventoryError", "Start Download, failed. error code:2"));

        auto devices = PhysicalRequest({comm_method::RESOURCE_ENCODE_DEVICE});
        nothingToDo = true;
        Wren::Base::Error::ClearLastError();
        EXPECT_FALSE(manager().StartIncrementalDownloadPhysicalResource(devices, nothingToDo));
        EXPECT_FALSE(nothingToDo);
        EXPECT_TRUE(IsRefusal(Wren::Base::Error::GetLastError()));
    }

    gate.Open();
    ASSERT_TRUE(notices.WaitFor(1));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{601, 602}));

    // Once it has ended the next start runs.
    auto later = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaB);
    ASSERT_TRUE(manager().StartIncrementalDownloadLogicalResource(later, nothingToDo));
    EXPECT_FALSE(nothingToDo);
    ASSERT_TRUE(notices.WaitFor(2));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{601, 602, 603}));
    EXPECT_EQ(gate.MostInFlight(), 1);
}

TEST_F(IncrementalAsyncTest, NoAreaNamedFetchesTheWholeSiteAndTellsNoArea) {
    auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, -1);
    request->SetVal_is_depth_traversal(false);
    bool nothingToDo = true;
    ASSERT_TRUE(manager().StartIncrementalDownloadLogicalResource(request, nothingToDo));
    EXPECT_TRUE(request->GetVal_is_depth_traversal());
    ASSERT_TRUE(notices.WaitFor(1));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{601, 602, 603}));
    EXPECT_TRUE(areaNotices.Notices().empty());
}

// A synchronous download beside an asynchronous one keeps to itself: the
// asynchronous download announces its own area, the synchronous one none.
TEST_F(IncrementalAsyncTest, ASynchronousDownloadBesideAnAsynchronousOneLeavesItsAreaAloneThread) {
    CRequestGate gate;
    GateElements(gate);
    gate.Close();
    auto async = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaA);
    bool nothingToDo = true;
    ASSERT_TRUE(manager().StartIncrementalDownloadLogicalResource(async, nothingToDo));
    ASSERT_TRUE(gate.WaitForArrivals(1));

    bool synResult = false;
    ErrorCode synError;
    std::thread syn([&] {
        auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaB);
        synResult = manager().SynIncrementalDownloadLogicalResource(synError, request);
    });
    ASSERT_TRUE(gate.WaitForArrivals(2));  // both planned, both at the server
    gate.Open();
    syn.join();
    EXPECT_TRUE(synResult) << synError.ToString();
    ASSERT_TRUE(notices.WaitFor(1));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());

    EXPECT_EQ(notices.Notices().size(), 1u) << "the synchronous download tells no observer";
    const auto areaTold = areaNotices.Notices();
    ASSERT_EQ(areaTold.size(), 1u);
    EXPECT_EQ(areaTold[0].area, kAreaA);
    EXPECT_EQ(areaTold[0].state, AreaStates::RESOURCE_DOWNLOAD_FINISH);
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{601, 602, 603}));
}

TEST_F(IncrementalAsyncTest, PhysicalDownloadFetchesTheDevicesOnce) {
    AddDevice(801);
    AddDevice(802);
    auto request = PhysicalRequest({comm_method::RESOURCE_ENCODE_DEVICE});
    bool nothingToDo = true;
    ASSERT_TRUE(manager().StartIncrementalDownloadPhysicalResource(request, nothingToDo));
    EXPECT_FALSE(nothingToDo);
    ASSERT_TRUE(notices.WaitFor(1));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(notices.Notices()[0].state, CDownloadManagerObserverParam::kStateFinished);
    EXPECT_TRUE(Inventory::CDeviceManager::Instance().FindDeviceByID(801));
    EXPECT_TRUE(Inventory::CDeviceManager::Instance().FindDeviceByID(802));
    EXPECT_TRUE(Inventory::CDeviceManager::Instance().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));

    const std::size_t requests = server->Journal().ForPath(kDevicesPath).size();
    ASSERT_TRUE(manager().StartIncrementalDownloadPhysicalResource(request, nothingToDo));
    EXPECT_TRUE(nothingToDo);
    EXPECT_EQ(server->Journal().ForPath(kDevicesPath).size(), requests);
}

}  // namespace
}  // namespace IncrementalTest
