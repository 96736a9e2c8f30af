// The places of a list's elements by entity id: any mix of insertions,
// finds and erasures agrees with a plain map, also when ids collide in the
// table, runs wrap around its end and erasures move places back.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <unordered_map>
#include <vector>

#include "Resource/Entity/Logical/ElementSlotTable.h"

namespace StoreTest {
namespace {

using Inventory::CElementSlotTable;
using Inventory::ID;

class CSlotTableModel {
    // The id filed at a place: the ids list never shrinks.
    std::function<ID(std::uint32_t)> IdAt() const {
        return [this](std::uint32_t place) { return m_ids[place]; };
    }

public:
    bool Insert(ID id) {
        const auto place = static_cast<std::uint32_t>(m_ids.size());
        const bool added = m_table.Insert(id, place, IdAt());
        EXPECT_EQ(added, m_expected.emplace(id, place).second) << "id " << id;
        if (added) {
            m_ids.push_back(id);
        }
        return added;
    }
    void Erase(ID id) {
        m_table.Erase(id, IdAt());
        m_expected.erase(id);
    }
    void ExpectAgrees(const std::vector<ID>& probes) const {
        EXPECT_EQ(m_table.Size(), m_expected.size());
        for (const ID id : probes) {
            const auto found = m_expected.find(id);
            EXPECT_EQ(m_table.Find(id, IdAt()), found == m_expected.end() ? CElementSlotTable::kNone : found->second)
                << "id " << id;
        }
    }

private:

    CElementSlotTable m_table;
    std::vector<ID> m_ids;  // never shrinks: a place keeps its id
    std::unordered_map<ID, std::uint32_t> m_expected;
};

TEST(ElementSlotTableTest, AnEmptyTableFindsNothing) {
    CSlotTableModel model;
    model.Erase(5);
    model.ExpectAgrees({0, 5, 0xFFFFFFFFu});
}

TEST(ElementSlotTableTest, MixedStepsAgreeWithAMap) {
    // Narrow id ranges give many collisions and long runs; a wide one few.
    for (const ID range : {16u, 300u, 1000000u}) {
        SCOPED_TRACE(range);
        std::mt19937 random(range);
        std::uniform_int_distribution<ID> pick(0, range);
        CSlotTableModel model;
        std::vector<ID> probes;
        for (int step = 0; step < 4000; ++step) {
            const ID id = pick(random);
            probes.push_back(id);
            if (random() % 3 == 0) {
                model.Erase(id);
            } else {
                model.Insert(id);
            }
            if (step % 500 == 0) {
                model.ExpectAgrees(probes);
            }
        }
        model.ExpectAgrees(probes);
        for (const ID id : probes) {
            model.Erase(id);
        }
        model.ExpectAgrees(probes);
    }
}

TEST(ElementSlotTableTest, RefilingAfterACompactionFindsTheNewPlaces) {
    CElementSlotTable table;
    std::vector<ID> ids{40, 7, 19, 3};
    const auto idAt = [&ids](std::uint32_t place) { return ids[place]; };
    for (std::uint32_t place = 0; place < ids.size(); ++place) {
        ASSERT_TRUE(table.Insert(ids[place], place, idAt));
    }
    table.Erase(7, idAt);
    ids = {40, 19, 3};  // compacted
    table.Refile(3, idAt);
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Find(40, idAt), 0u);
    EXPECT_EQ(table.Find(19, idAt), 1u);
    EXPECT_EQ(table.Find(3, idAt), 2u);
    EXPECT_EQ(table.Find(7, idAt), CElementSlotTable::kNone);
    EXPECT_FALSE(table.Insert(19, 3, idAt));
}

}  // namespace
}  // namespace StoreTest
