// The initial and change lists: which download objects each code gets, in
// which order, at which version, under the framework's counts.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Download/DownloadElementObjects.h"
#include "Download/DownloadInventory.h"
#include "Download/DownloadPlans.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Keystone/DownloadResource.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "support/CentralSimSession.h"
#include "support/LogCapture.h"

namespace {

using Inventory::details::InitialCountsStruct;
using Inventory::details::PlanChangeList;
using Inventory::details::PlanInitialList;

// "CDownloadDoorElementResource", without the namespace.
std::string ClassName(const Keystone::CDownloadResourceObject& object) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(object).name();
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// One line per object: the class, and for element objects the type their
// request names.
std::vector<std::string> Describe(const Keystone::DownloadObjectList& list) {
    std::vector<std::string> out;
    for (const auto& object : list) {
        std::string line = ClassName(*object);
        if (const auto* other = dynamic_cast<const Inventory::CDownloadOtherElementResource*>(object.get())) {
            line += " " + std::to_string(other->GetRequest().element_type);
        }
        out.push_back(line);
    }
    return out;
}

std::vector<int> Versions(const Keystone::DownloadObjectList& list) {
    std::vector<int> out;
    for (const auto& object : list) {
        out.push_back(object->GetClientVersion());
    }
    return out;
}

class DownloadPlanTest : public ::testing::Test {
protected:
    void TearDown() override { WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts(); }

    Keystone::DownloadObjectList PlanTyped(const std::vector<comm_method::ResourceType>& types,
                                           InitialCountsStruct counts = {}) {
        Keystone::DownloadObjectList list;
        PlanInitialList(list, &owner, types, counts);
        return list;
    }

    Keystone::CDownloadResource owner;
};

struct CountsCase {
    int cameras;          // -1: no entry
    int devices;          // -1: no entry
    bool allDownloadMode;
    std::uint32_t deviceCount;
};

class InitialCountsTest : public DownloadPlanTest, public ::testing::WithParamInterface<CountsCase> {};

TEST_P(InitialCountsTest, TheFrameworkCountsSetTheModeAndTheDevices) {
    auto& framework = WrenHostDeck::CFrameworkManagerInterface::Instance();
    framework.ClearResourceCounts();
    if (GetParam().cameras >= 0) {
        framework.SetResourceCount(comm_method::RESOURCE_CAMERA, GetParam().cameras);
    }
    if (GetParam().devices >= 0) {
        framework.SetResourceCount(comm_method::RESOURCE_ENCODE_DEVICE, GetParam().devices);
    }
    const InitialCountsStruct counts = Inventory::details::TakeInitialCounts();
    EXPECT_EQ(counts.allDownloadMode, GetParam().allDownloadMode);
    EXPECT_EQ(counts.devices, GetParam().deviceCount);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, InitialCountsTest,
                         ::testing::Values(CountsCase{15000, 500, true, 500}, CountsCase{15001, 501, false, 501},
                                           CountsCase{-1, 20, true, 20},  // no camera entry: 0 cameras
                                           CountsCase{20000, -1, false, 0}));

TEST_F(DownloadPlanTest, AnEmptyCountAnswerIsLoggedAndMeansAllDownloadMode) {
    WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
    InventoryTest::LogCapture log;
    const InitialCountsStruct counts = Inventory::details::TakeInitialCounts();
    EXPECT_TRUE(counts.allDownloadMode);
    EXPECT_EQ(counts.devices, 0u);
    EXPECT_TRUE(log.Contains("ClientInventoryError",
                             "CFrameworkManagerInterface::Instance().GetResourceCount, return wrong data."));
}

TEST_F(DownloadPlanTest, WithManyCamerasTheTypedListLeavesOutWhatOnlyAllDownloadModeTakes) {
    const InitialCountsStruct many{false, 0};
    EXPECT_TRUE(PlanTyped({comm_method::RESOURCE_HOT_SPOT, comm_method::RESOURCE_RECORD_SETTING,
                           comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_ALARM_INPUT},
                          many)
                    .empty());
    EXPECT_EQ(Describe(PlanTyped({comm_method::RESOURCE_HOT_SPOT, comm_method::RESOURCE_RECORD_SETTING,
                                  comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_ALARM_INPUT})),
              (std::vector<std::string>{"CDownloadHotSpotsResource", "CDownloadRecordSettingResource",
                                        "CDownloadCameraElementResource", "CDownloadAlarmInputResource"}));
}

TEST_F(DownloadPlanTest, TheTypedListKeepsItsOrderAndRepeats) {
    const Keystone::DownloadObjectList list =
        PlanTyped({comm_method::RESOURCE_DOOR, comm_method::RESOURCE_AREA, comm_method::RESOURCE_MAP_CONFIG,
                   comm_method::RESOURCE_FAVORITES_CHANGE, comm_method::RESOURCE_DOOR,
                   comm_method::RESOURCE_STREAM_MEDIA_SERVER, comm_method::RESOURCE_ACCESS_CONTROLLER,
                   static_cast<comm_method::ResourceType>(123456), comm_method::RESOURCE_EMAP,
                   comm_method::RESOURCE_WATER_MARK});
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"CDownloadDoorElementResource", "CDownloadAreaResource", "CGisConfigDownload",
                                        "CDownloadPMXMapConfigResource", "CDownloadOtherElementResource 1103",
                                        "CDownloadDoorElementResource", "CDownloadDeviceResource",
                                        "CDownloadEmapResource", "CDownloadWaterMarkResource"}));
    for (int version : Versions(list)) {
        EXPECT_TRUE(version == -1 || version == 0) << version;  // the water mark takes no version
    }
}

TEST_F(DownloadPlanTest, EncodingDevicesComeWithTheInitialListUpTo500) {
    EXPECT_EQ(PlanTyped({comm_method::RESOURCE_ENCODE_DEVICE}, InitialCountsStruct{true, 500}).size(), 1u);
    EXPECT_TRUE(PlanTyped({comm_method::RESOURCE_ENCODE_DEVICE}, InitialCountsStruct{true, 501}).empty());
}

TEST_F(DownloadPlanTest, TheFixedListInItsOrder) {
    Keystone::DownloadObjectList list;
    PlanInitialList(list, &owner, {}, InitialCountsStruct{true, 10});
    const std::vector<std::string> expected = {
        "CDownloadAreaResource", "CDownloadCameraElementResource", "CDownloadHotSpotsResource",
        "CDownloadDeviceResource", "CDownloadRecordSettingResource", "CDownloadDoorElementResource",
        "CDownloadRadarElementResource", "CDownloadElevatorElementResource", "CDownloadThirdPartyElementResource",
        "CDownloadOtherElementResource 1027", "CDownloadOtherElementResource 1026",
        "CDownloadOtherElementResource 1033", "CDownloadOtherElementResource 2004", "CDownloadEmapResource",
        "CDownloadIconResource", "CDeployControlGroupResource", "CDownloadPMXConfigResource",
        "CDownloadWeekScheduleResource", "CGisConfigDownload", "CDownloadPMXMapConfigResource",
        "CDownloadWaterMarkResource", "CDownloadViewGroupResource", "CDownloadViewResource",
        "CDownloadFavoritesResource", "CDownloadDeviceResource", "CDownloadDeviceResource",
        "CDownloadDeviceResource", "CDownloadAreaCustomFieldResource", "CDownloadRecordServersResource",
        "CDownloadDeviceResource", "CDownloadDeviceResource", "CDownloadDeviceResource",
        "CDownloadIntelligentServersResource"};
    EXPECT_EQ(Describe(list), expected);

    // Many cameras: no cameras, hot spots, encoding devices or record settings.
    Keystone::DownloadObjectList reduced;
    PlanInitialList(reduced, &owner, {}, InitialCountsStruct{false, 10});
    std::vector<std::string> withoutAllDownload = expected;
    withoutAllDownload.erase(withoutAllDownload.begin() + 1, withoutAllDownload.begin() + 5);
    EXPECT_EQ(Describe(reduced), withoutAllDownload);
}

TEST_F(DownloadPlanTest, TheChangeListAsksForTheChangesSinceTheVersion) {
    Keystone::DownloadObjectList list;
    const std::vector<int> areaTypes =
        PlanChangeList(list, &owner, {1001, 1001, 1100, 1103, 16000, 7002, 3002, 987654, 2001, 1010, 7001}, 42);
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"CDownloadCameraElementResource", "CDownloadCameraElementResource",
                                        "CDownloadViewResource", "CDownloadSMSResource", "CDownloadDeviceResource",
                                        "CDownloadAreaResource", "CDownloadEmapResource",
                                        "CDownloadFavoritesResource"}));
    EXPECT_EQ(areaTypes, (std::vector<int>{1001, 1001, 1010}));
    for (int version : Versions(list)) {
        EXPECT_EQ(version, 42);
    }
}

TEST_F(DownloadPlanTest, CodesOfTheChangeListOnly) {
    Keystone::DownloadObjectList list;
    const std::vector<int> areaTypes = PlanChangeList(list, &owner, {14200, 14005, 11001, 11003, 3005, 7007}, 9);
    EXPECT_TRUE(areaTypes.empty());
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"CDownloadCameraSerialResource", "CDownloadTovikAccountResource",
                                        "CDownloadStationResource", "CUpdateSystemResource",
                                        "CDownloadIntelligentServersResource", "CGisConfigDownload",
                                        "CDownloadPMXMapConfigResource"}));
    // ...and none of them in an initial list.
    EXPECT_TRUE(PlanTyped({comm_method::RESOURCE_CAMERA_SERIAL, comm_method::RESOURCE_CLOUD_ACCOUNT,
                           comm_method::RESOURCE_WORKSTATION_CHANGE, comm_method::RESOURCE_SYSTEM_RESOURCE,
                           comm_method::RESOURCE_INTELLIGENT_SERVER_CHANGE, comm_method::RESOURCE_GIS_CONFIG,
                           comm_method::RESOURCE_STREAM_MEDIA_SERVER})
                    .empty());
}

TEST_F(DownloadPlanTest, ChangesOfInitialOnlyCodesPlanNothing) {
    Keystone::DownloadObjectList list;
    PlanChangeList(list, &owner, {11000, 11004, 7000}, 3);
    EXPECT_TRUE(list.empty());
}

// The site code downloads the sites on the planning thread; only a failure
// leaves a site object in the list.
TEST(DownloadPlanSitesTest, TheSiteCodeDownloadsAtOnceWhenTheServerAnswers) {
    Keystone::CDownloadResource owner;
    {
        InventoryTest::CCentralSimSession session;
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.remoteSites = 2;
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        Keystone::DownloadObjectList list;
        PlanInitialList(list, &owner, {comm_method::RESOURCE_WORKSTATION}, {});
        EXPECT_TRUE(list.empty());
        std::vector<Inventory::CWorkStationManager::WorkStationRef> stations;
        Inventory::CWorkStationManager::Instance().GetAllWorkStations(stations);
        EXPECT_EQ(stations.size(), 3u);
    }
    Inventory::CWorkStationManager::Instance().UninitManager();
    Keystone::DownloadObjectList offline;
    PlanInitialList(offline, &owner, {comm_method::RESOURCE_WORKSTATION}, {});
    EXPECT_EQ(Describe(offline), std::vector<std::string>{"CDownloadStationResource"});
}

}  // namespace
