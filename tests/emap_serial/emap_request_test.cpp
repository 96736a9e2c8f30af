// E-maps and hot spots fetched from the simulated central server: the
// permission checks on both sides, the bodies of each form, paging, the
// areas of a whole remote site's e-maps, and the hot spots of each site.

#include <gtest/gtest.h>

#include <string>

#include "Download/WebServiceComm/CmsEmapList.h"
#include "Download/WebServiceComm/CmsHotSpotsList.h"
#include "EmapSerialFixture.h"
#include "central_sim/Faults.h"
#include "central_sim/Model.h"
#include "support/LogCapture.h"

namespace EmapSerialTest {
namespace {

using CentralSim::GetInt;
using CentralSim::GetString;
using CentralSim::ResourceTypes::kEmap;
using Inventory::CmsEmapList;
using Inventory::CmsHotSpotsList;
using Inventory::EmapRequestParam;

class EmapRequestTest : public EmapServerTest {
protected:
    void AddEmap(std::uint32_t id, std::uint32_t site, const std::string& name, const std::string& areas) {
        Add(kEmap, id,
            R"({"ID":)" + std::to_string(id) + R"(,"SiteID":)" + std::to_string(site) + R"(,"Name":")" + name +
                R"(","FilePath":"/emaps/)" + std::to_string(id) + R"(.png","AreaIDs":")" + areas + R"("})");
    }
    void AddHotSpot(std::uint32_t id, std::uint32_t site, std::uint32_t emap, int type, std::uint32_t resource,
                    std::uint32_t area) {
        Add(kHotSpotType, id,
            R"({"ID":)" + std::to_string(id) + R"(,"SiteID":)" + std::to_string(site) + R"(,"EmapID":)" +
                std::to_string(emap) + R"(,"ResourceType":)" + std::to_string(type) + R"(,"ResourceID":)" +
                std::to_string(resource) + R"(,"AreaID":)" + std::to_string(area) + "}");
    }
    const rapidjson::Document& LastBody(const std::string& path) {
        last = server->Journal().ForPath(path);
        EXPECT_FALSE(last.empty());
        EXPECT_TRUE(last.back().body);
        return *last.back().body;
    }

    InventoryTest::LogCapture capture;
    CmsEmapList list;
    std::vector<CentralSim::JournalEntryStruct> last;
};

TEST_F(EmapRequestTest, WithoutTheRightNothingIsAskedAndTheListStaysAsItWas) {
    StartServer();
    AddEmap(3, 0, "Lobby", "1");
    Keystone::CKeystoneAuthManager::Instance().SetControlPermissionItems({1});
    list.emap_list.resize(1);

    EXPECT_TRUE(CmsEmapList::GetCmsEmapList(list, EmapRequestParam(), -1));
    EXPECT_EQ(list.emap_list.size(), 1u);
    EXPECT_EQ(Requests(CmsEmapList::kEmapsPath), 0u);
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "No control permission 10"));
}

TEST_F(EmapRequestTest, TheServerRefusesAUserWithoutTheRight) {
    ServerSetup setup;
    setup.userHoldsEmapRight = false;
    StartServer(setup);
    AddEmap(3, 0, "Lobby", "1");
    // The client believes the right is held; the server decides.
    Keystone::CKeystoneAuthManager::Instance().SetControlPermissionItems({10});

    EXPECT_FALSE(CmsEmapList::GetCmsEmapList(list, EmapRequestParam(), -1));
    EXPECT_TRUE(list.emap_list.empty());
    EXPECT_EQ(list.error_code.GetSubError(), 4006) << list.error_code.ToString();
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);

    CmsHotSpotsList hotSpots;
    EXPECT_FALSE(CmsHotSpotsList::GetCmsHotSpotsList(hotSpots, 0, -1));
    EXPECT_EQ(hotSpots.error_code.GetSubError(), 4006);
}

TEST_F(EmapRequestTest, CentralSiteBodyAndRecords) {
    StartServer();
    AddEmap(3, 0, "Lobby", "4,9");
    AddEmap(4, 0, "Garage", "9");
    AddEmap(5, 2, "Elsewhere", "9");

    ASSERT_TRUE(CmsEmapList::GetCmsEmapList(list, EmapRequestParam(), -1)) << list.error_code.ToString();
    const rapidjson::Document& body = LastBody(CmsEmapList::kEmapsPath);
    EXPECT_EQ(GetInt(body, "/EmapRequest/ClientResourceVersion", 0), -1);
    EXPECT_EQ(GetString(body, "/EmapRequest/SearchCriteria/Keyword", "none"), "");
    EXPECT_EQ(GetInt(body, "/EmapRequest/PageSize", 0), 500);
    EXPECT_EQ(GetInt(body, "/EmapRequest/PageIndex", 0), 1);
    EXPECT_EQ(CentralSim::FindPath(body, "/EmapRequest/SearchCriteria/AreaID"), nullptr);
    EXPECT_EQ(last.back().module.value_or(""), "map.s");

    ASSERT_EQ(list.emap_list.size(), 2u);
    EXPECT_EQ(list.emap_list[0].id, 3u);
    EXPECT_EQ(list.emap_list[0].name, "Lobby");
    EXPECT_EQ(list.emap_list[0].file_path, "/emaps/3.png");
    EXPECT_EQ(list.emap_list[0].area_ids, (std::vector<Inventory::ID>{4, 9}));
    EXPECT_EQ(list.emap_list[0].workstation_id, 0u);
    EXPECT_EQ(list.emap_list[1].id, 4u);

    EmapRequestParam byArea;
    byArea.area_id = 4;
    byArea.is_include_sub_area = true;
    byArea.keyword = "lob";
    CmsEmapList filtered;
    ASSERT_TRUE(CmsEmapList::GetCmsEmapList(filtered, byArea, -1));
    const rapidjson::Document& areaBody = LastBody(CmsEmapList::kEmapsPath);
    EXPECT_EQ(GetInt(areaBody, "/EmapRequest/SearchCriteria/AreaID", 0), 4);
    EXPECT_EQ(GetInt(areaBody, "/EmapRequest/SearchCriteria/IncludeSubArea", 0), 1);
    ASSERT_EQ(filtered.emap_list.size(), 1u);
    EXPECT_EQ(filtered.emap_list[0].id, 3u);
}

TEST_F(EmapRequestTest, DeletionsSinceAVersionCarryTheirMethod) {
    StartServer();
    AddEmap(3, 0, "Lobby", "1");
    AddEmap(4, 0, "Garage", "1");
    const int version = Model().Version();
    std::string error;
    ASSERT_TRUE(Model().Remove(kEmap, 4, &error)) << error;

    ASSERT_TRUE(CmsEmapList::GetCmsEmapList(list, EmapRequestParam(), version));
    ASSERT_EQ(list.emap_list.size(), 1u);
    EXPECT_EQ(list.emap_list[0].id, 4u);
    EXPECT_EQ(list.emap_list[0].method, 2);
}

TEST_F(EmapRequestTest, AFullPageIsFollowedByTheNext) {
    StartServer();
    for (std::uint32_t id = 1; id <= 501; ++id) {
        AddEmap(id, 0, "Map", "1");
    }
    ASSERT_TRUE(CmsEmapList::GetCmsEmapList(list, EmapRequestParam(), -1));
    EXPECT_EQ(Requests(CmsEmapList::kEmapsPath), 2u);
    EXPECT_EQ(list.emap_list.size(), 501u);
}

TEST_F(EmapRequestTest, AServerIgnoringThePageIndexDoesNotKeepThePagingGoing) {
    StartServer();
    for (std::uint32_t id = 1; id <= 500; ++id) {
        AddEmap(id, 0, "Map", "1");
    }
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kIgnorePageIndex;
    fault.path = CmsEmapList::kEmapsPath;
    fault.persistent = true;
    server->Faults().Add(fault);

    EXPECT_FALSE(CmsEmapList::GetCmsEmapList(list, EmapRequestParam(), -1)) << "a list without end is no list";
    EXPECT_EQ(Requests(CmsEmapList::kEmapsPath), 2u);
    EXPECT_EQ(list.emap_list.size(), 1000u) << "what arrived is kept";
    EXPECT_EQ(list.error_code.GetSubError(), 2001);
}

TEST_F(EmapRequestTest, ARemoteSiteAreaAsksTheLinkedEmapsOnly) {
    StartServer();
    AddEmap(3, 5, "Remote", "12");
    EmapRequestParam param;
    param.workstation_id = 5;
    param.area_id = 12;

    ASSERT_TRUE(CmsEmapList::GetCmsEmapList(list, param, 7));
    const rapidjson::Document& body = LastBody(CmsEmapList::kAreaLinkEmapsPath);
    EXPECT_EQ(GetInt(body, "/AreaLinkEmapRequest/SearchCriteria/SiteID", 0), 5);
    EXPECT_EQ(GetInt(body, "/AreaLinkEmapRequest/SearchCriteria/AreaID", 0), 12);
    EXPECT_EQ(CentralSim::FindPath(body, "/AreaLinkEmapRequest/ClientResourceVersion"), nullptr);
    EXPECT_EQ(Requests(CmsEmapList::kHotSpotsPath), 0u);
    ASSERT_EQ(list.emap_list.size(), 1u);
    EXPECT_EQ(list.emap_list[0].workstation_id, 5u);
}

TEST_F(EmapRequestTest, AWholeRemoteSiteTakesItsAreasFromTheCameraHotSpots) {
    StartServer();
    AddEmap(3, 5, "Remote A", "99");
    AddEmap(8, 5, "Remote B", "98");
    AddHotSpot(1, 5, 3, 1001, 40, 20);
    AddHotSpot(2, 5, 3, 1001, 41, 7);
    AddHotSpot(3, 5, 3, 1001, 42, 20);
    AddHotSpot(4, 5, 8, 1002, 43, 30);  // a door: not asked for
    EmapRequestParam param;
    param.workstation_id = 5;

    ASSERT_TRUE(CmsEmapList::GetCmsEmapList(list, param, -1)) << list.error_code.ToString();
    const rapidjson::Document& body = LastBody(CmsEmapList::kHotSpotsPath);
    EXPECT_EQ(GetString(body, "/HotSpotRequest/SearchCriteria/EmapIDs"), "3,8");
    EXPECT_EQ(GetString(body, "/HotSpotRequest/SearchCriteria/ResourceType"), "1001");
    EXPECT_EQ(GetInt(body, "/HotSpotRequest/SearchCriteria/SiteID", 0), 5);
    ASSERT_EQ(list.emap_list.size(), 2u);
    EXPECT_EQ(list.emap_list[0].area_ids, (std::vector<Inventory::ID>{7, 20}));
    EXPECT_TRUE(list.emap_list[1].area_ids.empty());
}

TEST_F(EmapRequestTest, AFailedHotSpotRequestLeavesTheEmapsTheirAreas) {
    StartServer();
    AddEmap(3, 5, "Remote A", "4,9");
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = CmsEmapList::kHotSpotsPath;
    fault.errorCode = 77;
    server->Faults().Add(fault);
    EmapRequestParam param;
    param.workstation_id = 5;

    EXPECT_TRUE(CmsEmapList::GetCmsEmapList(list, param, -1));
    EXPECT_EQ(list.error_code.GetSubError(), 77);
    ASSERT_EQ(list.emap_list.size(), 1u);
    EXPECT_EQ(list.emap_list[0].area_ids, (std::vector<Inventory::ID>{4, 9}));
}

TEST_F(EmapRequestTest, HotSpotsOfEachSiteApart) {
    StartServer();
    AddHotSpot(1, 0, 3, 1001, 40, 2);
    AddHotSpot(2, 0, 3, 1003, 41, 2);
    AddHotSpot(3, 2, 5, 1001, 40, 2);

    CmsHotSpotsList central;
    ASSERT_TRUE(CmsHotSpotsList::GetCmsHotSpotsList(central, 0, 15)) << central.error_code.ToString();
    const rapidjson::Document& body = LastBody(CmsHotSpotsList::kHotSpotsPath);
    EXPECT_EQ(GetInt(body, "/HotSpotRequest/PageSize", 0), 2000);
    EXPECT_EQ(GetString(body, "/HotSpotRequest/ResponseFields"), "quick_info");
    EXPECT_EQ(CentralSim::FindPath(body, "/HotSpotRequest/ClientResourceVersion"), nullptr);
    ASSERT_EQ(central.hot_spots.size(), 2u);
    EXPECT_EQ(central.hot_spots.at(2).resource_type, 1003);
    EXPECT_EQ(central.hot_spots.at(2).resource_id, 41u);
    EXPECT_EQ(central.hot_spots.at(2).emap_id, 3u);
    EXPECT_EQ(central.hot_spots.at(2).method, 0);

    CmsHotSpotsList remote;
    ASSERT_TRUE(CmsHotSpotsList::GetCmsHotSpotsList(remote, 2, -1));
    ASSERT_EQ(remote.hot_spots.size(), 1u);
    EXPECT_EQ(remote.hot_spots.begin()->first, 3u);
}

TEST(HotSpotParseTest, MissingFieldsAndRepeatedIds) {
    std::map<Inventory::ID, Inventory::HotSpotsInfo> hotSpots;
    const int n = Inventory::details::ParseHotSpotsData(
        hotSpots, R"({"ResponseStatus":{"ErrorCode":0,"Data":{"HotSpotList":{"HotSpot":[)"
                  R"({"ID":4,"EmapID":1,"ResourceID":9},{"ID":4,"EmapID":2,"ResourceID":9,"ResourceType":1001}]}}}})");
    EXPECT_EQ(n, 2);
    ASSERT_EQ(hotSpots.size(), 1u);
    EXPECT_EQ(hotSpots.at(4).emap_id, 2u) << "the later record wins";

    hotSpots.clear();
    Inventory::details::ParseHotSpotsData(
        hotSpots, R"({"ResponseStatus":{"ErrorCode":0,"Data":{"HotSpotList":{"HotSpot":[{"ID":4}]}}}})");
    EXPECT_EQ(hotSpots.at(4).resource_type, static_cast<std::int32_t>(0xFFFFFFFF));
    EXPECT_EQ(hotSpots.at(4).resource_id, Inventory::INVALID_ID);
}

}  // namespace
}  // namespace EmapSerialTest
