// The view, view-group, favourites and e-map factories on their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/EmapFactory.h"
#include "Download/ViewFactory.h"
#include "LogicalTestSupport.h"

namespace LogicalDownloadsTest {
namespace {

using namespace Inventory;

std::uint32_t Placed(ID area) {
    return CAreaManager::Instance().GetCustomResourceCounts(area, comm_method::RESOURCE_EMAP, false);
}

CmsEmapList EmapList(std::vector<Emap> emaps) {
    CmsEmapList list;
    list.emap_list = std::move(emaps);
    return list;
}

EmapRequestParam ForSite(ID site, int version = -1) {
    EmapRequestParam param;
    param.workstation_id = site;
    param.nVersion = version;
    return param;
}

TEST(TextFactoriesTest, NullListsAreRefused) {
    EXPECT_FALSE(CViewFactory::CreateViewFromRawData(nullptr, -1));
    EXPECT_FALSE(CViewGroupFactory::CreateViewGroupFromRawData(nullptr, 3));
    EXPECT_FALSE(CFavoritesFactory::CreateFavoritesFromRawData(nullptr, -1));
    EXPECT_FALSE(CFavoritesMgr::Instance().IsFavoriteDownloadSuccess());
}

TEST_F(LogicalModelTest, EmapFactoryAppliesEachRecordByItsMethod) {
    const CmsEmapList first = EmapList({MakeEmap(32, {9}, 0), MakeEmap(35, {9}, 0)});
    ASSERT_TRUE(CEmapFactory::CreateEmapFromRawData(&first, ForSite(0)));
    ASSERT_EQ(Placed(9), 2u);
    messages.Clear();

    const CmsEmapList changes = EmapList({
        MakeEmap(31, {7}, 0),  // new
        MakeEmap(32, {7}, 1),  // moved from area 9 to 7
        MakeEmap(35, {9}, 2),  // deleted
        MakeEmap(33, {7}, 2),  // deleted, but never held
        MakeEmap(34, {7}, 5),  // no such change
    });
    EXPECT_TRUE(CEmapFactory::CreateEmapFromRawData(&changes, ForSite(0, 8)));
    CElementManagerInner& store = CElementManagerInner::Instance();
    EXPECT_TRUE(store.FindEmapElementByID(0, 31));
    EXPECT_TRUE(store.FindEmapElementByID(0, 32));
    EXPECT_FALSE(store.FindEmapElementByID(0, 35));
    EXPECT_FALSE(store.FindEmapElementByID(0, 34));
    EXPECT_EQ(Placed(7), 2u);
    EXPECT_EQ(Placed(9), 0u);
    // One notice for the whole list, after the deletions.
    EXPECT_EQ(SentSourceTypes(), std::vector<std::string>{"7000"});
}

// A remote site's area-linked e-maps only replace what stands under their
// areas: no placement and no message.
TEST_F(LogicalModelTest, EmapFactoryRemoteSiteListOnlyReplacesByArea) {
    const CmsEmapList list = EmapList({MakeEmap(41, {7}, 0, 4), MakeEmap(42, {7}, 0, 4)});
    EXPECT_TRUE(CEmapFactory::CreateEmapFromRawData(&list, ForSite(4)));
    CElementManagerInner::RefList<CEmapElement> underArea;
    CElementManagerInner::Instance().GetEmapElementsByAreaIDs(underArea, 7, false);
    EXPECT_EQ(underArea.size(), 2u);
    EXPECT_EQ(Placed(7), 0u);
    EXPECT_TRUE(SentSourceTypes().empty());
}

// An empty list of the central site still reaches the area manager; with
// nothing touched no message is worth sending.
TEST_F(LogicalModelTest, EmapFactoryEmptyCentralListChangesNothing) {
    const CmsEmapList held = EmapList({MakeEmap(31, {7}, 0)});
    ASSERT_TRUE(CEmapFactory::CreateEmapFromRawData(&held, ForSite(0)));
    messages.Clear();
    const CmsEmapList empty;
    EXPECT_TRUE(CEmapFactory::CreateEmapFromRawData(&empty, ForSite(0, 3)));
    EXPECT_TRUE(CEmapFactory::CreateEmapFromRawData(nullptr, ForSite(0, 3)));
    EXPECT_EQ(Placed(7), 1u);
    EXPECT_TRUE(SentSourceTypes().empty());
}

}  // namespace
}  // namespace LogicalDownloadsTest
