// The area endpoints: paging with TotalNum, filters, top areas, element
// counts, the area by id and the custom-field definitions.

#include <algorithm>

#include <gtest/gtest.h>

#include "SimFixture.h"

namespace SimTest {
namespace {

using CentralSim::GetInt;
using CentralSim::Paths::kAreaCustomFields;
using CentralSim::Paths::kAreas;

constexpr int kAreasPerSite = 21;

class AreasTest : public CSimServerTest {
protected:
    void SetUp() override {
        CentralSim::ServerOptionsStruct options = SmallServerOptions();
        options.generator.remoteSites = 1;
        StartServer(options);
        client_ = LoggedInClient();
    }

    ResponseStruct List(const std::string& body) { return client_->Send("GET", kAreas, body); }

    std::unique_ptr<CSimClient> client_;
};

TEST_F(AreasTest, PagesCoverTheSiteOnceWithTotalNum) {
    std::vector<std::int64_t> seen;
    for (int page = 1; page <= 5; ++page) {
        const ResponseStruct answer = List(AreaPageBody(page, 5));
        ASSERT_EQ(answer.status, 200u);
        EXPECT_EQ(answer.ErrorCode(), 0);
        EXPECT_EQ(GetInt(answer.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), kAreasPerSite);
        const auto ids = IdsAt(answer, "AreaList/Area");
        EXPECT_EQ(ids.size(), page < 5 ? 5u : 1u) << "page " << page;
        seen.insert(seen.end(), ids.begin(), ids.end());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kAreasPerSite));

    const ResponseStruct beyond = List(AreaPageBody(6, 5));
    EXPECT_TRUE(IdsAt(beyond, "AreaList/Area").empty());
    EXPECT_EQ(GetInt(beyond.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), kAreasPerSite);

    // Every record carries its change method, 0 in a full list.
    const rapidjson::Value* first = beyond.Data("AreaList/Area");
    ASSERT_TRUE(first && first->IsArray());
    const ResponseStruct page1 = List(AreaPageBody(1, 5));
    EXPECT_EQ(GetInt(page1.json, "/ResponseStatus/Data/AreaList/Area[1]/Method", -1), 0);
}

TEST_F(AreasTest, SiteParentAndDepthSelectTheAreas) {
    struct CaseStruct {
        std::int64_t site;
        std::int64_t parent;
        int depth;
        std::size_t expected;
    };
    // The central model also holds the remote site's areas (ids 22..42).
    const CaseStruct cases[] = {
        {0, -1, 1, kAreasPerSite},   {1, -1, 1, kAreasPerSite}, {-1, -1, 1, 2 * kAreasPerSite},
        {0, -1, 0, 1},               {0, 1, 0, 4},              {0, 1, 1, 20},
        {0, 2, 1, 4},                {0, 4294967295LL, 0, 1},   {0, 999, 1, 0},
    };
    for (const CaseStruct& c : cases) {
        const ResponseStruct answer = List(CBody()
                                               .Int("/AreasRequest/SiteID", c.site)
                                               .Int("/AreasRequest/ParentAreaID", c.parent)
                                               .Int("/AreasRequest/DepthTraversal", c.depth)
                                               .Int("/AreasRequest/ClientResourceVersion", -1)
                                               .Int("/AreasRequest/PageIndex", 1)
                                               .Int("/AreasRequest/PageSize", 2000)
                                               .Text());
        EXPECT_EQ(IdsAt(answer, "AreaList/Area").size(), c.expected)
            << "site " << c.site << " parent " << c.parent << " depth " << c.depth;
        EXPECT_EQ(GetInt(answer.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), static_cast<std::int64_t>(c.expected));
    }
}

TEST_F(AreasTest, MissingPageSizeGivesTheWholeList) {
    const ResponseStruct answer = List(CBody().Int("/AreasRequest/SiteID", 0).Int("/AreasRequest/DepthTraversal", 1).Text());
    EXPECT_EQ(IdsAt(answer, "AreaList/Area").size(), static_cast<std::size_t>(kAreasPerSite));
    const ResponseStruct noBody = List("");
    EXPECT_EQ(IdsAt(noBody, "AreaList/Area").size(), 1u + 1u);  // no depth: the root of each site
}

TEST_F(AreasTest, FieldSelectsCustomFieldsAndTopAreasOnTheFirstPage) {
    const ResponseStruct page1 = List(AreaPageBody(1, 5));
    EXPECT_EQ(CentralSim::GetString(page1.json, "/ResponseStatus/Data/AreaList/Area[1]/CustomField[2]/Name"), "Field 2");
    EXPECT_TRUE(CentralSim::JsonEquals(*page1.Data("TopAreaList"), R"({"TopArea":[{"ID":1,"SiteID":0,"ParentID":-1}]})"));

    const ResponseStruct page2 = List(AreaPageBody(2, 5));
    EXPECT_EQ(page2.Data("TopAreaList"), nullptr);

    const ResponseStruct plain = List(CBody()
                                          .Int("/AreasRequest/SiteID", 0)
                                          .Int("/AreasRequest/DepthTraversal", 1)
                                          .Str("/AreasRequest/Field", "TopAreaX")
                                          .Text());
    EXPECT_EQ(plain.Data("AreaList/Area[1]/CustomField"), nullptr);
    EXPECT_EQ(plain.Data("TopAreaList"), nullptr);
}

TEST_F(AreasTest, ElementCountsFollowTheModel) {
    const std::string body = CBody()
                                 .Int("/AreasRequest/SiteID", 0)
                                 .Int("/AreasRequest/ParentAreaID", -1)
                                 .Int("/AreasRequest/DepthTraversal", 0)
                                 .Str("/AreasRequest/CountElement/ElementTypes", "1001,1006")
                                 .Int("/AreasRequest/CountElement/DepthTraversal", 1)
                                 .Text();
    const ResponseStruct before = List(body);
    // One camera in each of the 21 areas below and including the root; no radars.
    EXPECT_EQ(GetInt(before.json, "/ResponseStatus/Data/AreaList/Area[1]/ElementCount[1]/ElementType", -1), 1001);
    EXPECT_EQ(GetInt(before.json, "/ResponseStatus/Data/AreaList/Area[1]/ElementCount[1]/TotalNum", -1), kAreasPerSite);
    EXPECT_EQ(GetInt(before.json, "/ResponseStatus/Data/AreaList/Area[1]/ElementCount[2]/TotalNum", -1), 0);

    CentralSim::ElementSpecStruct camera;
    camera.id = 5000;
    camera.areaId = 21;
    camera.online = false;
    ASSERT_TRUE(server_->Model()->Add(1001, camera.id, CentralSim::MakeElementRecord(camera)));
    const ResponseStruct after = List(body);
    EXPECT_EQ(GetInt(after.json, "/ResponseStatus/Data/AreaList/Area[1]/ElementCount[1]/TotalNum", -1), kAreasPerSite + 1);
    // The new camera is offline: the online count stays.
    EXPECT_EQ(GetInt(after.json, "/ResponseStatus/Data/AreaList/Area[1]/ElementCount[1]/OnlineNum", -1),
              GetInt(before.json, "/ResponseStatus/Data/AreaList/Area[1]/ElementCount[1]/OnlineNum", -1));
}

TEST_F(AreasTest, SearchByNameAndElementTypes) {
    const ResponseStruct byName = List(CBody()
                                           .Int("/AreasRequest/SiteID", 0)
                                           .Int("/AreasRequest/DepthTraversal", 1)
                                           .Str("/AreasRequest/SearchCriteria/Name", "AREA 1.2")
                                           .Text());
    // "Area 1.2" and its four children "Area 1.2.1" .. "Area 1.2.4".
    EXPECT_EQ(IdsAt(byName, "AreaList/Area").size(), 5u);

    const ResponseStruct noRadars = List(CBody()
                                             .Int("/AreasRequest/SiteID", 0)
                                             .Int("/AreasRequest/DepthTraversal", 1)
                                             .Str("/AreasRequest/SearchCriteria/IncludeElementTypes", "1006")
                                             .Text());
    EXPECT_TRUE(IdsAt(noRadars, "AreaList/Area").empty());
    EXPECT_EQ(GetInt(noRadars.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), 0);
}

TEST_F(AreasTest, AreaByIdAnswersOneAreaOrAnError) {
    const ResponseStruct found = client_->Send("GET", std::string(kAreas) + "/6");
    ASSERT_EQ(found.status, 200u);
    EXPECT_EQ(GetInt(found.json, "/ResponseStatus/Data/Area/ID", -1), 6);
    EXPECT_EQ(GetInt(found.json, "/ResponseStatus/Data/Area/ParentAreaID", -1), 2);
    EXPECT_EQ(GetInt(found.json, "/ResponseStatus/Data/Area/Method", -1), 0);
    EXPECT_NE(found.Data("Area/CustomField"), nullptr);

    const ResponseStruct missing = client_->Send("GET", std::string(kAreas) + "/9999");
    EXPECT_EQ(missing.status, 404u);
    EXPECT_EQ(missing.ErrorCode(), 4004);
    for (const char* bad : {"/abc", "/-1", "/99999999999"}) {
        const ResponseStruct answer = client_->Send("GET", std::string(kAreas) + bad);
        EXPECT_EQ(answer.status, 400u) << bad;
        EXPECT_EQ(answer.ErrorCode(), 4003) << bad;
    }
}

TEST_F(AreasTest, CustomFieldDefinitionsAreVersioned) {
    const std::string all = CBody().Int("/CustomFieldRequest/ClientResourceVersion", -1).Text();
    const ResponseStruct full = client_->Send("GET", kAreaCustomFields, all);
    ASSERT_EQ(full.status, 200u);
    EXPECT_TRUE(CentralSim::JsonEquals(*full.Data("CustomFieldList"),
                                       R"({"CustomField":[{"ID":1,"Name":"Field 1","Type":1,"Method":0},
                                                          {"ID":2,"Name":"Field 2","Type":0,"Method":0}]})"));

    const int version = server_->Model()->Version();
    ASSERT_TRUE(server_->Model()->Remove(CentralSim::ResourceTypes::kAreaCustomField, 2));
    const ResponseStruct changes =
        client_->Send("GET", kAreaCustomFields, CBody().Int("/CustomFieldRequest/ClientResourceVersion", version).Text());
    EXPECT_TRUE(CentralSim::JsonEquals(*changes.Data("CustomFieldList"),
                                       R"({"CustomField":[{"ID":2,"Name":"Field 2","Type":0,"Method":2}]})"));
}

}  // namespace
}  // namespace SimTest
