#pragma once
// CElementKeyTable: the ids an element index files under each key of one
// slot, found by the key.
//
// Open addressing with linear probing, at most three quarters full: a cell
// holds a key's numbers, the number of its text and its id set (24 bytes),
// where a node-based hash map took a 48-byte node and a bucket for each key,
// and an allocation for each. Most keys name one element, whose id the set
// keeps inline, so filing such a key allocates nothing but the table's
// growth.
//
// The texts (few keys carry one) are held on their own and stay where they
// are while their key is filed: an entry of the index may keep the address
// of the text of a key it is filed under (`Text`), to find the key again.
//
// Not thread-safe: the index's lock guards it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementTableBits.h"
#include "Resource/Entity/Logical/ElementIdSet.h"
#include "Resource/Entity/Logical/ElementIndexKeys.h"
#include "WrenBase/LargeArrayAllocator.h"

namespace Inventory {

class CElementKeyTable {
public:
    // What filing an id did.
    struct FiledStruct {
        bool added;               // false: the id was filed under the key already
        const std::string* text;  // the table's copy of the key's text, or null
    };

    CElementKeyTable() = default;
    CElementKeyTable(const CElementKeyTable&) = delete;
    CElementKeyTable& operator=(const CElementKeyTable&) = delete;

    std::size_t Size() const { return m_count; }

    // The ids filed under the key, or null when none are.
    const CElementIdSet* Find(const ElementKeyView& key) const {
        if (m_count == 0) {
            return nullptr;
        }
        const std::size_t at = Locate(key, Hash(key));
        return m_cells[at].text == kFree ? nullptr : &m_cells[at].ids;
    }

    // Files `id` under `key` (taking the key's text when the key is new).
    FiledStruct Insert(ElementKey&& key, ID id) { return Insert(std::move(key), id, HashOf(key.View())); }
    // The same, with the key's hash (HashOf) already at hand.
    FiledStruct Insert(ElementKey&& key, ID id, std::uint64_t hash) {
        if ((m_count + 1) * 4 > m_cells.size() * 3) {
            Grow();
        }
        const ElementKeyView view = key.View();
        Cell& cell = m_cells[Locate(view, hash)];
        if (cell.text != kFree) {
            const bool added = cell.ids.Insert(id);
            return {added, TextOf(cell)};
        }
        cell.numbers = key.numbers;
        cell.text = view.text.empty() ? kNoText : KeepText(key.TakeText());
        cell.ids = CElementIdSet(id);
        ++m_count;
        return {true, TextOf(cell)};
    }

    // The key's hash, which does not depend on the table's size.
    static std::uint64_t HashOf(const ElementKeyView& key) { return Hash(key); }

    // Asks for the cache line of the cell where a search for the key starts,
    // so that an index filing several keys waits for their misses together.
    void Prefetch(std::uint64_t hash) const {
        if (!m_cells.empty()) {
            __builtin_prefetch(&m_cells[Home(hash)]);
        }
    }

    // Takes `id` out of the key's ids, and the key out once none is left.
    // `key` may name the table's own copy of the text.
    void Erase(const ElementKeyView& key, ID id) {
        if (m_count == 0) {
            return;
        }
        std::size_t hole = Locate(key, Hash(key));
        Cell& cell = m_cells[hole];
        if (cell.text == kFree || cell.ids.Erase(id)) {
            return;
        }
        if (cell.text != kNoText) {
            m_texts[cell.text].reset();
            m_freeTexts.push_back(cell.text);
        }
        cell = Cell();
        --m_count;
        // The cells after the hole in its run move back, so that no search
        // stops short of them.
        for (std::size_t at = Next(hole); m_cells[at].text != kFree; at = Next(at)) {
            const std::size_t home = Home(Hash(ViewOf(m_cells[at])));
            // Stays unless its home lies after the hole, up to `at`
            // (cyclically).
            const bool homeInGap = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
            if (!homeInGap) {
                m_cells[hole] = std::move(m_cells[at]);
                m_cells[at] = Cell();
                hole = at;
            }
        }
    }

    // Makes room for `keys` keys in all: filing up to that many grows the
    // table no more, and skips the tables of every size in between (each
    // a fresh array, written whole).
    void Reserve(std::size_t keys) {
        std::size_t cells = m_cells.empty() ? kFirstCells : m_cells.size();
        while (keys * 4 > cells * 3) {
            cells *= 2;
        }
        if (cells > m_cells.size()) {
            Rehash(cells);
        }
    }

    void Clear() {
        Cells().swap(m_cells);
        std::vector<std::unique_ptr<const std::string>>().swap(m_texts);
        std::vector<std::uint32_t>().swap(m_freeTexts);
        m_count = 0;
        m_shift = 64;
    }

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;  // a cell without a key
    static constexpr std::uint32_t kNoText = 0xFFFFFFFEu;
    static constexpr std::size_t kFirstCells = 8;

    struct Cell {
        std::array<std::uint32_t, 3> numbers{};
        std::uint32_t text = kFree;  // kFree, kNoText or the number of its text in m_texts
        CElementIdSet ids{0};
    };
    // A large table is mapped on its own, so that the one a growth replaces
    // goes back to the system instead of staying behind as free heap.
    using Cells = std::vector<Cell, Wren::Base::CLargeArrayAllocator<Cell>>;

    // One hash a key, its high bits the home (multiplicative hashing: they
    // depend on every bit of the numbers).
    static std::uint64_t Hash(const ElementKeyView& key) {
        const std::uint64_t low = key.numbers[0] | (static_cast<std::uint64_t>(key.numbers[1]) << 32);
        std::uint64_t high = key.numbers[2];
        if (!key.text.empty()) {
            high ^= std::hash<std::string_view>()(key.text) << 1 | 1u;
        }
        return (low + high * 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
    }
    std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> m_shift); }
    std::size_t Next(std::size_t at) const { return (at + 1) & (m_cells.size() - 1); }

    const std::string* TextOf(const Cell& cell) const {
        return cell.text == kNoText ? nullptr : m_texts[cell.text].get();
    }
    ElementKeyView ViewOf(const Cell& cell) const {
        return {cell.numbers, cell.text == kNoText ? std::string_view() : std::string_view(*m_texts[cell.text])};
    }
    bool Holds(const Cell& cell, const ElementKeyView& key) const {
        // Word by word: the arrays' own comparison is a call of memcmp, the
        // most frequent call of a filing.
        const std::uint32_t differ = (cell.numbers[0] ^ key.numbers[0]) | (cell.numbers[1] ^ key.numbers[1]) |
                                     (cell.numbers[2] ^ key.numbers[2]);
        if (differ != 0) {
            return false;
        }
        return cell.text == kNoText ? key.text.empty() : !key.text.empty() && *m_texts[cell.text] == key.text;
    }

    // The cell of the key, or the free cell where it would go. The table
    // has cells, and a free one.
    std::size_t Locate(const ElementKeyView& key, std::uint64_t hash) const {
        std::size_t at = Home(hash);
        while (m_cells[at].text != kFree && !Holds(m_cells[at], key)) {
            at = Next(at);
        }
        return at;
    }

    std::uint32_t KeepText(std::unique_ptr<const std::string> text) {
        if (m_freeTexts.empty()) {
            m_texts.push_back(std::move(text));
            return static_cast<std::uint32_t>(m_texts.size() - 1);
        }
        const std::uint32_t number = m_freeTexts.back();
        m_freeTexts.pop_back();
        m_texts[number] = std::move(text);
        return number;
    }

    void Grow() { Rehash(m_cells.empty() ? kFirstCells : m_cells.size() * 2); }

    // Moves every key into a table of `cells` cells (a power of two, larger).
    void Rehash(std::size_t cells) {
        Cells old(cells);
        old.swap(m_cells);
        m_shift = 64 - details::TableLog2(m_cells.size());
        for (Cell& cell : old) {
            if (cell.text != kFree) {
                std::size_t at = Home(Hash(ViewOf(cell)));
                while (m_cells[at].text != kFree) {
                    at = Next(at);
                }
                m_cells[at] = std::move(cell);
            }
        }
    }

    Cells m_cells;  // a power of two in size, or empty
    std::size_t m_count = 0;
    unsigned m_shift = 64;
    std::vector<std::unique_ptr<const std::string>> m_texts;  // null where free
    std::vector<std::uint32_t> m_freeTexts;
};

}  // namespace Inventory
