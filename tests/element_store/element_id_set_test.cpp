// The ids filed under one key: inserts and erasures in any order keep the
// ids ascending and unique, the smallest first, whether one id is held
// inline or several in chunks, and an erasure tells when none is left.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/Logical/ElementIdSet.h"

namespace StoreTest {
namespace {

using Inventory::CElementIdSet;
using Inventory::ID;

std::vector<ID> Listed(const CElementIdSet& ids) {
    std::vector<ID> listed;
    ids.ForEach([&](ID id) { listed.push_back(id); });
    return listed;
}

TEST(ElementIdSetTest, StepsAgreeWithAnOrderedSet) {
    // "+n" inserts n, "-n" erases n; the set starts with the first id.
    struct CaseStruct {
        const char* name;
        ID first;
        std::vector<std::string> steps;
    };
    const std::vector<CaseStruct> cases = {
        {"one id", 7, {}},
        {"the same id again stays one", 7, {"+7", "+7"}},
        {"a smaller second id comes first", 7, {"+3"}},
        {"many in any order", 50, {"+9", "+70", "+1", "+9", "+33"}},
        {"back to one after erasures", 5, {"+2", "+8", "-2", "-8"}},
        {"erasing an id not held keeps the rest", 5, {"-6", "+4", "-9"}},
        {"the smallest erased, the next one leads", 5, {"+2", "+8", "-2"}},
        {"inline again, then a tree again", 5, {"+6", "-5", "+1", "+9"}},
        {"the maximal id", 0xFFFFFFFEu, {"+0", "-0"}},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(c.name);
        CElementIdSet ids(c.first);
        std::set<ID> expected{c.first};
        for (const std::string& step : c.steps) {
            const ID id = static_cast<ID>(std::stoul(step.substr(1)));
            if (step[0] == '+') {
                ids.Insert(id);
                expected.insert(id);
            } else {
                expected.erase(id);
                ASSERT_TRUE(ids.Erase(id)) << step;  // the cases never empty the set
            }
        }
        EXPECT_EQ(Listed(ids), std::vector<ID>(expected.begin(), expected.end()));
        EXPECT_EQ(ids.Size(), expected.size());
        EXPECT_EQ(ids.Smallest(), *expected.begin());
    }
}

TEST(ElementIdSetTest, ErasingTheLastIdSaysNoneIsLeft) {
    CElementIdSet single(4);
    EXPECT_TRUE(single.Erase(5));
    EXPECT_FALSE(single.Erase(4));

    CElementIdSet several(4);
    several.Insert(9);
    EXPECT_TRUE(several.Erase(4));
    EXPECT_EQ(Listed(several), std::vector<ID>{9});
    EXPECT_FALSE(several.Erase(9));
}

// Keys many elements share (a site) hold more ids than one chunk takes:
// ascending downloads, inserts in the middle, erasures from the front and at
// random, across chunk splits and emptied chunks.
TEST(ElementIdSetTest, ManyIdsAgreeWithAnOrderedSetAcrossChunks) {
    const ID count = static_cast<ID>(CElementIdSet::kChunkIds * 5 + 17);
    std::mt19937 random(29);
    CElementIdSet ids(0);
    std::set<ID> expected{0};
    auto check = [&](const char* stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(Listed(ids), std::vector<ID>(expected.begin(), expected.end()));
        ASSERT_EQ(ids.Size(), expected.size());
        ASSERT_EQ(ids.Smallest(), *expected.begin());
    };
    for (ID id = 2; id < 2 * count; id += 2) {  // ascending, the even ids
        ids.Insert(id);
        expected.insert(id);
    }
    check("ascending");
    for (ID i = 0; i < count; ++i) {  // odd ids and repeats, at random
        const ID id = static_cast<ID>(random() % (2 * count));
        ids.Insert(id);
        expected.insert(id);
    }
    check("in the middle");
    for (ID id = 0; id < count / 2; ++id) {  // from the front
        expected.erase(id);
        ASSERT_TRUE(ids.Erase(id));
    }
    check("front erased");
    for (ID i = 0; i < count; ++i) {
        const ID id = static_cast<ID>(random() % (2 * count + 10));
        if (expected.size() > 1 || expected.count(id) == 0) {
            expected.erase(id);
            ASSERT_TRUE(ids.Erase(id));
        }
    }
    check("erased at random");
    while (expected.size() > 1) {
        const ID id = *expected.rbegin();
        expected.erase(id);
        ASSERT_TRUE(ids.Erase(id));
    }
    check("one left");
    EXPECT_FALSE(ids.Erase(*expected.begin()));
}

TEST(ElementIdSetTest, AMovedSetKeepsItsIds) {
    // One id inline and many in chunks: a key table moves sets when it is
    // rebuilt, and must neither lose nor free them twice.
    std::vector<CElementIdSet> sets;
    sets.emplace_back(7);
    sets.emplace_back(1);
    for (ID id = 2; id < 1200; ++id) {
        sets.back().Insert(id);
    }
    for (ID id = 0; id < 64; ++id) {
        sets.emplace_back(1000 + id);  // the vector grows: every set moves
    }
    EXPECT_EQ(Listed(sets[0]), std::vector<ID>{7});
    ASSERT_EQ(sets[1].Size(), 1199u);
    EXPECT_EQ(sets[1].Smallest(), 1u);

    CElementIdSet taken(std::move(sets[1]));
    EXPECT_EQ(taken.Size(), 1199u);
    sets[0] = std::move(taken);
    EXPECT_EQ(sets[0].Size(), 1199u);
    EXPECT_EQ(Listed(sets[2]), std::vector<ID>{1000});
}

}  // namespace
}  // namespace StoreTest
