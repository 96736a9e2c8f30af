// The area factory: creations in passes (children may come before their
// parents), then modifications, deletions and the top areas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "Download/ResourceFactory.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace AreaDownloadTest {
namespace {

using Inventory::CAreaFactory;
using Inventory::CAreaManager;
using Inventory::INVALID_ID;

Inventory::CmsArea Area(Inventory::ID id, Inventory::ID parent, int method, const std::string& name = "") {
    Inventory::CmsArea area;
    area.id = id;
    area.parent_id = parent;
    area.workstation_id = 0;
    area.method = method;
    area.name = name.empty() ? "area " + std::to_string(id) : name;
    return area;
}

Inventory::CmsAreaList List(std::vector<Inventory::CmsArea> areas) {
    Inventory::CmsAreaList list;
    list.area_list = std::move(areas);
    return list;
}

std::string NameOf(Inventory::ID id) {
    auto area = CAreaManager::Instance().FindAreaByID(id);
    return area ? area->GetName() : "<none>";
}

class AreaFactoryTest : public ::testing::Test {
protected:
    InventoryTest::CScopedStoreReset tree{InventoryTest::Part::kAreas};
};

TEST_F(AreaFactoryTest, ChildrenListedBeforeTheirParentsAreCreatedLevelByLevel) {
    const Inventory::CmsAreaList list = List({Area(4, 3, 0), Area(3, 2, 0), Area(2, 1, 0), Area(1, INVALID_ID, 0)});
    EXPECT_TRUE(CAreaFactory::CreateAreasFromRawData(&list, 0, -1));
    EXPECT_EQ(HeldParent(1), INVALID_ID);
    EXPECT_EQ(HeldParent(2), 1);
    EXPECT_EQ(HeldParent(3), 2);
    EXPECT_EQ(HeldParent(4), 3);
}

TEST_F(AreaFactoryTest, AnOrphanIsDroppedAndItsSiblingsAreCreated) {
    const Inventory::CmsAreaList list = List({Area(1, INVALID_ID, 0), Area(5, 77, 0), Area(2, 1, 0), Area(3, 1, 0)});
    EXPECT_TRUE(CAreaFactory::CreateAreasFromRawData(&list, 0, -1));
    EXPECT_EQ(HeldParent(5), -2);
    EXPECT_EQ(HeldParent(2), 1);
    EXPECT_EQ(HeldParent(3), 1);
}

TEST_F(AreaFactoryTest, MethodsModifyDeleteAndIgnore) {
    const Inventory::CmsAreaList seed = List({Area(1, INVALID_ID, 0), Area(2, 1, 0), Area(3, 1, 0), Area(4, 1, 0)});
    CAreaFactory::CreateAreasFromRawData(&seed, 0, -1);

    const Inventory::CmsAreaList changes = List({
        Area(2, 1, 1, "renamed"),        // modified
        Area(3, 1, 2),                   // deleted
        Area(4, 1, 3, "not a method"),   // ignored
        Area(1, INVALID_ID, 0, "again"), // added, but known: applied as a modification
        Area(5, 2, 0),                   // added below a modified area
    });
    EXPECT_TRUE(CAreaFactory::CreateAreasFromRawData(&changes, 0, 12));
    EXPECT_EQ(NameOf(2), "renamed");
    EXPECT_EQ(NameOf(3), "<none>");
    EXPECT_EQ(NameOf(4), "area 4");
    EXPECT_EQ(NameOf(1), "again");
    EXPECT_EQ(HeldParent(5), 2);
}

TEST_F(AreaFactoryTest, AModificationMovesAnArea) {
    const Inventory::CmsAreaList seed = List({Area(1, INVALID_ID, 0), Area(2, INVALID_ID, 0), Area(3, 1, 0)});
    CAreaFactory::CreateAreasFromRawData(&seed, 0, -1);
    const Inventory::CmsAreaList move = List({Area(3, 2, 1)});
    CAreaFactory::CreateAreasFromRawData(&move, 0, 5);
    EXPECT_EQ(HeldParent(3), 2);
}

TEST_F(AreaFactoryTest, TheElementStoreKeepsNamesOnlyForAreasTheTreeLacks) {
    Inventory::CElementManagerInner& store = Inventory::CElementManagerInner::Instance();
    store.AddAreaInfor(1, "named by an element");
    const Inventory::CmsAreaList seed = List({Area(1, INVALID_ID, 0), Area(2, 1, 0)});
    CAreaFactory::CreateAreasFromRawData(&seed, 0, -1);
    std::string name;
    EXPECT_FALSE(store.GetAreaNameByID(1, name)) << "the tree holds area 1 now";

    // A move below its own child is refused: the name stays findable.
    const Inventory::CmsAreaList cycle = List({Area(1, 2, 1, "looped")});
    CAreaFactory::CreateAreasFromRawData(&cycle, 0, 4);
    EXPECT_EQ(HeldParent(1), INVALID_ID);
    EXPECT_TRUE(store.GetAreaNameByID(1, name));
    EXPECT_EQ(name, "looped");
    store.DeleteAreaInfor(1);
}

TEST_F(AreaFactoryTest, OnlyChangeDownloadsAnnounceNewAreas) {
    std::string text;
    CAreaManager::Instance().GetAreaSendMsg(text, {1010});  // empties the set of changed areas

    const Inventory::CmsAreaList quiet = List({Area(1, INVALID_ID, 0)});
    CAreaFactory::CreateAreasFromRawData(&quiet, 0, -1);
    std::string afterFull;
    CAreaManager::Instance().GetAreaSendMsg(afterFull, {1010});
    EXPECT_EQ(afterFull, "") << "a full download creates quietly";

    const Inventory::CmsAreaList announced = List({Area(2, 1, 0)});
    CAreaFactory::CreateAreasFromRawData(&announced, 0, 57);
    std::string afterChange;
    CAreaManager::Instance().GetAreaSendMsg(afterChange, {1010});
    EXPECT_NE(afterChange, "");
}

TEST_F(AreaFactoryTest, AnEmptyListStillReplacesTheSitesTopAreas) {
    Inventory::TopAreaStruct top;
    top.id = 1;
    top.workstation_id = 0;
    CAreaManager::Instance().SetTopAreaInfo(0, {top});

    Inventory::CmsAreaList empty;
    EXPECT_TRUE(CAreaFactory::CreateAreasFromRawData(&empty, 0, 3));
    std::vector<Inventory::TopAreaStruct> tops;
    EXPECT_FALSE(CAreaManager::Instance().GetTopAreas(0, tops)) << "the site has no top areas recorded any more";
    EXPECT_TRUE(CAreaFactory::CreateAreasFromRawData(nullptr, 0, 3));
}

}  // namespace
}  // namespace AreaDownloadTest
