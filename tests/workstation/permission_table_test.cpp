// The permission table: any mix of registrations, replacements and
// erasures, with shared, equal and empty lists, reads back as a plain map of
// the codes last registered, and a list no entry names any more is let go.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "Resource/WorkStation/PermissionTable.h"

namespace WorkStationTest {
namespace {

using Inventory::ID;
using Inventory::details::CodeList;
using Inventory::details::CPermissionTable;
using Inventory::details::SharedCodes;

// Applies the same random steps to a CPermissionTable and to a plain map and compares what they
// hold, then follows the lifetime of one shared list through a weak pointer. Both tests rely on
// the difference between an entry with no codes, which Find answers with an empty list, and a
// missing entry, which it answers with null.
TEST(PermissionTableTest, MixedStepsAgreeWithAMap) {
    const std::vector<SharedCodes> lists = {
        nullptr,
        std::make_shared<const CodeList>(CodeList{1, 2, 3}),
        std::make_shared<const CodeList>(CodeList{797}),
        std::make_shared<const CodeList>(CodeList{1, 2, 3}),  // equal to the second, another copy
    };
    const std::vector<comm_method::ResourceType> types = {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR};
    // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
    std::mt19937 random(29);
    CPermissionTable table;
    std::map<std::pair<comm_method::ResourceType, ID>, CodeList> expected;
    // Looks up all 600 keys, two types by 300 ids, so entries that should be absent are checked as
    // well as those present.
    const auto check = [&]() {
        for (const comm_method::ResourceType type : types) {
            for (ID id = 0; id < 300; ++id) {
                const auto found = expected.find({type, id});
                const CodeList* const codes = table.Find(type, id);
                ASSERT_EQ(codes != nullptr, found != expected.end()) << type << "/" << id;
                if (codes) {
                    EXPECT_EQ(*codes, found->second) << type << "/" << id;
                }
            }
        }
    };
    for (int step = 0; step < 5000; ++step) {
        const comm_method::ResourceType type = types[random() % types.size()];
        const ID id = static_cast<ID>(random() % 300);
        if (random() % 4 == 0) {
            table.Erase(type, id);
            expected.erase({type, id});
        } else {
            const SharedCodes& list = lists[random() % lists.size()];
            table.Set(type, id, list);
            // A null list still makes an entry, so the map gets an empty list here instead of
            // losing the key.
            expected[{type, id}] = list ? *list : CodeList();
        }
        if (step % 1000 == 0) {
            check();
        }
    }
    check();
    table.Clear();
    expected.clear();
    check();
}

TEST(PermissionTableTest, AListNoEntryNamesIsLetGo) {
    CPermissionTable table;
    auto codes = std::make_shared<const CodeList>(CodeList{5});
    // A weak pointer watches the list without keeping it alive.
    const std::weak_ptr<const CodeList> watched = codes;
    table.Set(comm_method::RESOURCE_CAMERA, 1, codes);
    table.Set(comm_method::RESOURCE_CAMERA, 2, codes);
    // From here the table alone owns the list, through entries 1 and 2.
    codes.reset();
    // Replacing entry 1 gives up one of the two references; entry 2 must still keep the list
    // alive.
    table.Set(comm_method::RESOURCE_CAMERA, 1, nullptr);
    EXPECT_FALSE(watched.expired());
    table.Erase(comm_method::RESOURCE_CAMERA, 2);
    EXPECT_TRUE(watched.expired());
    ASSERT_NE(table.Find(comm_method::RESOURCE_CAMERA, 1), nullptr);
    EXPECT_TRUE(table.Find(comm_method::RESOURCE_CAMERA, 1)->empty());
    EXPECT_EQ(table.Find(comm_method::RESOURCE_CAMERA, 2), nullptr);
}

}  // namespace
}  // namespace WorkStationTest
