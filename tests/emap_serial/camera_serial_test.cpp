// Camera serial numbers from the simulated central server: every site's
// cameras over several pages, one serial number on two sites, deletion
// records without a serial number, the stop flag, and the store's fetch
// with its bounded, interruptible retries.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <string>

#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "EmapSerialFixture.h"
#include "central_sim/Faults.h"
#include "central_sim/Model.h"
#include "central_sim/Router.h"
#include "Resource/Entity/Logical/ElementManager.h"

namespace EmapSerialTest {
namespace {

using CentralSim::ResourceTypes::kCamera;
using Inventory::CElementManagerInner;
using Inventory::CmsCameraSerialList;
using Inventory::ID;

constexpr std::uint32_t kSharedSerial = 777777;

class CameraSerialTest : public EmapServerTest {
protected:
    // Two sites of 270 cameras each, of which all of site 0 and 50 of site 1
    // carry a serial number: 100000 + the camera's id, except one camera of
    // each site, which share kSharedSerial.
    void StartWithSerials() {
        ServerSetup setup;
        setup.remoteSites = 1;
        setup.camerasPerArea = 90;
        StartServer(setup);
        central = IdsOnSite(kCamera, 0);
        remote = IdsOnSite(kCamera, 1);
        ASSERT_EQ(central.size(), 270u);
        remote.resize(50);
        std::vector<CentralSim::EditStruct> edits;
        for (const std::vector<ID>* ids : {&central, &remote}) {
            for (const ID id : *ids) {
                const std::uint32_t serial = id == central.front() || id == remote.front() ? kSharedSerial : 100000 + id;
                CentralSim::EditStruct edit;
                edit.op = CentralSim::EditStruct::Op::kModify;
                edit.type = kCamera;
                edit.id = id;
                edit.record = std::make_shared<rapidjson::Document>(Json(R"({"SerialNumber":)" + std::to_string(serial) + "}"));
                edits.push_back(std::move(edit));
            }
        }
        std::string error;
        ASSERT_TRUE(Model().Apply(edits, &error)) << error;
        server->Journal().Clear();
    }

    std::vector<CentralSim::JournalEntryStruct> SerialRequests() const {
        return server->Journal().ForPath(CmsCameraSerialList::kSerialNumberPath);
    }

    std::vector<ID> central;
    std::vector<ID> remote;
    std::atomic<bool> stop{false};
    CmsCameraSerialList list;
};

TEST_F(CameraSerialTest, EverySiteIsPagedAndNoRecordIsLostToASharedSerialNumber) {
    StartWithSerials();
    ASSERT_TRUE(CmsCameraSerialList::GetCameraSerialList(list, -1, stop)) << list.error_code.ToString();

    const auto requests = SerialRequests();
    ASSERT_EQ(requests.size(), 2u) << "one page for each site";
    EXPECT_EQ(CentralSim::GetInt(*requests[0].body, "/ElementSerialNumberRequest/SearchCriteria/SiteID", -9), 0);
    EXPECT_EQ(CentralSim::GetInt(*requests[0].body, "/ElementSerialNumberRequest/ClientResourceVersion", 0), -1);
    EXPECT_EQ(CentralSim::GetInt(*requests[0].body, "/ElementSerialNumberRequest/PageSize", 0), 600);
    EXPECT_EQ(CentralSim::GetInt(*requests[0].body, "/ElementSerialNumberRequest/SearchCriteria/IncldueSubArea", 0), 1);
    EXPECT_EQ(requests.back().listenerSiteId, 0u) << "every site is asked of the central server";

    EXPECT_EQ(list.camera_serials.size(), central.size() + remote.size());
    EXPECT_EQ(list.camera_serials.at(central.front()).serial_number, kSharedSerial);
    EXPECT_EQ(list.camera_serials.at(remote.front()).serial_number, kSharedSerial);
    EXPECT_EQ(list.camera_serials.at(remote.front()).workstation_id, 1u);
    EXPECT_EQ(list.camera_serials.at(central.back()).serial_number, 100000 + central.back());
}

TEST_F(CameraSerialTest, SeveralPagesOfOneSiteAreAllFetched) {
    ServerSetup setup;
    setup.camerasPerArea = 200;  // 3 areas: 600 cameras, with 100 more below
    StartServer(setup);
    std::vector<CentralSim::EditStruct> edits;
    for (const ID id : IdsOnSite(kCamera, 0)) {
        CentralSim::EditStruct edit;
        edit.op = CentralSim::EditStruct::Op::kModify;
        edit.type = kCamera;
        edit.id = id;
        // Every camera the same serial number: keyed by it, the first page
        // would have ended the paging.
        edit.record = std::make_shared<rapidjson::Document>(Json(R"({"SerialNumber":5})"));
        edits.push_back(std::move(edit));
    }
    ASSERT_EQ(edits.size(), 600u);
    std::string error;
    ASSERT_TRUE(Model().Apply(edits, &error)) << error;
    for (std::uint32_t id = 900001; id <= 900100; ++id) {
        Add(kCamera, id, R"({"ID":)" + std::to_string(id) + R"(,"SiteID":0,"SerialNumber":)" + std::to_string(id) + "}");
    }
    server->Journal().Clear();

    ASSERT_TRUE(CmsCameraSerialList::GetCameraSerialList(list, -1, stop));
    ASSERT_EQ(SerialRequests().size(), 2u);
    EXPECT_EQ(SerialRequests()[1].page, 2);
    EXPECT_EQ(list.camera_serials.size(), 700u);
}

TEST_F(CameraSerialTest, DeletionsWithoutSerialNumbersAreEachKeptAndApplied) {
    StartWithSerials();
    ASSERT_TRUE(CmsCameraSerialList::GetCameraSerialList(list, -1, stop));
    CElementManagerInner& store = CElementManagerInner::Instance();
    store.UpdateCameraSerial(list.camera_serials);
    ASSERT_EQ(store.GetCameraIDBySerialNumber(100000 + central.back()), central.back());

    const int version = Model().Version();
    std::string error;
    for (const ID id : {central.back(), central[central.size() - 2], remote.front()}) {
        ASSERT_TRUE(Model().Remove(kCamera, id, &error)) << error;
    }
    CmsCameraSerialList changes;
    ASSERT_TRUE(CmsCameraSerialList::GetCameraSerialList(changes, version, stop));
    ASSERT_EQ(changes.camera_serials.size(), 3u) << "three deletions, none with a serial number";
    for (const auto& entry : changes.camera_serials) {
        EXPECT_EQ(entry.second.method, 2);
        EXPECT_EQ(entry.second.serial_number, Inventory::kNoSerialNumber);
    }

    store.UpdateCameraSerial(changes.camera_serials);
    EXPECT_EQ(store.GetCameraIDBySerialNumber(100000 + central.back()), Inventory::INVALID_ID);
    EXPECT_EQ(store.GetCameraIDBySerialNumber(100000 + central[central.size() - 2]), Inventory::INVALID_ID);
    Inventory::ResourceKey key;
    ASSERT_TRUE(store.GetCameraIDBySerialNumber(key, kSharedSerial));
    EXPECT_EQ(key.resource_id, central.front()) << "the other site's camera with the shared number stays";
    EXPECT_EQ(key.site_id, 0u);
}

TEST_F(CameraSerialTest, VersionZeroSendsNoVersion) {
    StartWithSerials();
    ASSERT_TRUE(CmsCameraSerialList::GetCameraSerialList(list, 0, stop));
    EXPECT_EQ(CentralSim::FindPath(*SerialRequests().at(0).body, "/ElementSerialNumberRequest/ClientResourceVersion"),
              nullptr);
}

TEST_F(CameraSerialTest, AFailureOnTheSecondSiteKeepsTheFirstSitesRecords) {
    StartWithSerials();
    // The serial numbers of every site are asked of the central server:
    // refuse those of site 1 only.
    std::map<std::string, std::string> params;
    CentralSim::HandlerFn serve = server->Router().Find("GET", CmsCameraSerialList::kSerialNumberPath, params);
    server->Router().Add("GET", CmsCameraSerialList::kSerialNumberPath, [serve](CentralSim::CCall& call) {
        if (CentralSim::GetInt(call.Body(), "/ElementSerialNumberRequest/SearchCriteria/SiteID", -1) == 1) {
            call.Fail(200, 20, 31);
        } else {
            serve(call);
        }
    });

    EXPECT_FALSE(CmsCameraSerialList::GetCameraSerialList(list, -1, stop));
    EXPECT_EQ(list.error_code.GetSubError(), 31);
    EXPECT_EQ(list.camera_serials.size(), central.size());
}

TEST_F(CameraSerialTest, ARaisedStopFlagAsksForNothing) {
    StartWithSerials();
    stop = true;
    EXPECT_TRUE(CmsCameraSerialList::GetCameraSerialList(list, -1, stop));
    EXPECT_TRUE(SerialRequests().empty());
    EXPECT_TRUE(list.camera_serials.empty());
}

// ---- The store's fetch -------------------------------------------------------------

class SerialFetchTest : public CameraSerialTest {
protected:
    void TearDown() override {
        CElementManagerInner::Instance().SetCameraSerialRetryPolicy(CElementManagerInner::CameraSerialRetryPolicy());
        CameraSerialTest::TearDown();
    }
    int KeepFailing(int errorCode, const std::string& path = CmsCameraSerialList::kSerialNumberPath) {
        CentralSim::FaultStruct fault;
        fault.kind = CentralSim::FaultKind::kErrorEnvelope;
        fault.path = path;
        fault.errorCode = errorCode;
        fault.persistent = true;
        return server->Faults().Add(fault);
    }
    static void QuickRetries(int attempts) {
        CElementManagerInner::CameraSerialRetryPolicy policy;
        policy.maxAttempts = attempts;
        policy.firstDelay = std::chrono::milliseconds(1);
        policy.maxDelay = std::chrono::milliseconds(2);
        CElementManagerInner::Instance().SetCameraSerialRetryPolicy(policy);
    }
};

TEST_F(SerialFetchTest, StoresEverySitesSerialNumbers) {
    StartWithSerials();
    CElementManagerInner& store = CElementManagerInner::Instance();
    ASSERT_TRUE(store.SynGetAllCameraSerialNumber());
    EXPECT_EQ(store.GetCameraIDBySerialNumber(100000 + remote.back()), remote.back());
    Inventory::ResourceKey key;
    ASSERT_TRUE(store.GetCameraIDBySerialNumber(key, 100000 + remote.back()));
    EXPECT_EQ(key.site_id, 1u);
}

TEST_F(SerialFetchTest, ALastingFailureEndsWithTheErrorAfterTheBound) {
    StartWithSerials();
    KeepFailing(55);
    CElementManagerInner& store = CElementManagerInner::Instance();
    CElementManagerInner::CameraSerialRetryPolicy policy;
    policy.maxAttempts = 4;
    policy.firstDelay = std::chrono::milliseconds(1);
    policy.maxDelay = std::chrono::milliseconds(4);
    store.SetCameraSerialRetryPolicy(policy);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.SynGetAllCameraSerialNumber());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(SerialRequests().size(), 4u) << "one request per attempt, no more";
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 55);
    EXPECT_EQ(store.GetCameraIDBySerialNumber(100000 + central.back()), Inventory::INVALID_ID);
}

TEST_F(SerialFetchTest, ARetryRecoversOnceTheServerAnswers) {
    StartWithSerials();
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = CmsCameraSerialList::kSerialNumberPath;
    server->Faults().Add(fault);  // the first request only
    CElementManagerInner& store = CElementManagerInner::Instance();
    CElementManagerInner::CameraSerialRetryPolicy policy;
    policy.firstDelay = std::chrono::milliseconds(1);
    store.SetCameraSerialRetryPolicy(policy);

    EXPECT_TRUE(store.SynGetAllCameraSerialNumber());
    EXPECT_EQ(store.GetCameraIDBySerialNumber(100000 + central.back()), central.back());
}

TEST_F(SerialFetchTest, UninitManagerEndsAWaitingRetryAtOnceThread) {
    StartWithSerials();
    KeepFailing(56);
    CElementManagerInner& store = CElementManagerInner::Instance();
    CElementManagerInner::CameraSerialRetryPolicy policy;
    policy.firstDelay = std::chrono::minutes(10);
    store.SetCameraSerialRetryPolicy(policy);

    auto fetch = std::async(std::launch::async, [&store] { return store.SynGetAllCameraSerialNumber(); });
    ASSERT_TRUE(server->Journal().WaitForSize(2, std::chrono::seconds(10)));  // sites, then the failing page
    store.UninitManager();
    ASSERT_EQ(fetch.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(fetch.get());
    EXPECT_EQ(SerialRequests().size(), 1u);
}

// Without the site list no site's numbers can be asked for: a failure, not
// an empty index taken for complete.
TEST_F(SerialFetchTest, AFailedSiteListFailsTheFetch) {
    StartWithSerials();
    KeepFailing(57, Inventory::CmsStationList::kSitesPath);
    EXPECT_FALSE(CmsCameraSerialList::GetCameraSerialList(list, -1, stop));
    EXPECT_EQ(list.error_code.GetSubError(), 57);
    EXPECT_TRUE(SerialRequests().empty());
}

// An outage at start that outlasts a whole round of retries: the download
// manager's thread asks to be called again and its next calls fetch anew,
// until the numbers are in or the store stops.
TEST_F(SerialFetchTest, TheDownloadManagerFetchesAgainAfterAnOutageOutlastingItsRetries) {
    StartWithSerials();
    QuickRetries(2);
    Inventory::CDownloadInventory& manager = Inventory::CDownloadInventory::Instance();
    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    const int outage = KeepFailing(58);
    CElementManagerInner& store = CElementManagerInner::Instance();

    EXPECT_TRUE(manager.Run()) << "the numbers are missing: call again";
    EXPECT_TRUE(manager.Run());
    EXPECT_EQ(SerialRequests().size(), 4u) << "two rounds of two attempts";
    EXPECT_EQ(store.GetCameraIDBySerialNumber(100000 + central.back()), Inventory::INVALID_ID);

    server->Faults().Remove(outage);
    EXPECT_FALSE(manager.Run()) << "fetched: no further call";
    EXPECT_EQ(store.GetCameraIDBySerialNumber(100000 + central.back()), central.back());
    EXPECT_FALSE(manager.IsThreadRunning());

    // A store that stops ends the calls too.
    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    KeepFailing(59);
    EXPECT_TRUE(manager.Run());
    store.UninitManager();
    EXPECT_FALSE(manager.Run());
    manager.UninitManager();
}

TEST_F(SerialFetchTest, AStoreNotRunningFetchesNothing) {
    StartWithSerials();
    CElementManagerInner::Instance().UninitManager();
    EXPECT_FALSE(CElementManagerInner::Instance().SynGetAllCameraSerialNumber());
    EXPECT_TRUE(SerialRequests().empty());
}

TEST_F(CameraSerialTest, FisheyePlaceTypeOfACamera) {
    StartWithSerials();
    Patch(kCamera, central.front(), R"({"FECPlaceType":3})");
    Wren::Base::Error::ErrorCode error;
    EXPECT_EQ(Inventory::CElementManager::Instance().GetCameraFisheyePlaceType(error, 0, central.front()), 3);
    const auto requests = server->Journal().ForPath("/OPCAL/Hornbeam/Platform/V1/DAM/Cameras/" +
                                                   std::to_string(central.front()) + "/FishEyePlaceType");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");

    EXPECT_EQ(Inventory::CElementManager::Instance().GetCameraFisheyePlaceType(error, 0, 4000000), -1);
    EXPECT_EQ(error.GetSubError(), 4004) << "a refusal is reported, not read as no placement";
}

}  // namespace
}  // namespace EmapSerialTest
