// The element counts of an area: the stored counts and their changes through
// every ancestor, and the live count of the sub-tree against a filter.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AreaElementsFixture.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"

namespace AreaElementsTest {
namespace {

using Counts = std::map<comm_method::ResourceType, ElementCount>;
using Lines = std::vector<std::string>;
using NumberPair = std::pair<std::int32_t, std::int32_t>;

constexpr auto kCamera = comm_method::RESOURCE_CAMERA;
constexpr auto kDoor = comm_method::RESOURCE_DOOR;

class AreaStoredCountsTest : public CAreaElementsTest {
protected:
    // Top 1 > middle 2 > leaf 3, and a sibling 4 of the middle area.
    void BuildChain() {
        // Parents are created before their children, so each parent id already names an existing
        // area.
        top = Create(1, INVALID_ID, "top");
        middle = Create(2, 1, "middle");
        leaf = Create(3, 2, "leaf");
        sibling = Create(4, 1, "sibling");
    }
    // "<area>:<online>/<total>" of one type for each area of the chain.
    std::vector<std::string> CountsOf(comm_method::ResourceType type) const {
        std::vector<std::string> out;
        // The order is fixed, so every expected list in these tests reads top, middle, leaf,
        // sibling.
        for (const CArea::Ref& area : {top, middle, leaf, sibling}) {
            const NumberPair count = StoredCount(area, type);
            out.push_back(std::to_string(area->GetID()) + ":" + std::to_string(count.first) + "/" +
                          std::to_string(count.second));
        }
        return out;
    }

    CArea::Ref top, middle, leaf, sibling;
};

// A change made in the leaf is added to the leaf, the middle and the top, and leaves the sibling
// alone because it is not on the way up. The notices run the other way, from area 1 down to area
// 3.
TEST_F(AreaStoredCountsTest, IncrementalChangeReachesEveryAncestorAndIsToldFromTheTopDown) {
    BuildChain();
    for (const CArea::Ref& area : {top, middle, leaf, sibling}) {
        // Passing false replaces the stored map instead of adding to it, which gives each area a
        // known start of 0/0.
        area->SetElementCount({{kCamera, {0, 0}}}, false);
        Watch(area);
    }
    // The notices of the zeroing above may still be waiting when the areas are watched. They are
    // let through and then cleared, so that the journal holds only the change under test.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    journal.Clear();

    leaf->SetElementCount({{kCamera, {1, 1}}}, true);
    EXPECT_EQ(CountsOf(kCamera), (Lines{"1:1/1", "2:1/1", "3:1/1", "4:0/0"}));
    EXPECT_EQ(Settled(), (Lines{"notice 1 35 4294967295", "record 1 8  1001", "notice 2 35 4294967295",
                                "record 2 8  1001", "notice 3 35 4294967295", "record 3 8  1001"}));
    // Every record, including those of the ancestors, must carry the same marker in its free text;
    // the new numbers themselves are not in it.
    for (const Record& record : journal.Records()) {
        EXPECT_EQ(record.other_change_info, R"({"IsChildNumChanged":1})");
    }
}

TEST_F(AreaStoredCountsTest, AdditionsStateChangesAndRemovalsThroughThreeLevels) {
    BuildChain();
    // The steps build on each other: each expectation is the running sum of all changes so far, so
    // inserting or moving a step alters every later row. For example, the leaf holds cameras 1/2
    // after the first step, and the change 1/0 in the third makes it 2/2.
    struct Step {
        std::string what;
        CArea::Ref area;
        Counts change;
        Lines cameras;  // top, middle, leaf, sibling
        Lines doors;
    };
    const std::vector<Step> steps = {
        {"two cameras and a door in the leaf", leaf, {{kCamera, {1, 2}}, {kDoor, {0, 1}}},
         {"1:1/2", "2:1/2", "3:1/2", "4:0/0"}, {"1:0/1", "2:0/1", "3:0/1", "4:0/0"}},
        {"a camera in the middle", middle, {{kCamera, {0, 1}}}, {"1:1/3", "2:1/3", "3:1/2", "4:0/0"},
         {"1:0/1", "2:0/1", "3:0/1", "4:0/0"}},
        {"the leaf's second camera comes online", leaf, {{kCamera, {1, 0}}}, {"1:2/3", "2:2/3", "3:2/2", "4:0/0"},
         {"1:0/1", "2:0/1", "3:0/1", "4:0/0"}},
        {"an online camera of the leaf goes", leaf, {{kCamera, {-1, -1}}}, {"1:1/2", "2:1/2", "3:1/1", "4:0/0"},
         {"1:0/1", "2:0/1", "3:0/1", "4:0/0"}},
        {"a camera in the sibling", sibling, {{kCamera, {1, 1}}}, {"1:2/3", "2:1/2", "3:1/1", "4:1/1"},
         {"1:0/1", "2:0/1", "3:0/1", "4:0/0"}},
        {"the door goes, nothing else changes", leaf, {{kCamera, {0, 0}}, {kDoor, {0, -1}}},
         {"1:2/3", "2:1/2", "3:1/1", "4:1/1"}, {"1:0/0", "2:0/0", "3:0/0", "4:0/0"}},
    };
    for (const CArea::Ref& area : {top, middle, leaf, sibling}) {
        // Both types are stored up front in all four areas, so each read finds a stored count and
        // does not fall back on placements.
        area->SetElementCount({{kCamera, {0, 0}}, {kDoor, {0, 0}}}, false);
    }
    for (const Step& step : steps) {
        step.area->SetElementCount(step.change, true);
        // Both types are checked after every step, which also catches a change of one type
        // spilling into the other.
        EXPECT_EQ(CountsOf(kCamera), step.cameras) << step.what;
        EXPECT_EQ(CountsOf(kDoor), step.doors) << step.what;
    }
}

// The sum is corrected after adding: neither number may drop below 0, and online is cut down to
// the total. For 3/4 plus 0/-2 the total becomes 2, so online falls from 3 to 2. For 1/1 plus 0/-5
// the total stops at 0 and takes online with it.
TEST_F(AreaStoredCountsTest, ChangesNeverLeaveNegativeCountsNorMoreOnlineThanTotal) {
    struct Case {
        ElementCount stored;
        ElementCount change;
        NumberPair expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {-1, 0}, {0, 0}},   // online below 0
        {{3, 4}, {0, -2}, {2, 2}},   // fewer in total than online
        {{1, 1}, {0, -5}, {0, 0}},   // total below 0
        {{0, 2}, {5, 0}, {2, 2}},    // more online than there are
        {{2, 5}, {-1, 2}, {1, 7}},   // both move
    };
    const CArea::Ref area = Create(1, INVALID_ID, "top");
    for (const Case& c : cases) {
        // The replacing form resets the count for each row, so one area serves all cases and their
        // order does not matter.
        area->SetElementCount({{kCamera, c.stored}}, false);
        area->SetElementCount({{kCamera, c.change}}, true);
        EXPECT_EQ(StoredCount(area, kCamera), c.expected)
            << c.stored.online_num << "/" << c.stored.total_num << " + " << c.change.online_num << "/"
            << c.change.total_num;
    }
}

// A change merges into the stored map: the door entry is made from 0/0 plus 1/2, and the camera
// entry, which the change does not name, stays at 0/3.
TEST_F(AreaStoredCountsTest, ChangeOfATypeNotStoredStartsFromZero) {
    const CArea::Ref area = Create(1, INVALID_ID, "top");
    area->SetElementCount({{kCamera, {0, 3}}}, false);
    area->SetElementCount({{kDoor, {1, 2}}}, true);
    EXPECT_EQ(StoredCount(area, kDoor), NumberPair(1, 2));
    EXPECT_EQ(StoredCount(area, kCamera), NumberPair(0, 3));
}

// An empty change and a change of 0/0 still make the leaf send its notice and record, once per
// call. The top and the middle are watched as well, so their absence from the lines shows that
// nothing travels upwards.
TEST_F(AreaStoredCountsTest, ChangesWithoutEffectAreToldByTheAreaAlone) {
    BuildChain();
    for (const CArea::Ref& area : {top, middle, leaf}) {
        Watch(area);
    }
    leaf->SetElementCount({}, true);
    leaf->SetElementCount({{kCamera, {0, 0}}}, true);
    EXPECT_EQ(Settled(), (Lines{"notice 3 35 4294967295", "record 3 8  1001", "notice 3 35 4294967295",
                                "record 3 8  1001"}));
    // A change of 0/0 does not even create an entry for its type, so the map stays empty.
    EXPECT_TRUE(leaf->ToStruct().element_counts.empty());
}

// Replacing skips the correction applied to changes: -1/-1 is stored as given. It also skips the
// ancestors, so the top keeps an empty map and, though watched, sends nothing.
TEST_F(AreaStoredCountsTest, ReplacingTakesTheMapAsItIsAndTellsOnlyTheArea) {
    BuildChain();
    Watch(top);
    Watch(leaf);
    leaf->SetElementCount({{kCamera, {5, 9}}, {kDoor, {-1, -1}}}, false);
    EXPECT_EQ(StoredCount(leaf, kCamera), NumberPair(5, 9));
    EXPECT_EQ(StoredCount(leaf, kDoor), NumberPair(-1, -1));
    EXPECT_TRUE(top->ToStruct().element_counts.empty());
    EXPECT_EQ(Settled(), (Lines{"notice 3 35 4294967295", "record 3 8  1001"}));
}

// The walk up the parents must end quietly when a parent id finds no area. The orphan itself still
// gets its count and its single notice.
TEST_F(AreaStoredCountsTest, MissingParentEndsThePropagation) {
    const CArea::Ref orphan = Create(2, INVALID_ID, "orphan");
    orphan->ModofyAreaInfo(AreaRecord(2, 1, "orphan"));  // names a parent nobody holds
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());         // its own notice goes before the watch
    Watch(orphan);
    orphan->SetElementCount({{kCamera, {1, 1}}}, true);
    EXPECT_EQ(StoredCount(orphan, kCamera), NumberPair(1, 1));
    EXPECT_EQ(Settled(), (Lines{"notice 2 35 4294967295", "record 2 8  1001"}));
}

// An area that is its own parent would be met again on the way up. The count of 1/1 and the single
// notice show that the change is applied once and that the walk ends.
TEST_F(AreaStoredCountsTest, AreaNamingItselfAsParentIsChangedOnce) {
    const CArea::Ref area = Create(5, INVALID_ID, "loop");
    area->ModofyAreaInfo(AreaRecord(5, 5, "loop"));
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    Watch(area);
    area->SetElementCount({{kCamera, {1, 1}}}, true);
    EXPECT_EQ(StoredCount(area, kCamera), NumberPair(1, 1));
    EXPECT_EQ(Settled(), (Lines{"notice 5 35 4294967295", "record 5 8  1001"}));
}

TEST_F(AreaStoredCountsTest, StoredCountReadsFallBackOnThePlacementsOfTheSubTree) {
    BuildChain();
    auto info = std::make_shared<Inventory::CCustomResourceInfo>();
    info->SetVal_id(900);
    // The placement sits in the leaf, two levels below the top, so the top can find it only by
    // searching its sub-tree.
    info->SetVal_area_id({3});
    info->SetVal_method(0);
    auto batch = std::make_shared<Inventory::CCustomResourceInArea>();
    batch->SetVal_source_type(comm_method::RESOURCE_EMAP);
    batch->SetVal_resource_data({info});
    Manager().SetCustomResourceInfoInArea(batch);

    std::shared_ptr<Inventory::CElementCount> count;
    // No stored counts at all: the summed form cannot answer.
    top->GetElementCounts({kCamera, comm_method::RESOURCE_EMAP}, count);
    EXPECT_EQ(Pair(count), NumberPair(-1, -1));
    // One type at a time falls back on the placements below the area.
    top->GetElementCount(comm_method::RESOURCE_EMAP, count);
    EXPECT_EQ(Pair(count), NumberPair(1, 1));
    top->GetElementCount(kCamera, count);
    EXPECT_EQ(Pair(count), NumberPair(0, 0));

    // From here on the top has stored counts, so the summed form can answer. The e-map type is
    // left out of the map and still comes from the placement.
    top->SetElementCount({{kCamera, {2, 5}}, {kDoor, {1, 1}}}, false);
    // Camera 2/5 counted twice plus placement 1/1 gives 5/11. The stored door count of 1/1 is not
    // asked for and stays out.
    top->GetElementCounts({kCamera, comm_method::RESOURCE_EMAP, kCamera}, count);
    EXPECT_EQ(Pair(count), NumberPair(5, 11));  // the camera twice, the e-map placement once
    // No types asked gives 0/0 rather than -1/-1, because stored counts exist by now.
    top->GetElementCounts({}, count);
    EXPECT_EQ(Pair(count), NumberPair(0, 0));
}

// ---- Live counts ---------------------------------------------------------------------------------

class AreaLiveCountTest : public CAreaElementsTest {
protected:
    static std::shared_ptr<Inventory::CFilterAreaParam> Filter(std::vector<comm_method::ResourceType> types) {
        auto filter = std::make_shared<Inventory::CFilterAreaParam>();
        filter->GetDataPtr()->vc_types = std::move(types);
        return filter;
    }
    // Passing a filter instead of a type selects the overload that counts the elements in the
    // store, not the numbers kept by the area.
    static NumberPair LiveCount(const CArea::Ref& area, std::vector<comm_method::ResourceType> types) {
        std::shared_ptr<Inventory::CElementCount> count;
        area->GetElementCount(Filter(std::move(types)), count);
        return Pair(count);
    }
};

// One camera is in the store, yet the answer is -1/-1 instead of 1: a partial number is never
// given out while the list may be incomplete.
TEST_F(AreaLiveCountTest, CamerasCannotBeCountedWhileNotAllAreDownloaded) {
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    Store().CreateCameraElement(CameraIn(10, 1), false);
    EXPECT_EQ(LiveCount(top, {kCamera}), NumberPair(-1, -1));
    // One type not downloaded spoils the whole count.
    EXPECT_EQ(LiveCount(top, {kDoor, kCamera}), NumberPair(-1, -1));
    // An unknown count is not zero, so the area is not reported as empty.
    EXPECT_FALSE(top->FilterEmptyArea(Filter({kCamera})));
}

// Doors 20, 21 and 22 lie in the top's sub-tree and two of them are online, which gives 2/3. Door
// 23 belongs to an unrelated area and is not counted. From area 2 only doors 21 and 22 are seen,
// hence 1/2.
TEST_F(AreaLiveCountTest, CountsTheSubTreeOnlineAndTotal) {
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    const CArea::Ref below = Create(2, 1, "below");
    Create(3, INVALID_ID, "elsewhere");
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(20, 1, kDoor, true), false);
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(21, 2, kDoor, false), false);
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(22, 2, kDoor, true), false);
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(23, 3, kDoor, true), false);
    EXPECT_EQ(LiveCount(top, {kDoor}), NumberPair(2, 3));
    EXPECT_EQ(LiveCount(below, {kDoor}), NumberPair(1, 2));
    EXPECT_EQ(LiveCount(top, {kDoor, kDoor}), NumberPair(4, 6));  // a type listed twice counts twice
    EXPECT_FALSE(top->FilterEmptyArea(Filter({kDoor})));
}

TEST_F(AreaLiveCountTest, TypeWithoutElementsIsCountedFromThePlacements) {
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    Create(2, 1, "below");
    std::vector<std::shared_ptr<Inventory::CCustomResourceInfo>> infos;
    for (ID id : {900u, 901u, 902u}) {
        auto info = std::make_shared<Inventory::CCustomResourceInfo>();
        info->SetVal_id(id);
        // Placement 900 goes into the top itself, 901 and 902 into the area below, so the total of
        // 3 needs both levels.
        info->SetVal_area_id({id == 900u ? 1u : 2u});
        info->SetVal_method(0);
        infos.push_back(info);
    }
    const auto placed = comm_method::RESOURCE_OTHER_ELEMENT_1026;
    auto batch = std::make_shared<Inventory::CCustomResourceInArea>();
    batch->SetVal_source_type(placed);
    batch->SetVal_resource_data(infos);
    Manager().SetCustomResourceInfoInArea(batch);
    // The store holds no element of this type, so all three come from the placements, and each
    // counts as online.
    EXPECT_EQ(LiveCount(top, {placed}), NumberPair(3, 3));
}

TEST_F(AreaLiveCountTest, EmptinessNeedsAFilterWithTypesAndACountOfZero) {
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    EXPECT_FALSE(top->FilterEmptyArea(nullptr));
    // A filter without types would count to zero, but it asks for nothing, so it must not make an
    // area look empty.
    EXPECT_FALSE(top->FilterEmptyArea(Filter({})));
    EXPECT_TRUE(top->FilterEmptyArea(Filter({kDoor})));
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(20, 1, kDoor), false);
    // The door is offline, as KindIn makes it by default. Emptiness therefore goes by the total
    // and not by the online number.
    EXPECT_FALSE(top->FilterEmptyArea(Filter({kDoor})));
}

TEST_F(AreaLiveCountTest, NullFilterLeavesTheResultAsItWas) {
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    auto count = std::make_shared<Inventory::CElementCount>(ElementCount{7, 8});
    const auto before = count;
    // The typed empty pointer picks the filter overload. Comparing pointers shows that the
    // caller's object was not replaced, and the pair shows that its numbers were not written.
    top->GetElementCount(std::shared_ptr<Inventory::CFilterAreaParam>(), count);
    EXPECT_EQ(count, before);
    EXPECT_EQ(Pair(count), NumberPair(7, 8));
}

TEST_F(AreaLiveCountTest, FilterOnlineStateAppliesToTheElements) {
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(20, 1, kDoor, true), false);
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(21, 1, kDoor, false), false);
    auto filter = Filter({kDoor});
    // With this value only door 21, the offline one, passes, so the total drops to 1 along with
    // the online number of 0.
    filter->GetDataPtr()->online_element = static_cast<Inventory::CFilterAreaParam::OnlineState>(0);
    std::shared_ptr<Inventory::CElementCount> count;
    top->GetElementCount(filter, count);
    EXPECT_EQ(Pair(count), NumberPair(0, 1));
}

}  // namespace
}  // namespace AreaElementsTest
