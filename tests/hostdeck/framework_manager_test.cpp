/*
 * Checks the framework manager's two kinds of answers: a JSON description per plug-in id, built
 * from registered files or replaced by a set text, and resource counts looked up by type. All
 * tests work on one process-wide instance, so the fixture resets it before and after each of them.
 * Descriptions are mostly compared by parsing them back into their list of paths, which leaves the
 * remaining JSON free to change.
 */
#include <list>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Wirelink/RapidJsonProto.h"

using WrenHostDeck::CFrameworkManagerInterface;
using WrenHostDeck::CResourceCountParam;

namespace {

class FrameworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CFrameworkManagerInterface::Instance().Reset(); }
    void TearDown() override { CFrameworkManagerInterface::Instance().Reset(); }
    CFrameworkManagerInterface& Framework() { return CFrameworkManagerInterface::Instance(); }
};

// The paths a plug-in reads from a description, as it reads them.
std::list<std::string> ListedPaths(const std::string& description) {
    Wirelink::CRapidJsonProto document;
    document.parse(description);
    std::list<std::string> paths;
    const int count = document.get_count("/PublishAPIDescription/PublishAPIList");
    // List positions in these paths start at 1, so the loop runs from 1 to count inclusive; an
    // empty list gives no paths.
    for (int i = 1; i <= count; ++i) {
        paths.push_back(document.get_string(
            "/PublishAPIDescription/PublishAPIList[" + std::to_string(i) + "]/PublishAPIPath", ""));
    }
    return paths;
}

}  // namespace

TEST_F(FrameworkManagerTest, DescriptionListsTheRegisteredFilesOfThePluginInOrder) {
    Framework().RegisterPublishAPIFile("inventory.c", "/plugins/access/PublishAPI.json");
    Framework().RegisterPublishAPIFile("inventory.c", "/plugins/intercom/PublishAPI.json");
    // Registering the same path again adds no second entry and does not move the first: the
    // expected list has two paths for three calls. The other plug-in's file must not show up in it
    // either.
    Framework().RegisterPublishAPIFile("inventory.c", "/plugins/access/PublishAPI.json");
    Framework().RegisterPublishAPIFile("other.c", "/plugins/other.json");

    std::string description;
    EXPECT_TRUE(Framework().GetPublishAPIByPluginId("inventory.c", description));
    EXPECT_EQ(ListedPaths(description),
              (std::list<std::string>{"/plugins/access/PublishAPI.json", "/plugins/intercom/PublishAPI.json"}));

    Framework().UnregisterPublishAPIFiles("inventory.c");
    // With no file left the call returns false but still overwrites the string, as the empty path
    // list shows.
    EXPECT_FALSE(Framework().GetPublishAPIByPluginId("inventory.c", description));
    EXPECT_TRUE(ListedPaths(description).empty());
    Wirelink::CRapidJsonProto document;
    EXPECT_TRUE(document.parse(description)) << "still a valid description: " << description;
}

TEST_F(FrameworkManagerTest, SetDescriptionReplacesTheGeneratedOneAsItStands) {
    Framework().RegisterPublishAPIFile("inventory.c", "/registered.json");
    const std::string set =
        R"({"PublishAPIDescription":{"PublishAPIList":[{"PluginType":1,"PublishAPIPath":"/set.json"}]}})";
    Framework().SetPublishAPIDescription("inventory.c", set);
    std::string description;
    EXPECT_TRUE(Framework().GetPublishAPIByPluginId("inventory.c", description));
    EXPECT_EQ(description, set);

    // Text that is no JSON comes back unchanged, so a set description is neither parsed nor
    // checked on its way through.
    Framework().SetPublishAPIDescription("inventory.c", "not json");
    Framework().GetPublishAPIByPluginId("inventory.c", description);
    EXPECT_EQ(description, "not json");

    Framework().ClearPublishAPIDescription("inventory.c");
    Framework().GetPublishAPIByPluginId("inventory.c", description);
    // Clearing drops only the set text; the file registered at the start was kept underneath and
    // is described again.
    EXPECT_EQ(ListedPaths(description), (std::list<std::string>{"/registered.json"}));
}

TEST_F(FrameworkManagerTest, ResourceCountsAnswerTheRequestedTypesThatHaveACount) {
    std::map<int, std::shared_ptr<CResourceCountParam>> counts;
    // A leftover entry under a type nobody asks for shows that the call empties the map instead of
    // adding to it.
    counts[7] = std::make_shared<CResourceCountParam>(1);
    EXPECT_FALSE(Framework().GetResourceCount({1001, 2001}, counts));
    EXPECT_TRUE(counts.empty()) << "no counts: an empty answer";

    Framework().SetResourceCount(1001, 15001);
    Framework().SetResourceCount(3001, 4);
    EXPECT_TRUE(Framework().GetResourceCount({1001, 2001}, counts));
    // Type 2001 was asked for but has no count, and 3001 has a count but was not asked for, so one
    // entry remains. The size is asserted before the lookup because operator[] would insert a null
    // entry for a missing key.
    ASSERT_EQ(counts.size(), 1u);
    ASSERT_NE(counts[1001], nullptr);
    EXPECT_EQ(counts[1001]->GetVal_cur_count(), 15001);

    Framework().SetResourceCount(2001, 501);
    EXPECT_TRUE(Framework().GetResourceCount({1001, 2001}, counts));
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[2001]->GetVal_cur_count(), 501);

    Framework().ClearResourceCounts();
    EXPECT_FALSE(Framework().GetResourceCount({1001, 2001}, counts));
    EXPECT_TRUE(counts.empty());
}
