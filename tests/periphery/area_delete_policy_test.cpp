// The area delete policy: which areas' sub-items go first, by recency and
// state, never the current area's path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Resource/Entity/Logical/AreaDeletePolicy.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "support/NotifyLoop.h"

namespace PeripheryTest {
namespace {

using Inventory::CAreaDeletePolicy;
using Inventory::ID;
using Inventory::INVALID_ID;

// Feeds an area delete policy with reports of areas going active or inactive and checks, draw by
// draw, which areas it names. Each test reports through the fixture and then reads the policy with
// Draw, which also takes the named areas out, so the order of draws within a test matters. The
// policy is a fixture member and so new for each test, while the managers behind it are
// process-wide and have to be reset.
struct ReportStruct {
    ID area;
    bool active;
};

// Both ends are included, so Range(1, 10) gives ten ids.
std::vector<ID> Range(ID first, ID last) {
    std::vector<ID> ids;
    for (ID id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

class AreaDeletePolicyTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Tears the managers down first and then runs out the queued notices and delayed tasks, so
    // that none of them lands in the next test.
    static void Reset() {
        Inventory::CAreaManager::Instance().UnInit();
        Inventory::CWorkStationManager::Instance().UninitManager();
        Inventory::CResourceUpdateManager::Instance().UninitManager();
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    // Areas 1 (top), 2 under 1, 3 under 2 of the central site.
    static void MakeChain() {
        // Counts upwards so that each parent exists before its child: 1 gets no parent, 2 gets 1
        // and 3 gets 2.
        for (ID id = 1; id <= 3; ++id) {
            Inventory::AreaStruct record;
            record.workstation_id = 0;
            record.id = id;
            record.name = "area " + std::to_string(id);
            record.parent_id = id == 1 ? INVALID_ID : id - 1;
            ASSERT_TRUE(Inventory::CAreaManager::Instance().CreateArea(record, false));
        }
    }

    void Report(const std::vector<ReportStruct>& reports) {
        for (const ReportStruct& report : reports) {
            policy.UpdateAreaOperate(report.area, report.active);
        }
    }
    void ReportAll(const std::vector<ID>& areas, bool active) {
        for (ID area : areas) {
            policy.UpdateAreaOperate(area, active);
        }
    }

    // Starts from an empty list, so one draw can name up to ten areas. What it names is gone from
    // the policy afterwards.
    std::vector<ID> Draw(ID current = INVALID_ID) {
        std::vector<ID> out;
        policy.GetNeedDeleteSubItemAreas(out, current);
        return out;
    }

    CAreaDeletePolicy policy;
};

TEST_F(AreaDeletePolicyTest, NothingReportedNamesNothing) { EXPECT_TRUE(Draw().empty()); }

TEST_F(AreaDeletePolicyTest, InactiveAreasGoFirstThenActiveOnesEachLeastRecentFirst) {
    ReportAll(Range(1, 15), false);
    ReportAll({103, 101, 102}, true);

    // Of the 18 areas reported, the first draw has room for the ten oldest inactive ones. The
    // second takes 11 to 15 and then the active ones in report order, 103 before 101, not in id
    // order.
    EXPECT_EQ(Draw(), Range(1, 10));
    std::vector<ID> rest = Range(11, 15);
    rest.insert(rest.end(), {103, 101, 102});
    EXPECT_EQ(Draw(), rest);
    EXPECT_TRUE(Draw().empty());  // every named area left its list
}

TEST_F(AreaDeletePolicyTest, AReportMovesTheAreaToTheRecentEndOfItsStatesList) {
    // The inactive list grows to 2, 3, 1; the second report of 2 then moves it from the front to
    // the back instead of listing it twice.
    Report({{1, true}, {2, false}, {3, false}, {1, false}, {2, false}});
    // 1 left the active list; the inactive order is 3, 1, 2.
    EXPECT_EQ(Draw(), (std::vector<ID>{3, 1, 2}));
}

TEST_F(AreaDeletePolicyTest, TheCurrentPathStopsDrawingFromEachList) {
    MakeChain();
    Report({{2, false}, {50, false}, {51, false}, {60, true}, {1, true}, {61, true}});
    // Inactive: 2 is an ancestor of 3 and shields 50 and 51; active: 60, then
    // the top area 1 stops the draw.
    EXPECT_EQ(Draw(3), (std::vector<ID>{60}));
    // An id no area has protects nothing.
    EXPECT_EQ(Draw(999), (std::vector<ID>{2, 50, 51, 1, 61}));
}

TEST_F(AreaDeletePolicyTest, ACallerListThatIsFullIsLeftAsItIs) {
    ReportAll(Range(1, 5), false);
    std::vector<ID> full = Range(100, 109);
    policy.GetNeedDeleteSubItemAreas(full, INVALID_ID);
    EXPECT_EQ(full, Range(100, 109));

    // The limit of ten counts what the caller's list already holds: eight entries leave room for
    // two, taken by 1 and 2.
    std::vector<ID> partly = Range(100, 107);
    policy.GetNeedDeleteSubItemAreas(partly, INVALID_ID);
    std::vector<ID> expected = Range(100, 107);
    expected.insert(expected.end(), {1, 2});
    EXPECT_EQ(partly, expected);
    // Finding 3 to 5 still here shows that a draw removes from the policy just the areas it hands
    // out.
    EXPECT_EQ(Draw(), Range(3, 5));
}

TEST_F(AreaDeletePolicyTest, AFullListDropsItsLeastRecentlyReportedArea) {
    // One report more than the list can hold pushes out area 1, so the draw of ten runs from 2 to
    // 11.
    ReportAll(Range(1, static_cast<ID>(CAreaDeletePolicy::kCapacity) + 1), false);
    EXPECT_EQ(Draw(), Range(2, 11));
}

TEST_F(AreaDeletePolicyTest, ClearDataForgetsEveryReport) {
    // One area in each state, so that clearing just one of the two lists would show.
    Report({{1, true}, {2, false}});
    policy.ClearData();
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
}  // namespace PeripheryTest
