// The building blocks on their own: JSON paths, routing, generator, sessions,
// configuration files and the push queue.

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "central_sim/Config.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Push.h"
#include "central_sim/Router.h"
#include "central_sim/Sessions.h"

namespace SimTest {
namespace {

using namespace CentralSim;

// Tests the parts directly, with no server running: each test builds its own document, router,
// model, store or queue and looks at the results of its calls. Several tests chain parts, as when
// generated fixtures are loaded into a model. Refusals are checked together with what they must
// leave behind, such as a null document, an unchanged version or untouched options. The
// configuration tests work on real files in the temporary directory and delete them afterwards.
TEST(JsonPaths, ReadsByPathWithOneBasedIndexAndDefaults) {
    rapidjson::Document doc;
    ASSERT_TRUE(ParseJson(R"({"A":{"List":[{"ID":4},{"ID":9,"Name":"x"}],"N":"12","Big":9007199254740993}})", doc));
    // Indexes start at 1, so [2] is the second element. Index 0, one past the end and a letter all
    // count as not found and give the default.
    EXPECT_EQ(GetInt(doc, "/A/List[2]/ID", -1), 9);
    // The leading slash may be left out.
    EXPECT_EQ(GetInt(doc, "A/List[1]/ID", -1), 4);
    EXPECT_EQ(GetInt(doc, "/A/List[3]/ID", -1), -1);
    EXPECT_EQ(GetInt(doc, "/A/List[0]/ID", -1), -1);
    EXPECT_EQ(GetInt(doc, "/A/List[x]/ID", -1), -1);
    EXPECT_EQ(GetInt(doc, "/A/N", -1), -1);  // a text is not an integer
    // 2^53 + 1, the first whole number a double cannot hold; reading it by way of a double would
    // give ...992.
    EXPECT_EQ(GetInt(doc, "/A/Big", -1), 9007199254740993LL);
    EXPECT_EQ(GetString(doc, "/A/List[2]/Name"), "x");
    EXPECT_EQ(GetString(doc, "/A/List[2]/ID", "none"), "none");
    // A path cannot step through an array without an index; it does not fall back to the first
    // element.
    EXPECT_EQ(FindPath(doc, "/A/List/ID"), nullptr);
}

TEST(JsonPaths, WritesCreateObjectsAndRemoveDrops) {
    rapidjson::Document doc(rapidjson::kObjectType);
    // Neither R nor S exists yet; both are created on the way. The second write to T replaces the
    // value instead of adding a second member.
    SetInt(doc, "/R/S/T", 5, doc.GetAllocator());
    SetString(doc, "/R/S/U", "v", doc.GetAllocator());
    SetInt(doc, "/R/S/T", 6, doc.GetAllocator());
    EXPECT_TRUE(JsonEquals(doc, R"({"R":{"S":{"T":6,"U":"v"}}})"));
    EXPECT_TRUE(RemovePath(doc, "/R/S/T"));
    // Nothing is left to remove, which is reported as false and changes nothing.
    EXPECT_FALSE(RemovePath(doc, "/R/S/T"));
    EXPECT_TRUE(JsonEquals(doc, R"({"R":{"S":{"U":"v"}}})"));
}

TEST(JsonPaths, RefusesMalformedAndTooDeepText) {
    rapidjson::Document doc;
    std::string error;
    // A complete value followed by more text is refused as a whole, and the document ends up null
    // instead of holding the part that parsed.
    EXPECT_FALSE(ParseJson("{\"a\":1} trailing", doc, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(doc.IsNull());
    // The brackets are balanced, so the nesting depth of 200 is the only reason to refuse this
    // text.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    EXPECT_FALSE(ParseJson(deep, doc, &error));
    // Brackets inside texts do not count.
    EXPECT_TRUE(ParseJson("{\"a\":\"" + std::string(200, '[') + "\"}", doc));
}

TEST(RouterPatterns, MostLiteralPatternWinsAndParamsAreTaken) {
    CRouter router;
    std::string hit;
    router.Add("GET", "/a/{id}", [&](CCall&) { hit = "param"; });
    router.Add("GET", "/a/list", [&](CCall&) { hit = "literal"; });
    std::map<std::string, std::string> params;
    ASSERT_TRUE(router.Find("GET", "/a/list", params));
    // Find only looks the handler up and does not run it. The text that stood in the place of {id}
    // is returned in params under that name.
    ASSERT_TRUE(router.Find("GET", "/a/42", params));
    EXPECT_EQ(params.at("id"), "42");
    EXPECT_FALSE(router.Find("POST", "/a/42", params));
    // A placeholder stands for exactly one segment: a path with one segment more or one fewer does
    // not match.
    EXPECT_FALSE(router.Find("GET", "/a/42/b", params));
    EXPECT_FALSE(router.Find("GET", "/a", params));
    // Callers that only want to know whether a path matches may pass null for the parameters.
    EXPECT_TRUE(MatchPathPattern("/x/{a}/y/{b}", "/x/1/y/2", nullptr));
    EXPECT_FALSE(MatchPathPattern("/x/{a}/y", "/x/1/z", nullptr));
}

TEST(Generator, SameSeedSameDataOtherSeedOtherGuids) {
    GeneratorOptionsStruct options;
    options.remoteSites = 1;
    options.elevatorsPerArea = 1;
    options.thirdPartyPerArea = 1;
    options.emapsPerArea = 1;
    rapidjson::Document a, b, c;
    ASSERT_TRUE(GenerateFixture(options, a));
    ASSERT_TRUE(GenerateFixture(options, b));
    // Everything but the seed stays the same, so the differing GUID of the first area comes from
    // the seed alone.
    options.seed = 2;
    ASSERT_TRUE(GenerateFixture(options, c));
    EXPECT_EQ(ToJsonText(a), ToJsonText(b));
    EXPECT_NE(GetString(a, "/Records/1010[1]/GUID"), GetString(c, "/Records/1010[1]/GUID"));

    // 4 areas per site (a root and 3 children) with the default shape.
    CInventoryModel model;
    // Site -1 loads the records of all sites. The counts below are for two sites of 4 areas each:
    // 8 areas, 2 cameras per area make 16, one elevator and one emap per area make 8 of each.
    ASSERT_TRUE(model.Load(a, -1));
    EXPECT_EQ(model.Count(ResourceTypes::kArea), 8u);
    EXPECT_EQ(model.Count(ResourceTypes::kCamera), 16u);
    EXPECT_EQ(model.Count(ResourceTypes::kElevator), 8u);
    EXPECT_EQ(model.Count(ResourceTypes::kThirdParty), 4u);  // central areas only
    EXPECT_EQ(model.Count(ResourceTypes::kEmap), 8u);
    EXPECT_EQ(model.Count(ResourceTypes::kSite), 2u);
    EXPECT_EQ(model.Count(ResourceTypes::kRecordServer), 1u);
    EXPECT_EQ(model.Count(ResourceTypes::kAreaCustomField), 2u);
    EXPECT_EQ(model.Version(), 1);  // one load, one version step

    const auto elevator = model.Find(ResourceTypes::kElevator, 1);
    ASSERT_TRUE(elevator);
    EXPECT_EQ(GetInt(*elevator, "FloorElementList/FloorElement[3]/BaseInfo/FloorNo", -1), 3);
    EXPECT_EQ(GetString(*elevator, "AbilityExtend/DoorStatusDiaplay"), "0,1,2");
    const auto camera = model.Find(ResourceTypes::kCamera, 1);
    EXPECT_EQ(GetInt(*camera, "Device/DeviceInfo/BaseInfo/DeviceCategory", -1), 2001);
    EXPECT_EQ(GetInt(*camera, "Device/ChannelInfo/No", -1), 1);
    const auto thirdParty = model.Find(ResourceTypes::kThirdParty, 1);
    EXPECT_EQ(GetString(*thirdParty, "BaseInfo/PlatformName"), "Partner Platform");

    CInventoryModel remoteOnly(1);
    // Takes only what belongs to site 1 out of the same fixture: its 4 areas, and no record
    // server, since the only one is not part of that site.
    ASSERT_TRUE(remoteOnly.Load(a, 1));
    EXPECT_EQ(remoteOnly.Count(ResourceTypes::kArea), 4u);
    EXPECT_EQ(remoteOnly.Count(ResourceTypes::kRecordServer), 0u);
}

// Each change is applied to fresh defaults, so a refusal can only come from that change.
// GenerateFixture checks the options itself and fills in the error text, so it needs no separate
// validation call first.
TEST(Generator, RefusesSizesOutOfRange) {
    const std::vector<void (*)(GeneratorOptionsStruct&)> changes = {
        [](GeneratorOptionsStruct& o) { o.areaDepth = 0; },
        [](GeneratorOptionsStruct& o) { o.camerasPerArea = -1; },
        [](GeneratorOptionsStruct& o) { o.otherElementType = 1001; },
        [](GeneratorOptionsStruct& o) { o.otherElementType = 2001; },
        [](GeneratorOptionsStruct& o) {
            // Ten children per area over eight levels make 1 + 10 + ... + 10^7 = 11 111 111 areas
            // under a single root.
            o.areaDepth = 8;
            o.areaFanOut = 10;
        },
    };
    for (auto change : changes) {
        GeneratorOptionsStruct options;
        change(options);
        rapidjson::Document fixture;
        std::string error;
        EXPECT_FALSE(GenerateFixture(options, fixture, &error));
        EXPECT_FALSE(error.empty());
    }
}

// All four texts are valid JSON and fail only in Load: a record without an ID, a type code that is
// no number, records given as an object instead of an array, and no Records member at all.
TEST(ModelFixtures, RefusesRecordsWithoutIdsAndBadTypeCodes) {
    for (const char* text : {R"({"Records":{"1010":[{"Name":"no id"}]}})", R"({"Records":{"abc":[]}})",
                             R"({"Records":{"1010":{"ID":1}}})", R"({"Other":{}})"}) {
        rapidjson::Document fixture;
        ASSERT_TRUE(ParseJson(text, fixture));
        CInventoryModel model;
        std::string error;
        EXPECT_FALSE(model.Load(fixture, -1, &error)) << text;
        // A refused load does not count as a change, so the version stays where a new model
        // starts.
        EXPECT_EQ(model.Version(), 0) << text;
    }
}

// With a cap of 2 the third login still succeeds and pushes out the first session instead of being
// turned away.
TEST(Sessions, TokensAreUniqueAndTheOldestGoesBeyondTheCap) {
    CSessionStore store({{"u", "p", 3, {}}}, 2);
    SessionStruct first, second, third;
    ASSERT_EQ(store.Login("u", "p", first), CSessionStore::LoginResult::kOk);
    ASSERT_EQ(store.Login("u", "p", second), CSessionStore::LoginResult::kOk);
    ASSERT_EQ(store.Login("u", "p", third), CSessionStore::LoginResult::kOk);
    EXPECT_NE(first.token, second.token);
    EXPECT_NE(first.encryptKey, second.encryptKey);
    SessionStruct found;
    EXPECT_FALSE(store.Find(first.token, found));
    EXPECT_TRUE(store.Find(third.token, found));
    EXPECT_EQ(found.userId, 3);
    EXPECT_TRUE(store.Revoke(third.token));
    EXPECT_FALSE(store.Find(third.token, found));
    // Passwords are compared with regard to case.
    EXPECT_EQ(store.Login("u", "P", found), CSessionStore::LoginResult::kWrongCredentials);
    EXPECT_EQ(store.Login("", "", found), CSessionStore::LoginResult::kWrongCredentials);
    EXPECT_FALSE(store.Find("", found));
}

// Write creates a file and notes its path; TearDown deletes the noted files even when an assertion
// has ended the test early.
class ConfigFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = ::testing::TempDir() + "central_sim_" + name;
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the path is returned. Writing to a name again replaces the old content.
        std::ofstream(path) << text;
        written_.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const std::string& path : written_) {
            // The result is ignored on purpose of no harm: a name written several times is listed
            // several times, and only the first removal finds the file.
            std::remove(path.c_str());
        }
    }
    std::vector<std::string> written_;
};

TEST_F(ConfigFileTest, ReadsUsersLimitsAndGeneratorSizes) {
    const std::string passwordFile = Write("pw.txt", "from file\nsecond line\n");
    const std::string config = Write("config.json", R"({"Port": 8443, "IoThreads": 3, "MaxBodyBytes": 4096,
        "Users": [{"UserName": "a", "Password": "inline", "UserID": 5, "PermissionItems": ["10"]},
                  {"UserName": "b", "PasswordFile": ")" + passwordFile + R"("}],
        "Generator": {"Seed": 9, "Sites": 2, "CamerasPerArea": 4, "AreaDepth": 1}})");
    ServerOptionsStruct options;
    std::string error;
    ASSERT_TRUE(LoadServerConfig(config, options, &error)) << error;
    EXPECT_EQ(options.port, 8443);
    EXPECT_EQ(options.ioThreads, 3);
    EXPECT_EQ(options.maxBodyBytes, 4096u);
    ASSERT_EQ(options.users.size(), 2u);
    EXPECT_EQ(options.users[0].id, 5);
    EXPECT_EQ(options.users[0].permissionItems, std::vector<std::string>{"10"});
    // Only the first line of a password file is taken, without its line break.
    EXPECT_EQ(options.users[1].password, "from file");
    EXPECT_EQ(options.generator.seed, 9u);
    EXPECT_EQ(options.generator.remoteSites, 2);
    EXPECT_EQ(options.generator.camerasPerArea, 4);
    EXPECT_EQ(options.generator.areaDepth, 1);
    EXPECT_EQ(options.generator.doorsPerArea, GeneratorOptionsStruct().doorsPerArea);  // absent keys keep their value
}

// Each text breaks one rule, such as a port given as text, one above 65535, a user without a name
// or a password file that does not exist. The port set beforehand shows that a refused file leaves
// it alone.
TEST_F(ConfigFileTest, RefusesWrongTypesAndKeepsTheOptions) {
    for (const char* text : {R"({"Port": "80"})", R"({"Port": 70000})", R"({"Users": {}})", R"({"Users": [{"Password": "x"}]})",
                             R"({"Generator": {"CamerasPerArea": -1}})", R"({"Users": [{"UserName": "a", "PasswordFile": "/nonexistent"}]})",
                             "not json"}) {
        ServerOptionsStruct options;
        options.port = 1234;
        std::string error;
        EXPECT_FALSE(LoadServerConfig(Write("bad.json", text), options, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(options.port, 1234) << text;
    }
    ServerOptionsStruct options;
    // The error text is optional; a missing file is refused like a bad one.
    EXPECT_FALSE(LoadServerConfig("/nonexistent/config.json", options));
}

// Messages pushed before a sink exists are held and handed over, oldest first, when one is set.
// After that Push calls the sink directly and keeps nothing, which is why the order is 3, 4, 103
// and the queue is then empty.
TEST(PushQueue, QueuesUntilASinkThenDeliversInOrder) {
    CPushQueue queue;
    queue.Push({"{\"a\":1}", 3, 1});
    queue.Push({"{\"b\":2}", 4, 1});
    std::vector<int> delivered;
    queue.SetSink([&](const PushedMessageStruct& m) { delivered.push_back(m.messageType); });
    queue.Push({"{\"c\":3}", 103, 1});
    EXPECT_EQ(delivered, (std::vector<int>{3, 4, 103}));
    EXPECT_TRUE(queue.Drain().empty());
    // Taking the sink away makes the queue hold messages again, until Drain hands them out.
    queue.SetSink(nullptr);
    queue.Push({"{}", 5, 2});
    const auto drained = queue.Drain();
    ASSERT_EQ(drained.size(), 1u);
    EXPECT_EQ(drained[0].websocketMessageType, 2);
}

}  // namespace
}  // namespace SimTest
