// The area-update message: which areas it lists, in which order, with which
// links, and how the set of changed areas is collected and emptied.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AreaFixture.h"
#include "support/LogCapture.h"

namespace AreaTest {
namespace {

class AreaUpdateMessageTest : public CAreaTest {
protected:
    // Site 0: 1(5(12), 6)   Site 3: 40(41(42)), 30
    static void BuildTwoSites() {
        Create(1, INVALID_ID, "A");
        Create(5, 1, "B");
        Create(12, 5, "C");
        Create(6, 1, "D");
        Create(40, INVALID_ID, "R1", 3);
        Create(41, 40, "R2", 3);
        Create(42, 41, "R3", 3);
        Create(30, INVALID_ID, "R0", 3);
    }
    static std::string Build(const std::set<ID>& ids, const std::vector<int>& types = {1001}) {
        std::string out = "untouched";
        Manager().GetAreaSendMsg(out, types, ids);
        return out;
    }
    static std::vector<std::string> UpdateLines(const InventoryTest::LogCapture& capture) {
        std::vector<std::string> lines;
        for (const std::string& text : capture.Texts("ClientInventoryInfo")) {
            if (text.find("update areas : ") != std::string::npos) {
                lines.push_back(text);
            }
        }
        return lines;
    }
};

TEST_F(AreaUpdateMessageTest, AnAreaIsListedAfterItsAncestors) {
    BuildTwoSites();
    EXPECT_TRUE(JsonEquals(Build({12}), R"({"AreaUpdateFinish":{"Sites":[{"ID":0,"Areas":[
        {"ID":1,"AreaLink":""},{"ID":5,"AreaLink":"1"},{"ID":12,"AreaLink":"1,5"}]}],"SourceType":"1001"}})"));
}

TEST_F(AreaUpdateMessageTest, ChangesAcrossTwoSitesAreListedSiteBySiteByDepthThenId) {
    BuildTwoSites();
    EXPECT_TRUE(JsonEquals(Build({42, 6, 30, 12, 5}, {1001, 1002, 15000}), R"({"AreaUpdateFinish":{
        "Sites":[
          {"ID":0,"Areas":[{"ID":1,"AreaLink":""},{"ID":5,"AreaLink":"1"},{"ID":6,"AreaLink":"1"},
                           {"ID":12,"AreaLink":"1,5"}]},
          {"ID":3,"Areas":[{"ID":30,"AreaLink":""},{"ID":40,"AreaLink":""},{"ID":41,"AreaLink":"40"},
                           {"ID":42,"AreaLink":"40,41"}]}],
        "SourceType":"1001,1002,15000"}})"));
}

// The text byte for byte as a document written member by member gives it
// compactly: what receivers of the message have always been sent.
TEST_F(AreaUpdateMessageTest, TheTextIsTheDocumentWritersCompactText) {
    BuildTwoSites();
    Create(4000000000u, INVALID_ID, "Big", 4294967294u);
    Create(4000000001u, 4000000000u, "Big2", 4294967294u);
    struct Listed {
        ID site;
        std::vector<std::pair<ID, std::string>> areas;  // id, link
    };
    struct Case {
        std::set<ID> ids;
        std::vector<int> types;
        std::vector<Listed> expected;
    };
    const std::vector<Case> cases = {
        {{12}, {1001}, {{0, {{1, ""}, {5, "1"}, {12, "1,5"}}}}},
        {{42, 6, 30, 12, 5}, {1001, 1002, 15000},
         {{0, {{1, ""}, {5, "1"}, {6, "1"}, {12, "1,5"}}}, {3, {{30, ""}, {40, ""}, {41, "40"}, {42, "40,41"}}}}},
        {{30}, {}, {{3, {{30, ""}}}}},
        {{6, 77}, {-1, 0, 2147483647, -2147483647 - 1}, {{0, {{1, ""}, {6, "1"}}}}},
        {{4000000001u, 1}, {7}, {{0, {{1, ""}}}, {4294967294u, {{4000000000u, ""}, {4000000001u, "4000000000"}}}}},
    };
    for (const Case& c : cases) {
        Wirelink::CRapidJsonProto document;
        int siteIndex = 0;
        for (const Listed& site : c.expected) {
            const std::string sitePrefix = "/AreaUpdateFinish/Sites[" + std::to_string(++siteIndex) + "]/";
            document.set_v(sitePrefix + "ID", site.site);
            int areaIndex = 0;
            for (const auto& area : site.areas) {
                const std::string areaPrefix = sitePrefix + "Areas[" + std::to_string(++areaIndex) + "]/";
                document.set_v(areaPrefix + "ID", area.first);
                document.set_v(areaPrefix + "AreaLink", area.second);
            }
        }
        std::string types;
        for (const int type : c.types) {
            types += (types.empty() ? "" : ",") + std::to_string(type);
        }
        document.set_v("/AreaUpdateFinish/SourceType", types);
        EXPECT_EQ(Build(c.ids, c.types), document.get_str(Wirelink::CRapidJsonProto::kCompact))
            << "areas " << ::testing::PrintToString(c.ids);
    }
}

TEST_F(AreaUpdateMessageTest, EmptySetLeavesTheTextAndLogsNothing) {
    BuildTwoSites();
    InventoryTest::LogCapture capture;
    EXPECT_EQ(Build({}), "untouched");
    EXPECT_TRUE(UpdateLines(capture).empty());
}

TEST_F(AreaUpdateMessageTest, UnknownIdsLeaveTheTextButAreLogged) {
    BuildTwoSites();
    InventoryTest::LogCapture capture;
    EXPECT_EQ(Build({77, 78}), "untouched");
    EXPECT_EQ(UpdateLines(capture), (std::vector<std::string>{"[GetAreaSendMsg]update areas : untouched"}));
}

TEST_F(AreaUpdateMessageTest, EmptySourceTypesGiveAnEmptyText) {
    BuildTwoSites();
    Wirelink::CRapidJsonProto document;
    ASSERT_TRUE(document.parse(Build({30}, {})));
    EXPECT_TRUE(document.has_node("/AreaUpdateFinish/SourceType"));
    EXPECT_EQ(document.get_string("/AreaUpdateFinish/SourceType", "missing"), "");
}

TEST_F(AreaUpdateMessageTest, ChangedAreasCollectUntilTheNextMessage) {
    Create(1, INVALID_ID, "A");
    Manager().CreateArea(AreaRecord(2, 1, "B"), true);  // queues 2
    Manager().ModifyArea(AreaRecord(2, 1, "B2"));       // 2 again
    Manager().CreateArea(AreaRecord(3, 1, "C"), true);  // queues 3
    Manager().DeleteArea(3);                            // queues its parent 1; 3 is gone

    std::string message;
    Manager().GetAreaSendMsg(message, {1010});
    EXPECT_TRUE(JsonEquals(message, R"({"AreaUpdateFinish":{"Sites":[{"ID":0,"Areas":[
        {"ID":1,"AreaLink":""},{"ID":2,"AreaLink":"1"}]}],"SourceType":"1010"}})"));

    InventoryTest::LogCapture capture;
    std::string second = "untouched";
    Manager().GetAreaSendMsg(second, {1010});
    EXPECT_EQ(second, "untouched");
    EXPECT_TRUE(UpdateLines(capture).empty());
}

TEST_F(AreaUpdateMessageTest, MoveQueuesTheOldParentAndTheArea) {
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Create(3, INVALID_ID, "C");
    Create(4, 3, "D");
    ASSERT_TRUE(Manager().ModifyArea(AreaRecord(4, 2, "D")));  // from 3 to 2
    std::string message;
    Manager().GetAreaSendMsg(message, {1010});
    EXPECT_TRUE(JsonEquals(message, R"({"AreaUpdateFinish":{"Sites":[{"ID":0,"Areas":[
        {"ID":1,"AreaLink":""},{"ID":3,"AreaLink":""},{"ID":2,"AreaLink":"1"},{"ID":4,"AreaLink":"1,2"}]}],
        "SourceType":"1010"}})"));
}

TEST_F(AreaUpdateMessageTest, BuildingFromGivenIdsLeavesTheChangedSetAlone) {
    Create(1, INVALID_ID, "A");
    Manager().CreateArea(AreaRecord(2, 1, "B"), true);
    Build({1});
    std::string message;
    Manager().GetAreaSendMsg(message, {1010});
    EXPECT_TRUE(JsonEquals(message, R"({"AreaUpdateFinish":{"Sites":[{"ID":0,"Areas":[
        {"ID":1,"AreaLink":""},{"ID":2,"AreaLink":"1"}]}],"SourceType":"1010"}})"));
}

}  // namespace
}  // namespace AreaTest
