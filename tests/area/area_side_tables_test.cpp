// The area manager's side tables: top-area lists, download flags, custom
// resources placed in areas and the area custom-field definitions.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AreaFixture.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"
#include "support/LogCapture.h"

namespace AreaTest {
namespace {

using Inventory::TopAreaStruct;

// Checks the tables that the manager keeps beside the area tree. Top-area lists and site-wide
// download flags work without any area being created, while flags on single areas, placements and
// field definitions are tried against real ones. The helpers build the input for placements and
// reduce the answers to lists of ids or sites.
class AreaSideTablesTest : public CAreaTest {
protected:
    // A site without a list and a site with an empty one both give an empty result here. Tests
    // that need the difference call GetTopAreas themselves.
    static std::vector<ID> TopIds(ID site) {
        std::vector<TopAreaStruct> tops;
        std::vector<ID> ids;
        if (Manager().GetTopAreas(site, tops)) {
            for (const TopAreaStruct& top : tops) {
                ids.push_back(top.id);
            }
        }
        return ids;
    }
    // Creates each site and listens to it. A site that is not listened to would be missing from
    // TopAreaRecords even if it had been told.
    void AddSites(const std::vector<ID>& sites) {
        for (ID site : sites) {
            Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(site));
            ListenTo(11000, std::to_string(site));
        }
    }
    // The sites that heard of a top-area change, in order.
    std::vector<std::string> TopAreaRecords() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        std::vector<std::string> sites;
        for (const Record& record : journal.Records()) {
            // State 8 is also sent when the data of an area changes, with another text, so both
            // the state and the text are compared.
            if (record.enum_state == 8 && record.other_change_info == R"({"isTopAreaChanged":1})") {
                sites.push_back(record.id);
            }
        }
        return sites;
    }

    using Placement = Inventory::CustomResourceInfo;
    // One batch has a single resource type for all its placements. Sending is off unless asked
    // for, so most tests see only the stored result.
    static void Place(comm_method::ResourceType type, const std::vector<Placement>& placements, bool send = false) {
        auto batch = std::make_shared<Inventory::CCustomResourceInArea>();
        batch->SetVal_source_type(type);
        batch->SetVal_b_send_msg(send);
        std::vector<std::shared_ptr<Inventory::CCustomResourceInfo>> infos;
        for (const Placement& placement : placements) {
            infos.push_back(std::make_shared<Inventory::CCustomResourceInfo>(placement));
        }
        batch->SetVal_resource_data(infos);
        Manager().SetCustomResourceInfoInArea(batch);
    }
    // The method decides how the two lists are used: 0 adds to the first, 1 moves from the second
    // to the first, 2 removes from the second.
    static Placement Move(ID id, std::vector<ID> to, std::vector<ID> from, std::int32_t method) {
        Placement placement;
        placement.id = id;
        placement.area_id = std::move(to);
        placement.original_area_id = std::move(from);
        placement.method = method;
        return placement;
    }
};

TEST_F(AreaSideTablesTest, TopAreasAreKeptPerSiteAsReceived) {
    AddSites({0, 1});
    InventoryTest::LogCapture capture;
    // The call names site 0, but each entry is filed under the site it carries itself, so 8 goes
    // to site 1. The order is kept as received, 5 before 3, and not sorted.
    Manager().SetTopAreaInfo(0, {{5, INVALID_ID, 0}, {3, INVALID_ID, 0}, {8, INVALID_ID, 1}});
    EXPECT_EQ(TopIds(0), (std::vector<ID>{5, 3}));
    EXPECT_EQ(TopIds(1), (std::vector<ID>{8}));
    // Each id is followed by a blank, also the last one.
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryInfo"),
              (std::vector<std::string>{"[SetTopAreaInfo][CAreaManager::Update TopAreas] Success! Top Area ID: 5 3 8 "}));
    EXPECT_EQ(TopAreaRecords(), (std::vector<std::string>{"0", "1"}));

    // Another site's entries join that site's list, which is not cleared first.
    Manager().SetTopAreaInfo(0, {{6, INVALID_ID, 0}, {9, INVALID_ID, 1}});
    // Only the list of the site named in the call is replaced: 5, 3 becomes 6, while site 1 goes
    // from 8 to 8, 9.
    EXPECT_EQ(TopIds(0), (std::vector<ID>{6}));
    EXPECT_EQ(TopIds(1), (std::vector<ID>{8, 9}));

    // The 100 is put in beforehand to show that the ids are appended.
    std::vector<ID> all{100};
    Manager().GetAllTopAreas(all);
    EXPECT_EQ(all, (std::vector<ID>{100, 6, 8, 9}));
}

TEST_F(AreaSideTablesTest, EmptyListForASiteRemovesItsList) {
    AddSites({0});
    Manager().SetTopAreaInfo(0, {{5, INVALID_ID, 0}});
    // Drops the record of the first list, so that only the removal is counted below.
    journal.Clear();
    Manager().SetTopAreaInfo(0, {});
    InventoryTest::LogCapture capture;
    // Filled beforehand, because a failed call must leave the caller's list as it was.
    std::vector<TopAreaStruct> tops{{1, 2, 3}};
    EXPECT_FALSE(Manager().GetTopAreas(0, tops));
    EXPECT_EQ(tops.size(), 1u);  // untouched
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryInfo"),
              (std::vector<std::string>{"[GetTopAreas][CAreaManager::Get TopAreas] Failed. workstation ID: 0"}));
    EXPECT_EQ(TopAreaRecords(), (std::vector<std::string>{"0"}));
}

TEST_F(AreaSideTablesTest, AllSitesWithAnEmptyListEmptiesTheTableAndTellsEverySite) {
    AddSites({0, 1, 2});
    Manager().SetTopAreaInfo(0, {{5, INVALID_ID, 0}, {8, INVALID_ID, 2}});
    journal.Clear();
    // INVALID_ID stands for all sites here.
    Manager().SetTopAreaInfo(INVALID_ID, {});
    EXPECT_TRUE(TopIds(0).empty());
    EXPECT_TRUE(TopIds(2).empty());
    // Site 1 exists and has a listener but had no list, so it is not told. Only sites that lose a
    // list hear of the change.
    EXPECT_EQ(TopAreaRecords(), (std::vector<std::string>{"0", "2"}));
}

TEST_F(AreaSideTablesTest, SiteWideDeepFlagCoversEveryAreaOfTheSite) {
    // INVALID_ID in place of an area sets the flag for the whole site. Area 77 was never created,
    // so its answers below rest on this flag alone; the site and the resource type still have to
    // match.
    Manager().SetSiteResourceDown(0, INVALID_ID, comm_method::RESOURCE_DOOR, true);
    EXPECT_TRUE(Manager().GetSiteResourceIsDown(0, 77, comm_method::RESOURCE_DOOR, false));
    EXPECT_TRUE(Manager().GetSiteResourceIsDown(0, 77, comm_method::RESOURCE_DOOR, true));
    EXPECT_FALSE(Manager().GetSiteResourceIsDown(1, 77, comm_method::RESOURCE_DOOR, false));
    EXPECT_FALSE(Manager().GetSiteResourceIsDown(0, 77, comm_method::RESOURCE_CAMERA, false));
}

TEST_F(AreaSideTablesTest, AreaFlagsDistinguishTheAreaAloneFromItsSubTree) {
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Create(3, 2, "C");
    Create(4, INVALID_ID, "D");
    Manager().SetSiteResourceDown(0, 2, comm_method::RESOURCE_CAMERA, false);
    EXPECT_TRUE(Manager().GetSiteResourceIsDown(0, 2, comm_method::RESOURCE_CAMERA, false));
    // The flag was set for area 2 alone. It does not answer for the sub-tree of 2, nor for area 3
    // below it.
    EXPECT_FALSE(Manager().GetSiteResourceIsDown(0, 2, comm_method::RESOURCE_CAMERA, true));
    EXPECT_FALSE(Manager().GetSiteResourceIsDown(0, 3, comm_method::RESOURCE_CAMERA, false));

    // A deep flag on area 1 also answers for the areas below it, even for deep questions: area 3
    // is covered through 2 and then 1.
    Manager().SetSiteResourceDown(0, 1, comm_method::RESOURCE_CAMERA, true);
    for (ID area : {1u, 2u, 3u}) {
        EXPECT_TRUE(Manager().GetSiteResourceIsDown(0, area, comm_method::RESOURCE_CAMERA, true)) << area;
    }
    // Area 4 is a root of its own, so nothing set at area 1 reaches it.
    EXPECT_FALSE(Manager().GetSiteResourceIsDown(0, 4, comm_method::RESOURCE_CAMERA, false));
    // Flags on single areas never add up to one for the site, even with a whole root covered.
    EXPECT_FALSE(Manager().GetSiteResourceIsDown(0, INVALID_ID, comm_method::RESOURCE_CAMERA, false));
}

TEST_F(AreaSideTablesTest, PlacementsAddMoveAndRemove) {
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Create(3, 1, "C");
    // Gives the maps placed in areas 1, 2 and 3 themselves. The false leaves out what lies below
    // them, so area 1 does not include the maps of its children.
    const auto counts = [] {
        std::vector<std::uint32_t> out;
        for (ID area : {1u, 2u, 3u}) {
            out.push_back(Manager().GetCustomResourceCounts(area, comm_method::RESOURCE_EMAP, false));
        }
        return out;
    };
    Place(comm_method::RESOURCE_EMAP, {Move(900, {2, 3}, {}, 0), Move(901, {2}, {}, 0)});
    // Map 900 is in areas 2 and 3 and map 901 only in 2, which gives 0, 2, 1.
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{0, 2, 1}));
    Place(comm_method::RESOURCE_EMAP, {Move(901, {1}, {2}, 1)});
    // Map 901 goes from area 2 to area 1, so each area now has one map.
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{1, 1, 1}));
    // Map 900 leaves areas 2 and 3. Method 7 is not known and must change nothing; otherwise area
    // 3 would end with one map instead of none.
    Place(comm_method::RESOURCE_EMAP, {Move(900, {}, {2, 3}, 2), Move(901, {3}, {}, 7)});
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{1, 0, 0}));
    EXPECT_EQ(Manager().GetCustomResourceCounts(99, comm_method::RESOURCE_EMAP, true), 0u);
}

TEST_F(AreaSideTablesTest, RelatedAreaCountCountsAreasNotMaps) {
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Create(3, 2, "C");
    Place(comm_method::RESOURCE_EMAP, {Move(900, {2}, {}, 0), Move(901, {2}, {}, 0), Move(902, {3}, {}, 0)});
    EXPECT_EQ(Manager().GetCustomResourceCounts(1, comm_method::RESOURCE_EMAP, true), 3u);
    // Three maps lie in two areas, 2 and 3. RESOURCE_EMAP counts the maps and gives 3, while
    // RESOURCE_EMAP_CHANGE counts the areas that hold at least one and gives 2.
    EXPECT_EQ(Manager().GetCustomResourceCounts(1, comm_method::RESOURCE_EMAP_CHANGE, true), 2u);
    EXPECT_EQ(Manager().GetCustomResourceCounts(1, comm_method::RESOURCE_EMAP_CHANGE, false), 0u);
    EXPECT_EQ(Manager().GetCustomResourceCounts(2, comm_method::RESOURCE_EMAP_CHANGE, false), 1u);
}

TEST_F(AreaSideTablesTest, PlacementsAskedToBeSentBuildOneMessageForTheAreasTouched) {
    AddSites({0});
    // The combined message is sent under the id "-1" and not under that of a site, so it needs a
    // listener of its own.
    ListenTo(11000, "-1");
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Create(3, INVALID_ID, "C");
    Place(comm_method::RESOURCE_EMAP, {Move(900, {2}, {3}, 1)}, true);

    std::vector<Record> messages;
    // The journal is read without draining the loop, so the message has to be there when Place
    // returns. Records sent to site 0 are left out.
    for (const Record& record : journal.Records()) {
        if (record.id == "-1") {
            messages.push_back(record);
        }
    }
    ASSERT_EQ(messages.size(), 1u);
    // Area 2 receives the map and area 3 loses it. Area 1 was not touched but is listed as the
    // parent of 2, and 2 points to it with the link "1". The roots have empty links and come
    // first.
    EXPECT_TRUE(JsonEquals(messages[0].other_change_info, R"({"AreaUpdateFinish":{"Sites":[{"ID":0,"Areas":[
        {"ID":1,"AreaLink":""},{"ID":3,"AreaLink":""},{"ID":2,"AreaLink":"1"}]}],"SourceType":"7000"}})"));

    journal.Clear();
    Place(comm_method::RESOURCE_EMAP, {Move(901, {2}, {}, 0)}, false);
    EXPECT_TRUE(journal.Records().empty());
}

TEST_F(AreaSideTablesTest, CustomFieldDefinitionsAreStoredAndAppliedToTheAreas) {
    const auto field = [](ID id, const std::string& name, std::int32_t method) {
        Inventory::AreaCustomField f;
        f.id = id;
        f.name = name;
        f.value = "v" + std::to_string(id);
        f.i_method = method;
        return f;
    };
    Inventory::AreaStruct record = AreaRecord(1, INVALID_ID, "A");
    // The area gets fields 7 and 8 but not 9, which is defined only in the manager's table below.
    record.custom_fields = {std::make_shared<Inventory::CAreaCustomField>(field(7, "Floor", 0)),
                            std::make_shared<Inventory::CAreaCustomField>(field(8, "Owner", 0))};
    Manager().CreateArea(record, false);

    Manager().SetAreaCustomFields({field(7, "Floor", 0), field(8, "Owner", 0), field(9, "Zone", 0)});
    std::map<ID, std::shared_ptr<Inventory::CAreaCustomField>> definitions;
    Manager().GetAreaCustomFields(definitions);
    EXPECT_EQ(definitions.size(), 3u);

    // One batch may mix methods: 7 is renamed and 8 is removed.
    Manager().SetAreaCustomFields({field(7, "Level", 1), field(8, "", 2)});
    // The map still holds the three entries of the first call. A size of 2 shows that the call
    // replaces the content and does not merge into it; otherwise 8 would remain.
    Manager().GetAreaCustomFields(definitions);
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions.at(7)->GetVal_name(), "Level");
    EXPECT_EQ(definitions.count(8), 0u);

    std::vector<std::shared_ptr<Inventory::CAreaCustomField>> fields;
    Manager().FindAreaByID(1)->GetCustomField(fields);
    // The area follows the changed definitions: field 8 is gone and 7 has its new name. Defining
    // field 9 did not add it to the area.
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->GetVal_name(), "Level");
    EXPECT_EQ(fields[0]->GetVal_value(), "v7");
}

}  // namespace
}  // namespace AreaTest
