// The favourites, views and view-group requests against the simulated
// server: the texts pass through whole, and only an exchange without an
// answer (or, for views, an empty one) fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsFavoritesList.h"
#include "Download/WebServiceComm/CmsViewList.h"
#include "PhysicalServerFixture.h"
#include "Resource/ViewGroupManager.h"
#include "central_sim/Endpoints.h"
#include "support/EventJournal.h"
#include "support/FakeTransport.h"

namespace PhysicalRequestsTest {
namespace {

using CentralSim::FaultKind;
namespace Codes = CentralSim::UserViewRecordTypes;

constexpr const char* kFavoritesPath = "/OPCAL/Hornbeam/Platform/V1/LogicalResource/Favorites";
constexpr const char* kViewsPath = "/OPCAL/Hornbeam/Platform/V0/Views";
constexpr const char* kViewGroupsPath = "/OPCAL/Hornbeam/Platform/V0/ViewGroups";

// The names of the records in the array at `path` of an answer text.
std::vector<std::string> NamesIn(const std::string& answer, const std::string& path) {
    std::vector<std::string> names;
    const rapidjson::Document doc = Json(answer);
    const rapidjson::Value* items = CentralSim::FindPath(doc, path);
    if (items != nullptr && items->IsArray()) {
        for (const auto& item : items->GetArray()) {
            names.push_back(CentralSim::GetString(item, "Name"));
        }
    }
    return names;
}

class FavoritesRequestTest : public PhysicalServerTest {
protected:
    void SetUp() override {
        PhysicalServerTest::SetUp();
        Add(Codes::kFavorite, 1, R"({"ID":1,"Type":0,"Name":"mine"})");
        Add(Codes::kFavorite, 2, R"({"ID":2,"Type":1,"Name":"shared"})");
        list.strMyFavoritesData = "earlier own";
        list.strShareFavoritesData = "earlier shared";
    }

    Inventory::CmsFavoritesList list;
};

TEST_F(FavoritesRequestTest, AsksForTheOwnThenTheSharedFavourites) {
    ASSERT_TRUE(Inventory::CmsFavoritesList::GetCmsFavoritesList(list, -1));
    const auto requests = Requests(kFavoritesPath);
    ASSERT_EQ(requests.size(), 2u);
    for (int type = 0; type < 2; ++type) {
        EXPECT_EQ(requests[type].method, "GET");
        EXPECT_EQ(requests[type].bodySetter, "request_data");
        EXPECT_EQ(requests[type].timeoutMs, "30000");
        EXPECT_FALSE(requests[type].pattern.has_value());
        EXPECT_TRUE(BodyIs(requests[type], R"({"FavoritesRequest":{"ClientResourceVersion":-1,"Type":)" +
                                               std::to_string(type) + R"(,"ID":0}})"));
    }
    EXPECT_EQ(NamesIn(list.strMyFavoritesData, "/ResponseStatus/Data/FavoritesList/Favorites"),
              std::vector<std::string>{"mine"});
    EXPECT_EQ(NamesIn(list.strShareFavoritesData, "/ResponseStatus/Data/FavoritesList/Favorites"),
              std::vector<std::string>{"shared"});
    EXPECT_EQ(list.error_code.GetSubError(), 0);
    EXPECT_EQ(capture.Texts(kInfo), (std::vector<std::string>{"[GetCmsFavoritesList]success",
                                                              "[GetCmsFavoritesList]success"}));
}

TEST_F(FavoritesRequestTest, AFailedFirstExchangeSendsNoSecondAndKeepsBothTexts) {
    Fault(FaultKind::kRefuse, kFavoritesPath, 0, 0, true);
    EXPECT_FALSE(Inventory::CmsFavoritesList::GetCmsFavoritesList(list, 5));
    const auto requests = Requests(kFavoritesPath);
    EXPECT_TRUE(std::all_of(requests.begin(), requests.end(),
                            [](const CentralSim::JournalEntryStruct& r) {
                                return CentralSim::GetInt(*r.body, "/FavoritesRequest/Type", -1) == 0;
                            }))
        << "the shared favourites are not asked for";
    EXPECT_EQ(list.strMyFavoritesData, "earlier own");
    EXPECT_EQ(list.strShareFavoritesData, "earlier shared");
    EXPECT_NE(list.error_code.GetSubError(), 0);
    EXPECT_TRUE(capture.Contains(kError, "[GetCmsFavoritesList]failed, [MainError:"));
}

TEST_F(FavoritesRequestTest, AnErrorAnswerPassesThroughAsTheText) {
    Fault(FaultKind::kErrorEnvelope, kFavoritesPath);
    EXPECT_TRUE(Inventory::CmsFavoritesList::GetCmsFavoritesList(list, -1));
    EXPECT_NE(list.strMyFavoritesData.find("4711"), std::string::npos) << list.strMyFavoritesData;
    EXPECT_EQ(list.error_code.GetSubError(), 0) << "the envelope is the receiving plug-in's to judge";
}

// The second exchange alone fails: a scripted transport answers the first.
TEST(FavoritesScriptedTest, AFailedSecondExchangeKeepsTheSharedText) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kFavoritesPath)
        .Reply(InventoryTest::FakeAnswer::Ok(R"({"FavoritesList":{"Favorites":[]}})"))
        .Reply(InventoryTest::FakeAnswer::Failure(10061, 20, 2));
    Inventory::CmsFavoritesList list;
    list.strShareFavoritesData = "earlier shared";
    EXPECT_FALSE(Inventory::CmsFavoritesList::GetCmsFavoritesList(list, 3));
    EXPECT_NE(list.strMyFavoritesData.find("FavoritesList"), std::string::npos);
    EXPECT_EQ(list.strShareFavoritesData, "earlier shared");
    EXPECT_EQ(list.error_code.GetSubError(), 10061);
    EXPECT_EQ(fake->Requests().size(), 2u);
}

class ViewRequestTest : public PhysicalServerTest {
protected:
    void SetUp() override {
        PhysicalServerTest::SetUp();
        Add(Codes::kView, 1, R"({"ID":1,"Name":"front"})");
        Add(Codes::kViewGroup, 2, R"({"ID":2,"Name":"all fronts"})");
        Inventory::CViewGroupManager::Instance().SetViewGroupsUpdateCallback(
            [this](const std::string& text) { updates.Add(text); });
    }
    void TearDown() override {
        Inventory::CViewGroupManager::Instance().SetViewGroupsUpdateCallback({});
        PhysicalServerTest::TearDown();
    }

    InventoryTest::CEventJournal<std::string> updates;
};

TEST_F(ViewRequestTest, TheViewsComeWholeWithOneVersionKey) {
    Inventory::CmsViewList views;
    ASSERT_TRUE(Inventory::CmsViewList::GetCmsViewList(views, -1));
    const auto requests = Requests(kViewsPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bodySetter, "request_data");
    EXPECT_EQ(requests[0].timeoutMs, "30000");
    EXPECT_TRUE(BodyIs(requests[0], R"({"ViewsRequest":{"ClientResourceVersion":-1}})"));
    EXPECT_EQ(NamesIn(views.strRawData, "/ResponseStatus/Data/ViewList/View"), std::vector<std::string>{"front"});
    EXPECT_TRUE(capture.Contains(kInfo, "[GetCmsViewList][CmsViewList::GetCmsViewList] success"));
}

TEST_F(ViewRequestTest, AnEmptyAnswerEmptiesTheTextAndFails) {
    Inventory::CmsViewList views;
    views.strRawData = "earlier";
    Fault(FaultKind::kEmptyBody, kViewsPath);
    EXPECT_FALSE(Inventory::CmsViewList::GetCmsViewList(views, 4));
    EXPECT_EQ(views.strRawData, "");
    EXPECT_EQ(views.error_code.GetSubError(), 0) << "untouched";
    EXPECT_TRUE(capture.Contains(kError, "[GetCmsViewList][CmsViewList::GetCmsViewList] failed, strRawData empty"));
}

TEST_F(ViewRequestTest, AFailedSendKeepsTheEarlierText) {
    Inventory::CmsViewList views;
    views.strRawData = "earlier";
    Fault(FaultKind::kRefuse, kViewsPath, 0, 0, true);
    EXPECT_FALSE(Inventory::CmsViewList::GetCmsViewList(views, 4));
    EXPECT_EQ(views.strRawData, "earlier");
    EXPECT_NE(views.error_code.GetSubError(), 0);
}

TEST_F(ViewRequestTest, OnlyAnIncrementalViewGroupAnswerGoesToTheUpdate) {
    for (int version : {0, -1}) {
        Inventory::CmsViewGroupList groups;
        ASSERT_TRUE(Inventory::CmsViewGroupList::GetCmsViewGroupList(groups, version));
        EXPECT_EQ(NamesIn(groups.strRawData, "/ResponseStatus/Data/ViewGroupList/ViewGroup"),
                  std::vector<std::string>{"all fronts"});
    }
    EXPECT_TRUE(updates.Events().empty());

    Inventory::CmsViewGroupList changes;
    ASSERT_TRUE(Inventory::CmsViewGroupList::GetCmsViewGroupList(changes, 12));
    EXPECT_TRUE(BodyIs(Requests(kViewGroupsPath).back(), R"({"ViewGroupsRequest":{"ClientResourceVersion":12}})"));
    EXPECT_EQ(updates.Events(), std::vector<std::string>{changes.strRawData});

    Inventory::CmsViewGroupList empty;
    Fault(FaultKind::kEmptyBody, kViewGroupsPath);
    EXPECT_FALSE(Inventory::CmsViewGroupList::GetCmsViewGroupList(empty, 12));
    EXPECT_EQ(updates.Events().size(), 1u) << "an empty answer is not handed on";
    EXPECT_TRUE(capture.Contains(kError, "[GetCmsViewGroupList]failed, strRawData empty"));
}

}  // namespace
}  // namespace PhysicalRequestsTest
