// Tree edits: children created, deleted, moved (between parents and to and
// from the root list), the refused loops, sub-tree clears and listings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaFixture.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"
#include "support/LogCapture.h"

namespace AreaTest {
namespace {

class AreaTreeTest : public CAreaTest {
protected:
    // 1(2(4), 3)
    void BuildSmallTree() {
        Create(1, INVALID_ID, "A");
        Create(2, 1, "B");
        Create(4, 2, "D");
        Create(3, 1, "C");
    }
    static std::vector<ID> ChildrenOf(ID id, bool deep) {
        std::vector<CArea::Ref> out;
        Manager().FindAreaByID(id)->GetAllChildAreas(out, deep);
        return IdsOf(out);
    }
    static std::vector<ID> Roots(ID site = 0) {
        std::vector<CArea::Ref> out;
        Manager().GetAllNoParentsAreas(out, site);
        return IdsOf(out);
    }
    // Places one custom resource of type 1002 in each area of `areas`.
    static void PlaceDoors(const std::vector<ID>& areas) {
        auto batch = std::make_shared<Inventory::CCustomResourceInArea>();
        batch->SetVal_source_type(comm_method::RESOURCE_DOOR);
        std::vector<std::shared_ptr<Inventory::CCustomResourceInfo>> infos;
        for (ID area : areas) {
            auto info = std::make_shared<Inventory::CCustomResourceInfo>();
            info->SetVal_id(area + 1000);
            info->SetVal_area_id({area});
            infos.push_back(info);
        }
        batch->SetVal_resource_data(infos);
        Manager().SetCustomResourceInfoInArea(batch);
    }
    static std::shared_ptr<Inventory::CFilterAreaParam> FilterOf(std::vector<comm_method::ResourceType> types) {
        auto filter = std::make_shared<Inventory::CFilterAreaParam>();
        filter->SetVal_vc_types(types);
        return filter;
    }
};

TEST_F(AreaTreeTest, ChildCreatedWithNotificationIsToldToTheParent) {
    CArea::Ref parent = Create(1, INVALID_ID, "A");
    Watch(parent);
    CArea::Ref child = Manager().CreateArea(AreaRecord(2, 1, "B"), true);
    ASSERT_TRUE(child);
    EXPECT_EQ(Manager().FindAreaByID(2), child);
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 1 0 2", "record 1 3 2 1010"}));
}

TEST_F(AreaTreeTest, ChildCreatedSilentlyIsIndexedButNotTold) {
    CArea::Ref parent = Create(1, INVALID_ID, "A");
    Watch(parent);
    CArea::Ref child = parent->CreateChildArea(AreaRecord(2, 1, "B"), false);
    ASSERT_TRUE(child);
    EXPECT_EQ(Manager().FindAreaByID(2), child);
    EXPECT_EQ(parent->GetChildAreaCount(), 1u);
    EXPECT_TRUE(Settled().empty());
}

TEST_F(AreaTreeTest, ChildOfAnotherParentIsRefused) {
    CArea::Ref parent = Create(1, INVALID_ID, "A");
    EXPECT_FALSE(parent->CreateChildArea(AreaRecord(2, 5, "B"), true));
    EXPECT_FALSE(Manager().FindAreaByID(2));
    EXPECT_EQ(parent->GetChildAreaCount(), 0u);
}

TEST_F(AreaTreeTest, DeletingAChildClearsItsSubTreeFirst) {
    BuildSmallTree();
    Create(5, 4, "E");  // 1(2(4(5)), 3)
    Watch(Manager().FindAreaByID(1));
    Watch(Manager().FindAreaByID(2));
    Watch(Manager().FindAreaByID(4));
    CArea::Ref held = Manager().FindAreaByID(2);

    ASSERT_TRUE(Manager().DeleteArea(2));
    // The grandchildren go first, told by their own parents, with no
    // records; then the parent tells of the child, notice and record.
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 4 1 5", "notice 2 1 4", "notice 1 1 2",
                                                    "record 1 4 2 1010"}));
    for (ID gone : {2u, 4u, 5u}) {
        EXPECT_FALSE(Manager().FindAreaByID(gone)) << gone;
    }
    EXPECT_EQ(ChildrenOf(1, true), (std::vector<ID>{3}));
    EXPECT_EQ(held->GetName(), "B");  // holders may still read it
}

TEST_F(AreaTreeTest, DeletingARootRemovesItsWholeSubTree) {
    BuildSmallTree();
    InventoryTest::LogCapture capture;
    ASSERT_TRUE(Manager().DeleteArea(1));
    for (ID gone : {1u, 2u, 3u, 4u}) {
        EXPECT_FALSE(Manager().FindAreaByID(gone)) << gone;
    }
    EXPECT_TRUE(Roots().empty());
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryInfo"),
              (std::vector<std::string>{"[DeleteArea][CAreaManager::DeleteArea] Success"}));
}

TEST_F(AreaTreeTest, MovingBetweenParentsTellsBothAndKeepsTheSubTree) {
    BuildSmallTree();
    Watch(Manager().FindAreaByID(1));
    Watch(Manager().FindAreaByID(3));

    ASSERT_TRUE(Manager().ModifyArea(AreaRecord(2, 3, "B")));  // 2 moves from 1 to 3
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 1 1 2", "record 1 4 2 1010", "notice 3 0 2",
                                                    "record 3 3 2 1010"}));
    EXPECT_EQ(ChildrenOf(1, true), (std::vector<ID>{3, 2, 4}));
    EXPECT_EQ(Manager().FindAreaByID(2)->GetParentID(), 3u);
}

TEST_F(AreaTreeTest, MovingToTheRootListAppendsAndTellsTheSite) {
    BuildSmallTree();
    Create(10, INVALID_ID, "Other root");
    Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(0));
    ListenTo(11000, "0");
    Watch(Manager().FindAreaByID(1));
    InventoryTest::LogCapture capture;

    ASSERT_TRUE(Manager().ModifyArea(AreaRecord(2, INVALID_ID, "B")));
    EXPECT_EQ(Roots(), (std::vector<ID>{1, 10, 2}));
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryInfo"),
              (std::vector<std::string>{"[ModifyArea][CAreaManager::CreateArea] Success. Area ID: 2"}));
    const std::vector<std::string> lines = Settled();
    EXPECT_EQ(lines, (std::vector<std::string>{"notice 1 1 2", "record 1 4 2 1010", "record 0 3 2 1010"}));
    EXPECT_EQ(ChildrenOf(2, true), (std::vector<ID>{4}));
}

TEST_F(AreaTreeTest, MovingARootBelowAnAreaLeavesTheRootList) {
    BuildSmallTree();
    Create(10, INVALID_ID, "Other root");
    Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(0));
    ListenTo(11000, "0");
    Watch(Manager().FindAreaByID(4));

    ASSERT_TRUE(Manager().ModifyArea(AreaRecord(10, 4, "Other root")));
    EXPECT_EQ(Roots(), (std::vector<ID>{1}));
    EXPECT_EQ(ChildrenOf(1, true), (std::vector<ID>{2, 4, 10, 3}));
    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 0 4 10 1010", "notice 4 0 10", "record 4 3 10 1010"}));
}

TEST_F(AreaTreeTest, MovesThatWouldCloseALoopAreRefused) {
    struct Case {
        const char* what;
        ID area;
        ID newParent;
    };
    const Case cases[] = {
        {"below itself", 2, 2},
        {"below its child", 2, 4},
        {"root below its grandchild", 1, 4},
        {"root below itself", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        BuildSmallTree();
        const ID oldParent = Manager().FindAreaByID(c.area)->GetParentID();
        InventoryTest::LogCapture capture;

        EXPECT_FALSE(Manager().ModifyArea(AreaRecord(c.area, c.newParent, "moved")));
        EXPECT_EQ(ManagerLines(capture, "ClientInventoryError").size(), 1u);
        EXPECT_EQ(Manager().FindAreaByID(c.area)->GetParentID(), oldParent);
        EXPECT_NE(Manager().FindAreaByID(c.area)->GetName(), "moved");
        EXPECT_EQ(Roots(), (std::vector<ID>{1}));
        EXPECT_EQ(ChildrenOf(1, true), (std::vector<ID>{2, 4, 3}));
        std::string message = "untouched";
        Manager().GetAreaSendMsg(message, {1010});
        EXPECT_EQ(message, "untouched");  // nothing was queued
    }
}

TEST_F(AreaTreeTest, AttachBelowADescendantIsRefusedByTheParentToo) {
    BuildSmallTree();
    CArea::Ref top = Manager().FindAreaByID(1);
    CArea::Ref grandchild = Manager().FindAreaByID(4);
    // A record that names the grandchild as parent, as a careless caller
    // might apply it before attaching.
    top->ModofyAreaInfo(AreaRecord(1, 4, "A"));
    InventoryTest::LogCapture capture;
    grandchild->ModifyChildAreaParent(top, true);
    EXPECT_EQ(grandchild->GetChildAreaCount(), 0u);
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryError").size(), 1u);
}

TEST_F(AreaTreeTest, UpwardWalksEndInADamagedTree) {
    BuildSmallTree();
    // Parent ids that run in a loop 2 -> 4 -> 2, made behind the manager's back.
    Manager().FindAreaByID(2)->ModofyAreaInfo(AreaRecord(2, 4, "B"));
    CArea::Ref d = Manager().FindAreaByID(4);

    std::vector<std::pair<ID, std::string>> path;
    d->GetAreaPath(path);
    EXPECT_EQ(path, (std::vector<std::pair<ID, std::string>>{{2, "B"}, {4, "D"}}));
    std::vector<CArea::Ref> parents;
    d->GetParentAreaPath(parents);
    EXPECT_EQ(IdsOf(parents), (std::vector<ID>{2}));

    std::string message;
    Manager().GetAreaSendMsg(message, {1010}, {4});
    EXPECT_FALSE(message.empty());
    // A self-parent ends at once.
    CArea::Ref self(new CArea(AreaRecord(50, 50, "Self")));
    parents.clear();
    self->GetParentAreaPath(parents);
    EXPECT_TRUE(parents.empty());
}

TEST_F(AreaTreeTest, PathsRunFromTheTopDownAndAppendAfterThem) {
    BuildSmallTree();
    std::vector<std::pair<ID, std::string>> path{{99, "kept"}};
    Manager().FindAreaByID(4)->GetAreaPath(path);
    EXPECT_EQ(path, (std::vector<std::pair<ID, std::string>>{{1, "A"}, {2, "B"}, {4, "D"}, {99, "kept"}}));
    path.clear();
    Manager().FindAreaByID(1)->GetAreaPath(path);
    EXPECT_EQ(path, (std::vector<std::pair<ID, std::string>>{{1, "A"}}));
}

TEST_F(AreaTreeTest, SubTreeClearRemovesEverythingBelowButTheAreaStays) {
    BuildSmallTree();
    Watch(Manager().FindAreaByID(1));
    Watch(Manager().FindAreaByID(2));
    CArea::Ref top = Manager().FindAreaByID(1);

    top->ClearResource();
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 2 1 4", "notice 1 1 2", "notice 1 1 3"}));
    EXPECT_EQ(Manager().FindAreaByID(1), top);
    EXPECT_EQ(top->GetChildAreaCount(), 0u);
    for (ID gone : {2u, 3u, 4u}) {
        EXPECT_FALSE(Manager().FindAreaByID(gone)) << gone;
    }
    EXPECT_EQ(Manager().GetAreaTotalNum(0), 1u);
}

TEST_F(AreaTreeTest, DeepListingIsPreOrderAndAppends) {
    BuildSmallTree();
    std::vector<CArea::Ref> out{Manager().FindAreaByID(3)};
    Manager().FindAreaByID(1)->GetAllChildAreas(out, true);
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{3, 2, 4, 3}));
    EXPECT_EQ(ChildrenOf(1, false), (std::vector<ID>{2, 3}));
}

TEST_F(AreaTreeTest, FilteredListingJudgesOnlyDirectChildren) {
    BuildSmallTree();  // 1(2(4), 3)
    Create(5, 3, "E");
    PlaceDoors({2});  // 2 holds something; 4 below it, 3 and 5 hold nothing
    ASSERT_TRUE(Manager().FindAreaByID(4)->FilterEmptyArea(FilterOf({comm_method::RESOURCE_DOOR})));

    std::vector<CArea::Ref> out;
    Manager().FindAreaByID(1)->GetAllChildAreas(out, true, FilterOf({comm_method::RESOURCE_DOOR}));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{2, 4}));

    out.clear();
    PlaceDoors({5});  // a sub-area's content makes its parent non-empty
    Manager().FindAreaByID(1)->GetAllChildAreas(out, false, FilterOf({comm_method::RESOURCE_DOOR}));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{2, 3}));
}

TEST_F(AreaTreeTest, FilterWithoutTypesOrNotYetDownloadedFindsNothingEmpty) {
    BuildSmallTree();
    CArea::Ref top = Manager().FindAreaByID(1);
    EXPECT_FALSE(top->FilterEmptyArea(nullptr));
    EXPECT_FALSE(top->FilterEmptyArea(FilterOf({})));
    // Cameras count only once every camera is held: (-1, -1), not empty.
    std::shared_ptr<Inventory::CElementCount> count;
    top->GetElementCount(FilterOf({comm_method::RESOURCE_CAMERA}), count);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->GetVal_total_num(), -1);
    EXPECT_EQ(count->GetVal_online_num(), -1);
    EXPECT_FALSE(top->FilterEmptyArea(FilterOf({comm_method::RESOURCE_CAMERA})));
    EXPECT_TRUE(top->FilterEmptyArea(FilterOf({comm_method::RESOURCE_DOOR})));
}

TEST_F(AreaTreeTest, FilteredRootListingLeavesOutEmptyRoots) {
    Create(1, INVALID_ID, "A");
    Create(2, INVALID_ID, "B");
    Create(3, 2, "C");
    PlaceDoors({3});
    std::vector<CArea::Ref> out;
    Manager().GetAllNoParentsAreas(out, FilterOf({comm_method::RESOURCE_DOOR}), 0);
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{2}));
}

}  // namespace
}  // namespace AreaTest
