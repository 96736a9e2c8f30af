// Resource versions: the model's change log, versioned area lists and the
// "what changed since V" exchange.

#include <gtest/gtest.h>

#include "SimFixture.h"
#include "central_sim/Model.h"

namespace SimTest {
namespace {

using CentralSim::ChangeMethod;
using CentralSim::CInventoryModel;
using CentralSim::GetInt;

// Checks the version counter of CInventoryModel and the answers built from it. The model tests
// fill a bare model with small records of ID and Name, while the endpoint tests edit the running
// server's model directly and ask for the difference over HTTP. To test a difference they note
// Version(), make some edits, then ask what came after the noted version. A successful single edit
// raises the version by one, a refused one leaves it alone, and -1 stands for a client that has
// nothing yet.
rapidjson::Document Record(std::uint32_t id, const char* name) {
    rapidjson::Document doc(rapidjson::kObjectType);
    CentralSim::SetInt(doc, "ID", id, doc.GetAllocator());
    CentralSim::SetString(doc, "Name", name, doc.GetAllocator());
    return doc;
}

TEST(ModelVersions, ChangesSinceAVersionCarryTheirMethod) {
    CInventoryModel model;
    ASSERT_TRUE(model.Add(1010, 1, Record(1, "a")));
    ASSERT_TRUE(model.Add(1010, 2, Record(2, "b")));
    ASSERT_TRUE(model.Add(1010, 3, Record(3, "c")));
    const int v = model.Version();
    // A new model starts at 0, and three adds bring it to 3.
    EXPECT_EQ(v, 3);

    ASSERT_TRUE(model.Modify(1010, 1, Record(1, "a2")));
    ASSERT_TRUE(model.Remove(1010, 2));
    ASSERT_TRUE(model.Add(1010, 4, Record(4, "d")));
    ASSERT_TRUE(model.Add(1010, 5, Record(5, "e")));
    ASSERT_TRUE(model.Remove(1010, 5));  // born and gone after v: the client never needs to hear of it

    const auto changes = model.Changes(1010, v);
    // Five edits after version 3 come out as three changes: 1 modified, 2 deleted, 4 added. Record
    // 5 cancels itself out.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].id, 1u);
    EXPECT_EQ(changes[0].method, ChangeMethod::kModified);
    EXPECT_EQ(CentralSim::GetString(*changes[0].record, "Name"), "a2");
    EXPECT_EQ(changes[1].id, 2u);
    EXPECT_EQ(changes[1].method, ChangeMethod::kDeleted);
    EXPECT_EQ(CentralSim::GetString(*changes[1].record, "Name"), "b");  // a deletion keeps the last content
    EXPECT_EQ(changes[2].id, 4u);
    EXPECT_EQ(changes[2].method, ChangeMethod::kAdded);

    EXPECT_TRUE(model.Changes(1010, model.Version()).empty());
    // With -1 the whole current content comes back as added. Record 1 counts as added though it
    // was modified, and the deleted 2 is not mentioned.
    const auto full = model.Changes(1010, -1);
    ASSERT_EQ(full.size(), 3u);  // 1, 3, 4
    for (const auto& entry : full) {
        EXPECT_EQ(entry.method, ChangeMethod::kAdded);
    }
    // Version 0 is a real version: 1, 3 and 4 came after it; 2 and 5 came and went.
    EXPECT_EQ(model.Changes(1010, 0).size(), 3u);
}

TEST(ModelVersions, AModifyMergesTopLevelMembers) {
    CInventoryModel model;
    ASSERT_TRUE(model.Add(1001, 9, Record(9, "cam")));
    rapidjson::Document patch(rapidjson::kObjectType);
    CentralSim::SetInt(patch, "Online", 0, patch.GetAllocator());
    // The patch names only Online. Members it leaves out, here ID and Name, keep their values and
    // are not removed.
    ASSERT_TRUE(model.Modify(1001, 9, patch));
    EXPECT_TRUE(CentralSim::JsonEquals(*model.Find(1001, 9), R"({"ID":9,"Name":"cam","Online":0})"));
}

TEST(ModelVersions, AFailingBatchChangesNothing) {
    CInventoryModel model;
    ASSERT_TRUE(model.Add(1010, 1, Record(1, "a")));
    const int v = model.Version();
    std::vector<CentralSim::EditStruct> edits;
    // This edit would succeed alone. It comes before the failing one to show that the batch is
    // applied as a whole or not at all.
    edits.push_back({CentralSim::EditStruct::Op::kAdd, 1010, 2, std::make_shared<rapidjson::Document>(Record(2, "b"))});
    edits.push_back({CentralSim::EditStruct::Op::kRemove, 1010, 77, nullptr});
    std::string error;
    EXPECT_FALSE(model.Apply(edits, &error));
    // The message names the ID that could not be removed.
    EXPECT_NE(error.find("77"), std::string::npos);
    EXPECT_EQ(model.Version(), v);
    EXPECT_EQ(model.Find(1010, 2), nullptr);

    // Single edits are refused in the same way: an ID already in use, an unknown ID, and a
    // default-constructed document, which is JSON null.
    EXPECT_FALSE(model.Add(1010, 1, Record(1, "again")));
    EXPECT_FALSE(model.Modify(1010, 5, Record(5, "none")));
    EXPECT_FALSE(model.Add(1010, 6, rapidjson::Document()));  // not an object
    EXPECT_EQ(model.Version(), v);
}

TEST(ModelVersions, ChangedTypesSinceAVersion) {
    CInventoryModel model;
    ASSERT_TRUE(model.Add(1010, 1, Record(1, "a")));
    // The same ID as the record above but under another type: IDs need to be unique only within
    // their type.
    ASSERT_TRUE(model.Add(1001, 1, Record(1, "c")));
    const int v = model.Version();
    ASSERT_TRUE(model.Remove(1001, 1));
    EXPECT_EQ(model.ChangedTypes(v), std::vector<int>{1001});
    // Types come in ascending order, not in the order they were added, and 1001 is still named
    // although its only record is gone.
    EXPECT_EQ(model.ChangedTypes(-1), (std::vector<int>{1001, 1010}));
}

class VersionedEndpointsTest : public CSimServerTest {};

TEST_F(VersionedEndpointsTest, AreaListFromAVersionHoldsOnlyTheChanges) {
    auto client = LoggedInClient();
    CentralSim::CInventoryModel& model = *server_->Model();
    const int v = model.Version();

    rapidjson::Document rename(rapidjson::kObjectType);
    CentralSim::SetString(rename, "Name", "Renamed", rename.GetAllocator());
    ASSERT_TRUE(model.Modify(1010, 3, rename));
    ASSERT_TRUE(model.Remove(1010, 21));
    CentralSim::AreaSpecStruct added;
    added.id = 100;
    added.parentId = 2;
    added.name = "New";
    ASSERT_TRUE(model.Add(1010, 100, CentralSim::MakeAreaRecord(added)));

    // A change list covers the whole site whatever branch it names.
    const ResponseStruct answer = client->Send("GET", CentralSim::Paths::kAreas,
                                               CBody()
                                                   .Int("/AreasRequest/SiteID", 0)
                                                   .Int("/AreasRequest/ParentAreaID", 5)
                                                   .Int("/AreasRequest/DepthTraversal", 0)
                                                   .Int("/AreasRequest/ClientResourceVersion", v)
                                                   .Int("/AreasRequest/PageIndex", 1)
                                                   .Int("/AreasRequest/PageSize", 2000)
                                                   .Text());
    ASSERT_EQ(answer.status, 200u);
    EXPECT_EQ(GetInt(answer.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), 3);
    // The removed area 21 is listed too, since the client has to be told to drop it.
    EXPECT_EQ(IdsAt(answer, "AreaList/Area"), (std::vector<std::int64_t>{3, 21, 100}));
    // Indexes in these paths start at 1, so [1] is area 3, [2] is area 21 and [3] is area 100.
    const std::string p = "/ResponseStatus/Data/AreaList/Area";
    // In the answer Method is a number: 0 for added, 1 for modified, 2 for deleted.
    EXPECT_EQ(GetInt(answer.json, p + "[1]/Method", -1), 1);
    EXPECT_EQ(CentralSim::GetString(answer.json, p + "[1]/Name"), "Renamed");
    EXPECT_EQ(GetInt(answer.json, p + "[2]/Method", -1), 2);
    EXPECT_EQ(GetInt(answer.json, p + "[3]/Method", -1), 0);

    // The current version gives nothing more.
    const ResponseStruct none = client->Send("GET", CentralSim::Paths::kAreas, AreaPageBody(1, 2000, model.Version()));
    EXPECT_EQ(GetInt(none.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), 0);
}

TEST_F(VersionedEndpointsTest, ResourceChangesNamesTheChangedTypes) {
    auto client = LoggedInClient();
    CentralSim::CInventoryModel& model = *server_->Model();
    const int v = model.Version();
    const std::string path = CentralSim::Paths::kResourceChanges;

    const ResponseStruct quiet = client->Send("GET", path, CBody().Int("/ClientResourceVersion", v).Text());
    ASSERT_EQ(quiet.status, 200u);
    // An empty name gives the whole Data object. With nothing changed, ChangedTypes is still
    // present as an empty string.
    EXPECT_TRUE(CentralSim::JsonEquals(*quiet.Data(""), R"({"ServerResourceVersion":)" + std::to_string(v) +
                                                            R"(,"ChangedTypes":""})"));

    ASSERT_TRUE(model.Remove(1002, 1));
    ASSERT_TRUE(model.Remove(1010, 21));
    const ResponseStruct changed = client->Send("GET", path, CBody().Int("/ClientResourceVersion", v).Text());
    // Two removals, each worth one version.
    EXPECT_EQ(GetInt(changed.json, "/ResponseStatus/Data/ServerResourceVersion", -1), v + 2);
    EXPECT_EQ(CentralSim::GetString(changed.json, "/ResponseStatus/Data/ChangedTypes"), "1002,1010");

    // Without a version (or with -1) every type the server holds is named.
    const ResponseStruct all = client->Send("GET", path);
    // The order is numeric, so 11001 comes last. Types 1002 and 1010 are still named after losing
    // a record each.
    EXPECT_EQ(CentralSim::GetString(all.json, "/ResponseStatus/Data/ChangedTypes"),
              "1001,1002,1010,1104,2001,3001,3002,11001");
}

}  // namespace
}  // namespace SimTest
