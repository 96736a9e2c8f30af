// The area lists of the store after many removals: the elements left keep
// the order in which they entered the area, an element that comes back
// enters at the end, and the counts follow.

#include <gtest/gtest.h>

#include <vector>

#include "Resource/Entity/Logical/Area.h"
#include "element_store/StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CDoorElement;

class CStoreAreaListsTest : public CStoreTest {
protected:
    static std::vector<ID> DoorsOf(ID area) {
        RefList<CDoorElement> doors;
        Inventory::CAreaManager::Instance().FindAreaByID(area)->GetDoorStructOfCurrentArea(doors, false);
        std::vector<ID> ids;
        for (const Ref<CDoorElement>& door : doors) {
            ids.push_back(door->GetID());
        }
        return ids;
    }
};

TEST_F(CStoreAreaListsTest, RemovalsKeepTheEntryOrderOfTheRest) {
    MakeArea(1, INVALID_ID);
    // Entered in an order unlike their ids.
    const std::vector<ID> entered = {50, 10, 40, 20, 30, 60, 70, 15, 25, 35};
    for (const ID id : entered) {
        ASSERT_TRUE(Store().CreateDoorElement(Door(id, 0, 1, id), false));
    }
    Inventory::AreaCountChanges changes;
    // More than half of the list leaves, one at a time and in a batch.
    ASSERT_TRUE(Store().BatchDeleteDoorElements({10}, changes));
    ASSERT_TRUE(Store().BatchDeleteDoorElements({20, 60, 15, 35, 50}, changes));
    EXPECT_EQ(DoorsOf(1), (std::vector<ID>{40, 30, 70, 25}));

    // A door that comes back enters at the end; the others keep their places.
    ASSERT_TRUE(Store().CreateDoorElement(Door(10, 0, 1, 10), false));
    ASSERT_TRUE(Store().BatchDeleteDoorElements({30}, changes));
    EXPECT_EQ(DoorsOf(1), (std::vector<ID>{40, 70, 25, 10}));
    EXPECT_EQ(Inventory::CAreaManager::Instance().FindAreaByID(1)->GetDoorTotalNum(), 4u);
}

TEST_F(CStoreAreaListsTest, AMoveLeavesOneListAndEntersTheOtherAtItsEnd) {
    MakeArea(1, INVALID_ID);
    MakeArea(2, INVALID_ID);
    for (const ID id : {3, 1, 2}) {
        ASSERT_TRUE(Store().CreateDoorElement(Door(id, 0, 1, id), false));
    }
    ASSERT_TRUE(Store().CreateDoorElement(Door(9, 0, 2, 9), false));
    ASSERT_TRUE(Store().ModifyDoorElement(Door(3, 0, 2, 3)));
    EXPECT_EQ(DoorsOf(1), (std::vector<ID>{1, 2}));
    EXPECT_EQ(DoorsOf(2), (std::vector<ID>{9, 3}));
}

}  // namespace
}  // namespace StoreTest
