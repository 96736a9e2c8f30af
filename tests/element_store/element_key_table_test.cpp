// The key tables of an element index: any mix of filings and unfilings
// agrees with an ordered map of key -> ordered ids (found, smallest id,
// listing), through growth, runs that wrap around and erasures that move
// cells back, for number keys and text keys alike; and what an entry keeps
// of its keys reads back exactly as filed.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/Logical/ElementFiledKeys.h"
#include "Resource/Entity/Logical/ElementKeyTable.h"

namespace StoreTest {
namespace {

using Inventory::CElementFiledKeys;
using Inventory::CFiledIds;
using Inventory::CElementKeyTable;
using Inventory::ElementKey;
using Inventory::ID;

std::vector<ID> Listed(const CFiledIds& ids) {
    std::vector<ID> listed;
    if (!ids.Empty()) {
        ids.ForEach([&](ID id) { listed.push_back(id); });
    }
    return listed;
}

// The key of number n of a small key space: numbers that collide in few
// bits, zeros, and a text for every fifth one (one with numbers, too).
ElementKey KeyNumber(unsigned n) {
    if (n % 5 == 0) {
        ElementKey key("guid-" + std::to_string(n / 5));
        if (n % 10 == 0) {
            key.numbers = {n, 0, 0};
        }
        return key;
    }
    return ElementKey(n % 3, n * 64u, n % 7 == 0 ? 0 : 0xFFFFFFFFu - n);
}

class CKeyTableModel {
public:
    void File(unsigned n, ID id) {
        const bool expectedAdded = m_expected[n].insert(id).second;
        const CElementKeyTable::FiledStruct filed = m_table.Insert(KeyNumber(n), id);
        EXPECT_EQ(filed.added, expectedAdded) << "key " << n << " id " << id;
        const ElementKey key = KeyNumber(n);
        if (key.Text().empty()) {
            EXPECT_EQ(filed.text, nullptr);
        } else {
            ASSERT_NE(filed.text, nullptr);
            EXPECT_EQ(*filed.text, key.Text());
        }
    }
    void Unfile(unsigned n, ID id) {
        m_table.Erase(KeyNumber(n).View(), id);
        const auto found = m_expected.find(n);
        if (found != m_expected.end()) {
            found->second.erase(id);
            if (found->second.empty()) {
                m_expected.erase(found);
            }
        }
    }
    void Check(unsigned keySpace) const {
        EXPECT_EQ(m_table.Size(), m_expected.size());
        for (unsigned n = 0; n < keySpace; ++n) {
            const auto found = m_expected.find(n);
            const CFiledIds ids = m_table.Find(KeyNumber(n).View());
            if (found == m_expected.end()) {
                EXPECT_TRUE(ids.Empty()) << "key " << n;
                continue;
            }
            ASSERT_FALSE(ids.Empty()) << "key " << n;
            EXPECT_EQ(ids.Smallest(), *found->second.begin()) << "key " << n;
            EXPECT_EQ(Listed(ids), std::vector<ID>(found->second.begin(), found->second.end())) << "key " << n;
        }
    }
    CElementKeyTable& Table() { return m_table; }
    void Forget() { m_expected.clear(); }

private:
    CElementKeyTable m_table;
    std::map<unsigned, std::set<ID>> m_expected;
};

TEST(ElementKeyTableTest, RandomFilingsAgreeWithAnOrderedMap) {
    struct CaseStruct {
        const char* name;
        unsigned keySpace;
        ID idSpace;
        int steps;
        int unfilePercent;
        ID idBase;  // ids run from here, wrapping past the largest
    };
    const std::vector<CaseStruct> cases = {
        {"one id a key, growing", 4000, 1, 8000, 20, 0},
        {"few keys shared by many ids", 12, 3000, 4000, 30, 0},
        {"keys come and go", 500, 2, 20000, 50, 0},
        // The largest ids are what a cell marks itself with.
        {"the largest ids, one a key", 3000, 2, 6000, 20, 0xFFFFFFFEu},
        {"the largest ids, shared", 400, 5, 20000, 45, 0xFFFFFFFCu},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        CKeyTableModel model;
        for (int step = 0; step < c.steps; ++step) {
            const unsigned n = random() % c.keySpace;
            const ID id = c.idBase + static_cast<ID>(random() % c.idSpace);
            if (static_cast<int>(random() % 100) < c.unfilePercent) {
                model.Unfile(n, id);
            } else {
                model.File(n, id);
            }
            if (step % 1000 == 999) {
                model.Check(c.keySpace);
            }
        }
        model.Check(c.keySpace);
        model.Table().Clear();
        model.Forget();
        model.Check(c.keySpace);
        model.File(3, 9);  // usable again after Clear
        model.Check(c.keySpace);
    }
}

TEST(ElementKeyTableTest, RoomMadeAheadKeepsEveryKey) {
    constexpr unsigned kKeys = 4000;
    CKeyTableModel model;
    for (unsigned n = 0; n < 1000; ++n) {
        model.File(n, n);
    }
    model.Table().Reserve(kKeys);
    model.Check(kKeys);
    model.Table().Reserve(10);  // less than held: nothing moves
    for (unsigned n = 1000; n < kKeys; ++n) {
        model.File(n, n);
        if (n % 4 == 0) {
            model.Unfile(n / 2, n / 2);
        }
    }
    model.Check(kKeys);
}

TEST(ElementKeyTableTest, TextAndNumbersAreOneKeyTogether) {
    CElementKeyTable table;
    table.Insert(ElementKey("Guid-A"), 1);
    table.Insert(ElementKey("guid-a"), 2);
    table.Insert(ElementKey(0), 3);  // numbers of a text key, no text
    table.Insert(ElementKey(std::string()), 4);  // no text either
    EXPECT_EQ(Listed(table.Find(ElementKey("Guid-A").View())), std::vector<ID>{1});
    EXPECT_EQ(Listed(table.Find(ElementKey("guid-a").View())), std::vector<ID>{2});
    EXPECT_EQ(Listed(table.Find(ElementKey().View())), (std::vector<ID>{3, 4}));
    EXPECT_TRUE(table.Find(ElementKey("Guid-B").View()).Empty());
    // A key unfiled through the table's own copy of its text.
    const CElementKeyTable::FiledStruct filed = table.Insert(ElementKey("Guid-A"), 5);
    ASSERT_NE(filed.text, nullptr);
    table.Erase({{0, 0, 0}, *filed.text}, 1);
    table.Erase({{0, 0, 0}, *filed.text}, 5);
    EXPECT_TRUE(table.Find(ElementKey("Guid-A").View()).Empty());
    EXPECT_EQ(table.Size(), 2u);
}

std::vector<std::pair<std::size_t, ElementKey>> ReadBack(const CElementFiledKeys& keys) {
    std::vector<std::pair<std::size_t, ElementKey>> read;
    keys.ForEach([&](std::size_t slot, const Inventory::ElementKeyView& view) {
        ElementKey key{std::string(view.text)};
        key.numbers = view.numbers;
        read.emplace_back(slot, std::move(key));
    });
    return read;
}

TEST(ElementFiledKeysTest, ReadsBackAsFiled) {
    const std::string guid = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
    const std::string other = "x";
    using Key = CElementFiledKeys::KeyStruct;
    struct CaseStruct {
        const char* name;
        std::vector<Key> keys;
    };
    std::vector<Key> floors;  // more than fit in place
    for (std::uint32_t floor = 0; floor < 40; ++floor) {
        floors.push_back({2, {floor * 100000u, 0, 0}, nullptr});
    }
    const std::vector<CaseStruct> cases = {
        {"none", {}},
        {"a camera of the central site",
         {{0, {0, 0, 0}, nullptr},
          {1, {0, 12, 0}, nullptr},
          {2, {70001, 0, 0}, nullptr},
          {3, {0, 70001, 0}, nullptr},
          {4, {0, 1500, 0}, nullptr},
          {5, {0, 1500, 12}, nullptr},
          {6, {0, 1500, 3}, nullptr}}},
        {"zeros between numbers and the largest numbers",
         {{7, {0, 0, 0xFFFFFFFFu}, nullptr}, {3, {0xFFFFFFFFu, 0, 0x80}, nullptr}, {1, {127, 128, 16384}, nullptr}}},
        {"texts", {{0, {9, 0, 0}, nullptr}, {2, {0, 0, 0}, &guid}, {2, {1, 2, 3}, &other}}},
        {"an elevator's many floors", floors},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(c.name);
        CElementFiledKeys filed;
        filed.Assign({{6, {1, 2, 3}, nullptr}});  // replaced by the next Assign
        filed.Assign(c.keys);
        const auto read = ReadBack(filed);
        ASSERT_EQ(read.size(), c.keys.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].first, c.keys[i].slot) << i;
            EXPECT_EQ(read[i].second.numbers, c.keys[i].numbers) << i;
            EXPECT_EQ(read[i].second.Text(), c.keys[i].text != nullptr ? *c.keys[i].text : std::string()) << i;
        }
    }
}

}  // namespace
}  // namespace StoreTest
