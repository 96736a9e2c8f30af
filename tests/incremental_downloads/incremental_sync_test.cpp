// The synchronous incremental downloads on the caller's thread, and the
// refusals of every on-demand start.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IncrementalFixture.h"
#include "Keystone/StandInPaths.h"
#include "central_sim/Faults.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"

namespace IncrementalTest {
namespace {

class IncrementalSyncTest : public IncrementalFixture {
protected:
    // The paths of the requests since the journal was cleared, in order.
    std::vector<std::string> RequestPaths() const {
        std::vector<std::string> paths;
        for (const auto& entry : server->Journal().Snapshot()) {
            paths.push_back(entry.path);
        }
        return paths;
    }
};

TEST_F(IncrementalSyncTest, DownloadsOnTheCallersThreadThenSynchronisesTheChanges) {
    InventoryTest::LogCapture log;
    auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaB);
    ErrorCode error;
    ASSERT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, request)) << error.ToString();
    EXPECT_TRUE(error.IsSuccess());
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{603}));
    EXPECT_FALSE(manager().IsDownloading());

    const std::vector<std::string> paths = RequestPaths();
    const auto elements = std::find(paths.begin(), paths.end(), kElementsPath);
    ASSERT_NE(elements, paths.end());
    EXPECT_NE(std::find(elements, paths.end(), Keystone::StandInPaths::kResourceChanges), paths.end())
        << "a change synchronisation follows the download";
    EXPECT_TRUE(log.Contains("ClientInventoryInfo", "Start Download."));
    EXPECT_TRUE(log.Contains("ClientInventoryInfo", "End Download."));

    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(notices.Notices().empty());
    EXPECT_TRUE(areaNotices.Notices().empty());
}

TEST_F(IncrementalSyncTest, EverythingHeldSendsNothing) {
    auto request = LogicalRequest({comm_method::RESOURCE_AREA}, -1);  // the tree came with the initial download
    InventoryTest::LogCapture log;
    ErrorCode error;
    EXPECT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, request));
    EXPECT_TRUE(RequestPaths().empty());
    EXPECT_TRUE(log.Contains("ClientInventoryInfo", "End Download."));
}

TEST_F(IncrementalSyncTest, ElementsAskedForByIdAreFetchedOnlyWhileMissing) {
    auto doorsOfA = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaA);
    ErrorCode error;
    ASSERT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, doorsOfA)) << error.ToString();
    ASSERT_EQ(DoorsHeld(), (std::vector<ID>{601, 602}));
    server->Journal().Clear();

    const auto byIds = [](std::set<ID> ids) {
        auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, -1);
        request->SetVal_extra_request_type(Inventory::EXTRA_REQUEST_ELEMENT_IDS);
        request->SetVal_extra_ids(std::move(ids));
        return request;
    };
    auto held = byIds({601, 602});
    EXPECT_TRUE(manager().CheckAlreadyDownload(held));
    ASSERT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, held)) << error.ToString();
    EXPECT_TRUE(RequestPaths().empty()) << "both doors are held";

    auto oneMissing = byIds({601, 603});
    EXPECT_FALSE(manager().CheckAlreadyDownload(oneMissing));
    auto fetched = byIds({601, 603});
    ASSERT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, fetched)) << error.ToString();
    const auto asked = server->Journal().ForPath(kElementsPath);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(asked[0].body);
    EXPECT_EQ(CentralSim::GetString(*asked[0].body, "ElementsRequest/ExtraRequest/ExtraRequestID"), "603")
        << "only the door not held is asked for";
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{601, 602, 603}));
}

TEST_F(IncrementalSyncTest, CamerasWithInCameraRulesCachedWithinTheHourAreNotFetchedAgain) {
    for (ID id : {701, 702}) {
        AddElement(CentralSim::ResourceTypes::kCamera, "camera", id, kAreaA);
    }
    ErrorCode error;
    auto camerasOfA = LogicalRequest({comm_method::RESOURCE_CAMERA}, kAreaA);
    ASSERT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, camerasOfA)) << error.ToString();
    InventoryTest::FakeClock clock(1700000000);
    constexpr int kRuleKind = 10100;
    for (ID id : {701, 702}) {
        Inventory::CInnerCameraManager::Instance().SetVCARules(id, {}, kRuleKind,
                                                               Inventory::CInnerCameraManager::kDefaultSubType);
    }

    const auto withRules = [] {
        auto request = LogicalRequest({comm_method::RESOURCE_CAMERA}, kAreaA);
        request->SetVal_inner_camera_type({Inventory::RESOURCE_IN_CAMERA_VCA_RULE});
        request->GetDataPtr()->rule_kind = kRuleKind;
        return request;
    };
    clock.Advance(Inventory::CInnerCameraManager::kFreshSeconds);
    server->Journal().Clear();
    auto fresh = withRules();
    EXPECT_TRUE(manager().CheckAlreadyDownload(fresh));
    ASSERT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, fresh)) << error.ToString();
    EXPECT_TRUE(RequestPaths().empty()) << "the rules of both cameras are an hour old at most";

    clock.Advance(1);
    auto stale = withRules();
    EXPECT_FALSE(manager().CheckAlreadyDownload(stale));
    ASSERT_TRUE(manager().SynIncrementalDownloadLogicalResource(error, stale)) << error.ToString();
    EXPECT_FALSE(RequestPaths().empty());
}

TEST_F(IncrementalSyncTest, AFailureGivesTheServersErrorAndSkipsTheSynchronisation) {
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = kElementsPath;
    fault.errorCode = 77;
    server->Faults().Add(fault);

    auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaA);
    ErrorCode error;
    EXPECT_FALSE(manager().SynIncrementalDownloadLogicalResource(error, request));
    EXPECT_EQ(error.GetSubError(), 77);
    EXPECT_TRUE(DoorsHeld().empty());
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_EQ(std::find(paths.begin(), paths.end(), Keystone::StandInPaths::kResourceChanges), paths.end());
}

TEST_F(IncrementalSyncTest, PhysicalDownloadHoldsTheDevicesWithoutTheLogicalSteps) {
    AddDevice(811);
    InventoryTest::LogCapture log;
    auto request = PhysicalRequest({comm_method::RESOURCE_ENCODE_DEVICE});
    ErrorCode error;
    ASSERT_TRUE(manager().SynIncrementalDownloadPhysicalResource(error, request)) << error.ToString();
    EXPECT_TRUE(Inventory::CDeviceManager::Instance().FindDeviceByID(811));
    EXPECT_FALSE(log.Contains("ClientInventoryInfo", "Start Download."));
    EXPECT_FALSE(log.Contains("ClientInventoryInfo", "End Download."));
}

// ---- Refusals (no server needed) ----------------------------------------------

struct RefusalCaseStruct {
    const char* name;
    // Runs the call; returns its result and, in `error`, what it reported.
    std::function<bool(ErrorCode& error, bool& nothingToDo)> call;
    bool logged;  // whether "Start Download, failed. error code:2" is logged
};

std::vector<RefusalCaseStruct> RefusalCases() {
    using Inventory::CDownloadLogicalResource;
    using Inventory::CDownloadPhysicalResource;
    auto& manager = CDownloadInventory::Instance();
    auto asynLogical = [&manager](std::shared_ptr<CDownloadLogicalResource> request) {
        return [&manager, request](ErrorCode& error, bool& nothingToDo) mutable {
            Wren::Base::Error::ClearLastError();
            const bool result = manager.StartIncrementalDownloadLogicalResource(request, nothingToDo);
            error = Wren::Base::Error::GetLastError();
            return result;
        };
    };
    auto asynPhysical = [&manager](std::shared_ptr<CDownloadPhysicalResource> request) {
        return [&manager, request](ErrorCode& error, bool& nothingToDo) mutable {
            Wren::Base::Error::ClearLastError();
            const bool result = manager.StartIncrementalDownloadPhysicalResource(request, nothingToDo);
            error = Wren::Base::Error::GetLastError();
            return result;
        };
    };
    auto synLogical = [&manager](std::shared_ptr<CDownloadLogicalResource> request) {
        return [&manager, request](ErrorCode& error, bool&) mutable {
            return manager.SynIncrementalDownloadLogicalResource(error, request);
        };
    };
    auto synPhysical = [&manager](std::shared_ptr<CDownloadPhysicalResource> request) {
        return [&manager, request](ErrorCode& error, bool&) mutable {
            return manager.SynIncrementalDownloadPhysicalResource(error, request);
        };
    };
    const auto noLogicalCode = std::make_shared<CDownloadLogicalResource>();
    const auto noPhysicalCode = std::make_shared<CDownloadPhysicalResource>();
    return {
        {"asynchronous logical, null", asynLogical(nullptr), false},
        {"asynchronous logical, no code", asynLogical(noLogicalCode), false},
        {"asynchronous physical, null", asynPhysical(nullptr), false},
        {"asynchronous physical, no code", asynPhysical(noPhysicalCode), false},
        {"synchronous logical, null", synLogical(nullptr), true},
        {"synchronous logical, no code", synLogical(noLogicalCode), true},
        {"synchronous physical, null", synPhysical(nullptr), true},
        {"synchronous physical, no code", synPhysical(noPhysicalCode), true},
    };
}

TEST(IncrementalRefusalTest, RequestsWithoutCodesAreRefused) {
    for (const RefusalCaseStruct& refusal : RefusalCases()) {
        InventoryTest::LogCapture log;
        ErrorCode error;
        bool nothingToDo = true;
        EXPECT_FALSE(refusal.call(error, nothingToDo)) << refusal.name;
        EXPECT_TRUE(IsRefusal(error)) << refusal.name << ": " << error.ToString();
        EXPECT_TRUE(nothingToDo) << refusal.name << ": left as it was";
        EXPECT_EQ(log.Contains("ClientInventoryError", "Start Download, failed. error code:2"), refusal.logged)
            << refusal.name;
        EXPECT_FALSE(CDownloadInventory::Instance().IsDownloading()) << refusal.name;
    }
}

}  // namespace
}  // namespace IncrementalTest
