// The on-demand download of an area's elements end to end: the initial
// download brings the sites and areas only; a synchronous incremental
// download then brings the elements of one area's sub-tree (and, through the
// change synchronisation that follows it, the server's later changes), leaves
// out what is held already, and after a fault holds nothing the server does
// not hold, completing the area once the fault is gone.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "ScenarioFixture.h"

namespace ScenarioTest {
namespace {

using CentralSim::FaultKind;
using InventoryTest::InventoryViewStruct;

const std::vector<std::string>& ElementKinds() {
    static const std::vector<std::string> kinds = {InventoryTest::kCameras, InventoryTest::kDoors,
                                                   InventoryTest::kRadars};
    return kinds;
}

// Keeps the records whose area is one of `areas`.
InventoryViewStruct InAreas(InventoryViewStruct view, const std::set<std::string>& areas) {
    for (auto& [kind, records] : view.kinds) {
        for (auto it = records.begin(); it != records.end();) {
            it = areas.count(it->second["area"]) ? std::next(it) : records.erase(it);
        }
    }
    return view;
}

class IncrementalScenarioTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        auto options = DefaultOptions();
        options.generator.remoteSites = 0;
        options.generator.areaDepth = 3;
        options.generator.areaFanOut = 3;  // 1 + 3 + 9 areas
        StartServer(options);
        CDownloadInventory::Instance().SetDownloadResourceTypes({comm_method::RESOURCE_AREA});
        ErrorCode error;
        ASSERT_TRUE(InitialDownload(error)) << error.ToString();
        ASSERT_TRUE(InventoryTest::HeldView(0, ElementKinds()).kinds.at(InventoryTest::kCameras).empty());
        const std::vector<std::uint32_t> areas = IdsOf(0, Types::kArea);
        m_area = areas.at(1);  // a child of the root, with three children of its own
        m_subTree = {std::to_string(m_area)};
        for (const CentralSim::RecordEntryStruct& entry : Model().List(Types::kArea)) {
            if (CentralSim::GetInt(*entry.record, "ParentAreaID", -1) == m_area) {
                m_subTree.insert(std::to_string(entry.id));
            }
        }
        ASSERT_EQ(m_subTree.size(), 4u);
    }

    std::shared_ptr<Inventory::CDownloadLogicalResource> Request() const {
        Inventory::DownloadLogicalResource record;
        record.source_type = {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR, comm_method::RESOURCE_RADAR};
        record.site_id = 0;
        record.area_id = static_cast<std::int32_t>(m_area);
        record.is_depth_traversal = true;
        return std::make_shared<Inventory::CDownloadLogicalResource>(record);
    }

    bool Download(ErrorCode& error) {
        auto request = Request();
        return CDownloadInventory::Instance().SynIncrementalDownloadLogicalResource(error, request);
    }

    // The elements of the area's sub-tree: held as the server holds them,
    // and none of any other area.
    ::testing::AssertionResult AreaEqualsServer() {
        return InventoryTest::NoDifferences(InventoryTest::CompareViews(
            InAreas(InventoryTest::ServerView(Model(), 0, ElementKinds()), m_subTree),
            InventoryTest::HeldView(0, ElementKinds())));
    }

    std::uint32_t m_area = 0;
    std::set<std::string> m_subTree;
};

TEST_F(IncrementalScenarioTest, TheAreasSubTreeComesAndWhatIsHeldIsNotAskedForAgain) {
    ErrorCode error;
    ASSERT_TRUE(Download(error)) << error.ToString();
    EXPECT_TRUE(AreaEqualsServer());

    server->Journal().Clear();
    ASSERT_TRUE(Download(error)) << error.ToString();
    EXPECT_EQ(Requests(CentralSim::Paths::kElements), 0u) << "held already";
    EXPECT_TRUE(AreaEqualsServer());
}

TEST_F(IncrementalScenarioTest, ChangesMadeBeforeTheDownloadComeWithTheSynchronisationThatFollowsIt) {
    // A camera of the area itself: a change to an element outside the
    // area would enter the store through the synchronisation anyway.
    std::uint32_t camera = 0;
    for (const CentralSim::RecordEntryStruct& entry : Model().List(Types::kCamera)) {
        if (CentralSim::GetInt(*entry.record, "AreaID", -1) == m_area) {
            camera = entry.id;
        }
    }
    ASSERT_NE(camera, 0u);
    Apply({Patch(Types::kArea, m_area, R"({"Name":"renamed before the download"})"),
           Patch(Types::kCamera, camera, R"({"Name":"renamed before the download"})")});
    ErrorCode error;
    ASSERT_TRUE(Download(error)) << error.ToString();
    EXPECT_TRUE(AreaEqualsServer());
    EXPECT_TRUE(InventoryTest::NoDifferences(InventoryTest::CompareViews(
        InventoryTest::ServerView(Model(), 0, {InventoryTest::kAreas}), InventoryTest::HeldView(0, {InventoryTest::kAreas}))));
    EXPECT_EQ(ClientVersion(), Model().Version());
}

struct IncrementalFaultCase {
    const char* name;
    FaultKind kind;
    bool stall = false;
    bool restart = false;
};

void PrintTo(const IncrementalFaultCase& c, std::ostream* out) { *out << c.name; }

class IncrementalFaultTest : public IncrementalScenarioTest,
                             public ::testing::WithParamInterface<IncrementalFaultCase> {};

TEST_P(IncrementalFaultTest, AFailedDownloadHoldsOnlyServerRecordsAndTheNextOneCompletesTheArea) {
    const IncrementalFaultCase& c = GetParam();
    std::vector<int> stall;
    if (c.restart) {
        AddRestart(CentralSim::Paths::kElements, 1);
    } else if (c.stall) {
        stall = AddStall(CentralSim::Paths::kElements, 300, 1);
    } else {
        AddFault(Fault(c.kind, CentralSim::Paths::kElements, 1));
    }
    const SnapshotStruct before = Snapshot(ElementKinds());

    ErrorCode error;
    EXPECT_FALSE(Download(error));
    EXPECT_NE(error.GetSubError(), 0) << "a failure always carries a code";
    EXPECT_TRUE(NothingLostOrCorrupted(before, ElementKinds()));

    EndStall(stall);
    if (c.restart) {
        LogInAgain();
    }
    EXPECT_TRUE(Download(error)) << error.ToString();
    EXPECT_TRUE(AreaEqualsServer());
}

INSTANTIATE_TEST_SUITE_P(Faults, IncrementalFaultTest,
                         ::testing::Values(IncrementalFaultCase{"ServerError", FaultKind::kErrorEnvelope},
                                           IncrementalFaultCase{"Malformed", FaultKind::kMalformedJson},
                                           IncrementalFaultCase{"WithoutErrorCode", FaultKind::kMissingErrorCode},
                                           IncrementalFaultCase{"Stalls", FaultKind::kDelay, true},
                                           IncrementalFaultCase{"ServerRestarts", FaultKind::kRefuse, false, true}),
                         [](const ::testing::TestParamInfo<IncrementalFaultCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ScenarioTest
