// The comparison of the library's model with the server's: that it finds
// each kind of difference, names it readably, and tells a half-applied
// synchronisation from a lost or corrupted record.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScenarioFixture.h"

namespace ScenarioTest {
namespace {

using InventoryTest::ComparedRecords;
using InventoryTest::InventoryViewStruct;
using InventoryTest::ModelDifferenceStruct;

// Wraps one set of area records, keyed by id, in a view that holds no other kind. The site is left
// at its default, which is why the hand-written cases below expect lines beginning with "site 0
// areas".
InventoryViewStruct View(ComparedRecords areas) {
    InventoryViewStruct view;
    view.kinds[InventoryTest::kAreas] = std::move(areas);
    return view;
}

// Turns differences into their readable lines in the order they were reported, so a test compares
// count, order and wording at once. An empty vector means the two sides agree.
std::vector<std::string> Lines(const std::vector<ModelDifferenceStruct>& differences) {
    std::vector<std::string> lines;
    for (const ModelDifferenceStruct& d : differences) {
        lines.push_back(d.ToString());
    }
    return lines;
}

// Record 1 is equal on both sides and must give no line. Record 2 is only expected, so it is
// missing; record 4 is only held, so it is extra. Record 3 differs in two fields and gives one
// line for each, name before parent. The lines run in order of id.
TEST(ModelComparisonTest, EveryKindOfDifferenceIsFoundAndNamed) {
    const InventoryViewStruct expected = View({{1, {{"name", "a"}, {"parent", "4294967295"}}},
                                               {2, {{"name", "b"}, {"parent", "1"}}},
                                               {3, {{"name", "c"}, {"parent", "1"}}}});
    const InventoryViewStruct held = View({{1, {{"name", "a"}, {"parent", "4294967295"}}},
                                           {3, {{"name", "c'"}, {"parent", "2"}}},
                                           {4, {{"name", "d"}, {"parent", "1"}}}});
    EXPECT_EQ(Lines(InventoryTest::CompareViews(expected, held)),
              (std::vector<std::string>{"site 0 areas 2: missing", "site 0 areas 3: name held \"c'\", expected \"c\"",
                                        "site 0 areas 3: parent held \"2\", expected \"1\"", "site 0 areas 4: extra"}));
    // A view compared with itself gives nothing, so the lines above come from real differences
    // only.
    EXPECT_TRUE(InventoryTest::CompareViews(expected, expected).empty());
}

TEST(ModelComparisonTest, DescriptionsAreCappedWithACountOfTheRest) {
    // Five equal extras with a limit of 2 print two lines, and the last line counts the other 5 -
    // 2 = 3.
    std::vector<ModelDifferenceStruct> many(5, ModelDifferenceStruct{ModelDifferenceStruct::What::kExtra, "doors", 1, 9, {}, {}, {}});
    EXPECT_EQ(InventoryTest::DescribeDifferences(many, 2), "site 1 doors 9: extra\nsite 1 doors 9: extra\n... and 3 more\n");
    EXPECT_TRUE(InventoryTest::NoDifferences({}));
    EXPECT_FALSE(InventoryTest::NoDifferences(many));
}

// One held state judged against two server states, before and after a change. An empty `expected`
// means the held state is acceptable.
struct EitherCase {
    const char* name;
    ComparedRecords before;
    ComparedRecords after;
    ComparedRecords held;
    std::vector<std::string> expected;
};

class HeldToEitherTest : public ::testing::TestWithParam<EitherCase> {};

TEST_P(HeldToEitherTest, OnlyRecordsInNeitherStateAreReported) {
    const EitherCase& c = GetParam();
    EXPECT_EQ(Lines(InventoryTest::CompareHeldToEither(View(c.before), View(c.after), View(c.held))), c.expected);
}

// Between the two states record 1 is renamed, record 2 is removed and record 3 is added, so each
// kind of change can be found half done.
const ComparedRecords kOld = {{1, {{"name", "old"}}}, {2, {{"name", "two"}}}};
const ComparedRecords kNew = {{1, {{"name", "new"}}}, {3, {{"name", "three"}}}};

// In HalfApplied record 1 is already new while 2 is not yet removed and 3 not yet added; each
// agrees with one of the states, so nothing is reported. A missing record counts as lost only when
// both states have it, which is why that case passes kOld twice. A field that matches neither
// state is reported against the later one, hence expected "new" rather than "old".
INSTANTIATE_TEST_SUITE_P(
    States, HeldToEitherTest,
    ::testing::Values(
        EitherCase{"StillTheOldState", kOld, kNew, kOld, {}},
        EitherCase{"AlreadyTheNewState", kOld, kNew, kNew, {}},
        EitherCase{"HalfApplied", kOld, kNew, {{1, {{"name", "new"}}}, {2, {{"name", "two"}}}}, {}},
        EitherCase{"LostAHeldRecordTheServerStillHas", kOld, kOld, {{2, {{"name", "two"}}}},
                   {"site 0 areas 1: missing"}},
        EitherCase{"CorruptedField", kOld, kNew, {{1, {{"name", "garbage"}}}, {2, {{"name", "two"}}}},
                   {"site 0 areas 1: name held \"garbage\", expected \"new\""}},
        EitherCase{"InventedRecord", kOld, kNew, {{1, {{"name", "old"}}}, {2, {{"name", "two"}}}, {9, {{"name", "x"}}}},
                   {"site 0 areas 9: extra"}}),
    [](const ::testing::TestParamInfo<EitherCase>& info) { return std::string(info.param.name); });

// Over a real download: the views read the server's records and the
// library's stores the same way, every kind and site.
class ModelComparisonE2eTest : public ScenarioTest {};

TEST_F(ModelComparisonE2eTest, AfterTheInitialDownloadEveryKindOfEverySiteMatches) {
    StartServer();
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    EXPECT_TRUE(HeldEqualsServer());
    // The comparison compared something on every site.
    for (const CentralSim::SiteAddressStruct& site : server->Sites()) {
        // Two empty views would also compare equal, so areas and cameras must be present for each
        // site.
        const InventoryViewStruct held = InventoryTest::HeldView(site.siteId, InventoryTest::LogicalKinds());
        EXPECT_FALSE(held.kinds.at(InventoryTest::kAreas).empty()) << site.siteId;
        EXPECT_FALSE(held.kinds.at(InventoryTest::kCameras).empty()) << site.siteId;
    }
}

// Declared ahead because the case's function takes the fixture by reference, while the fixture
// derives from an interface that takes the case as its parameter.
class ServerEditTest;

// One edit of the server's model (which holds every site's records).
struct ServerEditCase {
    const char* name;
    // Called in the test body once the server runs, because the ids it picks are read from the
    // server's model.
    std::function<CentralSim::EditStruct(ServerEditTest&)> edit;
    std::string expected;  // the one difference, with "<id>" for the edited id
};

// The using-declarations make the id lookups public: the lambdas in the case list are not members
// of the fixture, yet call them on it.
class ServerEditTest : public ModelComparisonE2eTest, public ::testing::WithParamInterface<ServerEditCase> {
public:
    using ScenarioTest::FirstId;
    using ScenarioTest::LastId;
};

TEST_P(ServerEditTest, AServerEditTheLibraryHasNotSeenIsTheOneDifference) {
    const ServerEditCase& c = GetParam();
    StartServer();
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    // The edit is built and applied after the download, and the test requests no synchronisation,
    // so the library still holds the earlier state.
    const CentralSim::EditStruct edit = c.edit(*this);
    Apply({edit});
    std::string expected = c.expected;
    // Each expected text must contain the placeholder: without it find returns npos and replace
    // throws. The 4 is the length of "<id>".
    expected.replace(expected.find("<id>"), 4, std::to_string(edit.id));
    // The whole list is compared, so a second, unrelated difference fails the test too.
    EXPECT_EQ(Lines(InventoryTest::CompareWithServer(*server, InventoryTest::LogicalKinds())),
              std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ServerEditTest,
    ::testing::Values(
        ServerEditCase{"RenamedArea",
                       [](ServerEditTest& t) {
                           // The expected text quotes the generated name of the site's last area,
                           // so this case depends on the default generator options and their
                           // naming.
                           return Patch(Types::kArea, t.LastId(0, Types::kArea),
                                                      R"({"Name":"renamed"})");
                       },
                       "site 0 areas <id>: name held \"Site 0 Area 1.2\", expected \"renamed\""},
        ServerEditCase{"RemovedDoorOfARemoteSite",
                       [](ServerEditTest& t) {
                           // The door is gone from the server but still held, so it shows as
                           // extra, not missing.
                           return Remove(Types::kDoor, t.FirstId(1, Types::kDoor));
                       },
                       "site 1 doors <id>: extra"},
        ServerEditCase{"CameraMovedToAnotherArea",
                       [](ServerEditTest& t) {
                           return Patch(Types::kCamera,
                                                      t.FirstId(0, Types::kCamera),
                                                      R"({"AreaID":4000})");
                       },
                       "site 0 cameras <id>: area held \"1\", expected \"4000\""},
        ServerEditCase{"NewThirdPartyElement",
                       [](ServerEditTest&) {
                           // The id is given both to the record and to the edit; the edit's copy
                           // fills the placeholder, so the two must agree.
                           CentralSim::ElementSpecStruct spec;
                           spec.type = Types::kThirdParty;
                           spec.id = 90001;
                           spec.areaId = 1;
                           spec.name = "late";
                           return Edit(CentralSim::EditStruct::Op::kAdd, Types::kThirdParty, spec.id,
                                                     CentralSim::MakeElementRecord(spec));
                       },
                       "site 0 third-party elements <id>: missing"}),
    [](const ::testing::TestParamInfo<ServerEditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ScenarioTest
