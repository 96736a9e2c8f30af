// The views, view groups and favourites held as the server's texts: full
// downloads stored, incremental ones handed to the registered callbacks, and
// the changed-views report handed over once.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Resource/Entity/Favorites/FavoritesMgr.h"
#include "Resource/ViewGroupManager.h"

namespace PeripheryTest {
namespace {

using Inventory::CFavoritesMgr;
using Inventory::CViewGroupManager;

class ViewGroupManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        manager().SetViewsUpdateCallback({});
        manager().SetViewGroupsUpdateCallback({});
        manager().UninitManager();
    }
    static CViewGroupManager& manager() { return CViewGroupManager::Instance(); }
    static std::string Views() {
        std::string text;
        manager().GetViewsData(text);
        return text;
    }
    static std::string ViewGroups() {
        std::string text;
        manager().GetViewGroupsData(text);
        return text;
    }
};

TEST_F(ViewGroupManagerTest, AFullDownloadIsStoredAndAnIncrementalOneGoesOnlyToTheCallback) {
    manager().AddViewsData(R"({"views":1})");
    manager().AddViewGroupsData(R"({"groups":1})");
    std::vector<std::string> views;
    std::vector<std::string> groups;
    manager().SetViewsUpdateCallback([&views](const std::string& text) { views.push_back(text); });
    manager().SetViewGroupsUpdateCallback([&groups](const std::string& text) { groups.push_back(text); });

    manager().UpdateViewsData(R"({"views":2})");
    manager().UpdateViewGroupsData(R"({"groups":2})");

    EXPECT_EQ(Views(), R"({"views":1})");
    EXPECT_EQ(ViewGroups(), R"({"groups":1})");
    EXPECT_EQ(views, (std::vector<std::string>{R"({"views":2})"}));
    EXPECT_EQ(groups, (std::vector<std::string>{R"({"groups":2})"}));
}

TEST_F(ViewGroupManagerTest, AnIncrementalBodyWithoutACallbackIsDropped) {
    manager().AddViewsData("full");
    manager().UpdateViewsData("increment");
    EXPECT_EQ(Views(), "full");
}

TEST_F(ViewGroupManagerTest, OnlyTheViewsMarkTheDownloadEvenWhenEmpty) {
    manager().AddViewGroupsData("groups");
    EXPECT_FALSE(manager().IsViewDownloadSuccess());
    manager().AddViewsData("");
    EXPECT_TRUE(manager().IsViewDownloadSuccess());
}

TEST_F(ViewGroupManagerTest, UninitForgetsTheTextsButKeepsTheCallbacks) {
    manager().AddViewsData("views");
    manager().AddViewGroupsData("groups");
    manager().SetResourceChangedViews({{comm_method::RESOURCE_CAMERA, {5}}});
    std::vector<std::string> views;
    manager().SetViewsUpdateCallback([&views](const std::string& text) { views.push_back(text); });

    manager().UninitManager();

    EXPECT_EQ(Views(), "");
    EXPECT_EQ(ViewGroups(), "");
    EXPECT_FALSE(manager().IsViewDownloadSuccess());
    Inventory::ChangedViewsMap changed;
    manager().GetResourceChangedViews(changed);
    EXPECT_TRUE(changed.empty());
    manager().UpdateViewsData("after");
    EXPECT_EQ(views, (std::vector<std::string>{"after"}));
}

TEST_F(ViewGroupManagerTest, TheChangedViewsReportIsHandedOverOnce) {
    const Inventory::ChangedViewsMap report{{comm_method::RESOURCE_CAMERA, {5, 6}},
                                            {comm_method::RESOURCE_DOOR, {9}}};
    manager().SetResourceChangedViews(report);
    Inventory::ChangedViewsMap first;
    Inventory::ChangedViewsMap second{{comm_method::RESOURCE_RADAR, {1}}};
    manager().GetResourceChangedViews(first);
    manager().GetResourceChangedViews(second);
    EXPECT_EQ(first, report);
    EXPECT_TRUE(second.empty());
}

TEST_F(ViewGroupManagerTest, ACallbackMayReplaceItselfWhileTheDownloadThreadDelivers) {
    std::atomic<int> calls{0};
    manager().SetViewsUpdateCallback([&calls](const std::string&) {
        ++calls;
        // Registering from inside a delivery must not wait for the delivery.
        manager().SetViewsUpdateCallback([&calls](const std::string&) { calls += 100; });
    });
    std::thread download([] { manager().UpdateViewsData("one"); });
    download.join();
    manager().UpdateViewsData("two");
    EXPECT_EQ(calls.load(), 101);
}

TEST_F(ViewGroupManagerTest, ConcurrentReadersSeeWholeTextsWhileTheDownloadStoresThem) {
    const std::string a(4096, 'a');
    const std::string b(4096, 'b');
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const std::string text = Views();
            if (!text.empty() && text != a && text != b) {
                ++torn;
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        manager().AddViewsData(i % 2 == 0 ? a : b);
    }
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

class FavoritesMgrTest : public ::testing::Test {
protected:
    void SetUp() override { CFavoritesMgr::Instance().UninitManager(); }
    void TearDown() override { CFavoritesMgr::Instance().UninitManager(); }
    static CFavoritesMgr& manager() { return CFavoritesMgr::Instance(); }
    static std::pair<std::string, std::string> Texts() {
        std::pair<std::string, std::string> texts;
        manager().GetMyFavoritesData(texts.first);
        manager().GetShareFavoritesData(texts.second);
        return texts;
    }
};

TEST_F(FavoritesMgrTest, AFullDownloadStoresBothTextsAndAnIncrementalOneChangesNeither) {
    std::vector<std::pair<std::string, std::string>> updates;
    manager().SetFavoritesUpdateCallback(
        [&updates](const std::string& mine, const std::string& shared) { updates.emplace_back(mine, shared); });
    EXPECT_FALSE(manager().IsFavoriteDownloadSuccess());

    manager().AddFavoritesData("A", "B");
    manager().UpdateFavoritesData("C", "D");

    EXPECT_TRUE(manager().IsFavoriteDownloadSuccess());
    EXPECT_EQ(Texts(), std::make_pair(std::string("A"), std::string("B")));
    EXPECT_EQ(updates, (std::vector<std::pair<std::string, std::string>>{{"C", "D"}}));
}

TEST_F(FavoritesMgrTest, UninitForgetsTheTextsAndTheCallback) {
    int calls = 0;
    manager().SetFavoritesUpdateCallback([&calls](const std::string&, const std::string&) { ++calls; });
    manager().AddFavoritesData("A", "B");

    manager().UninitManager();
    manager().UpdateFavoritesData("C", "D");

    EXPECT_FALSE(manager().IsFavoriteDownloadSuccess());
    EXPECT_EQ(Texts(), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace PeripheryTest
