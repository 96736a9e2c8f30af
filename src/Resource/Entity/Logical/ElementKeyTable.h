#pragma once
// CElementKeyTable: the ids an element index files under each key of one
// slot, found by the key.
//
// The number keys (all but a few) sit in a flat table (ElementKeyCells.h).
// A cell holds a key's numbers and, for the many keys that name one element,
// its id: 16 bytes, four cells a cache line. The id sets of the keys that
// several elements share (a site, a device) sit in a second, small table of
// the same kind (m_many), and their cell only says so; so do the sets of a
// key whose one id is one of the two values a cell keeps for itself. The
// table of a large index is then two thirds of what a cell holding the set
// itself took, and so are the pages it faults in.
//
// The keys with a text (only external-platform elements carry one) are held
// in an ordered map apart: its nodes stay where they are while their key is
// filed, so an entry of the index may keep the address of the text of a key
// it is filed under (`Text`), to find the key again.
//
// Not thread-safe: the index's lock guards it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementIdSet.h"
#include "Resource/Entity/Logical/ElementIndexKeys.h"
#include "Resource/Entity/Logical/ElementKeyCells.h"

namespace Inventory {

// The ids filed under one key, as a find answers them: valid until the
// table changes.
class CFiledIds {
public:
    CFiledIds() = default;
    explicit CFiledIds(ID single) : m_single(single), m_held(true) {}
    explicit CFiledIds(const CElementIdSet* many) : m_many(many), m_held(many != nullptr) {}

    bool Empty() const { return !m_held; }
    explicit operator bool() const { return m_held; }
    // The following read a view that is not empty.
    ID Smallest() const { return m_many != nullptr ? m_many->Smallest() : m_single; }
    std::size_t Size() const { return m_many != nullptr ? m_many->Size() : 1; }
    // Calls fn(id) for every id, ascending.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        if (m_many != nullptr) {
            m_many->ForEach(fn);
        } else {
            fn(m_single);
        }
    }

private:
    const CElementIdSet* m_many = nullptr;
    ID m_single = 0;
    bool m_held = false;
};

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

    std::size_t Size() const { return m_cells.Size() + m_texts.size(); }

    // The ids filed under the key (empty when none are).
    CFiledIds Find(const ElementKeyView& key) const {
        if (!key.text.empty()) {
            const auto found = m_texts.find(key);
            return found == m_texts.end() ? CFiledIds() : CFiledIds(&found->second);
        }
        const std::uint64_t hash = Hash(key);
        const Cell* const cell = m_cells.Find(key.numbers, hash);
        if (cell == nullptr) {
            return CFiledIds();
        }
        return cell->id == kMany ? CFiledIds(&m_many.Find(key.numbers, hash)->ids) : CFiledIds(cell->id);
    }

    // Files `id` under `key` (taking the key's text when the key is new).
    FiledStruct Insert(ElementKey&& key, ID id) { return Insert(std::move(key), id, HashOf(key.View())); }
    // The same, with the key's hash (HashOf) already at hand.
    FiledStruct Insert(ElementKey&& key, ID id, std::uint64_t hash) {
        if (key.HasText()) {
            return InsertText(std::move(key), id);
        }
        bool made = false;
        Cell& cell = m_cells.Place(key.numbers, hash, made);
        if (made) {
            cell.id = IsMark(id) ? MoveToMany(key.numbers, hash, CElementIdSet(id)) : id;
            return {true, nullptr};
        }
        if (cell.id == kMany) {
            return {m_many.Find(key.numbers, hash)->ids.Insert(id), nullptr};
        }
        if (cell.id == id) {
            return {false, nullptr};
        }
        // A second id: the key's ids move to a set of their own.
        CElementIdSet ids(cell.id);
        ids.Insert(id);
        cell.id = MoveToMany(key.numbers, hash, std::move(ids));
        return {true, nullptr};
    }

    // The key's hash, which does not depend on the table's size.
    static std::uint64_t HashOf(const ElementKeyView& key) { return Hash(key); }

    // Asks for the cache line of the cell where a search for the key starts,
    // so that an index filing several keys waits for their misses together.
    void Prefetch(std::uint64_t hash) const { m_cells.Prefetch(hash); }

    // Takes `id` out of the key's ids, and the key out once none is left.
    // `key` may name the table's own copy of the text.
    void Erase(const ElementKeyView& key, ID id) {
        if (!key.text.empty()) {
            EraseText(key, id);
            return;
        }
        const std::uint64_t hash = Hash(key);
        Cell* const cell = m_cells.Find(key.numbers, hash);
        if (cell == nullptr) {
            return;
        }
        if (cell->id == kMany) {
            ManyCell& many = *m_many.Find(key.numbers, hash);
            if (many.ids.Erase(id)) {
                // One id left that a cell can hold: back into the cell.
                if (many.ids.Size() == 1 && !IsMark(many.ids.Smallest())) {
                    cell->id = many.ids.Smallest();
                    m_many.Remove(many);
                }
                return;
            }
            m_many.Remove(many);
        } else if (cell->id != id) {
            return;
        }
        m_cells.Remove(*cell);
    }

    // Makes room for `keys` keys in all (see CElementKeyCells::Reserve).
    void Reserve(std::size_t keys) { m_cells.Reserve(keys); }

    void Clear() {
        m_cells.Clear();
        m_many.Clear();
        m_texts.clear();
    }

private:
    // A cell's id, or one of the two marks, which no cell holds as an id.
    static constexpr ID kFree = 0xFFFFFFFFu;  // a cell without a key
    static constexpr ID kMany = 0xFFFFFFFEu;  // the key's ids are in m_many

    struct Cell {
        details::KeyNumbers numbers{};
        ID id = kFree;
        bool Free() const { return id == kFree; }
    };
    static_assert(sizeof(Cell) == 16, "four cells a cache line");
    // The ids of a key marked kMany.
    struct ManyCell {
        details::KeyNumbers numbers{};
        bool held = false;
        CElementIdSet ids{0};
        bool Free() const { return !held; }
    };

    // Orders the text keys by their numbers, then their text; finds by a view.
    struct TextKeyOrder {
        using is_transparent = void;
        static bool Less(const ElementKeyView& l, const ElementKeyView& r) {
            return l.numbers != r.numbers ? l.numbers < r.numbers : l.text < r.text;
        }
        bool operator()(const ElementKey& l, const ElementKey& r) const { return Less(l.View(), r.View()); }
        bool operator()(const ElementKey& l, const ElementKeyView& r) const { return Less(l.View(), r); }
        bool operator()(const ElementKeyView& l, const ElementKey& r) const { return Less(l, r.View()); }
    };
    using TextKeys = std::map<ElementKey, CElementIdSet, TextKeyOrder>;

    static bool IsMark(ID id) { return id == kFree || id == kMany; }

    // One hash a key, its high bits the home.
    static std::uint64_t Hash(const ElementKeyView& key) {
        return details::HashKeyNumbers(key.numbers,
                                       key.text.empty() ? 0 : std::hash<std::string_view>()(key.text) << 1 | 1u);
    }

    // Files the key's ids among the many; the mark its cell then holds.
    ID MoveToMany(const details::KeyNumbers& numbers, std::uint64_t hash, CElementIdSet ids) {
        bool made = false;
        ManyCell& many = m_many.Place(numbers, hash, made);
        many.held = true;
        many.ids = std::move(ids);
        return kMany;
    }

    FiledStruct InsertText(ElementKey&& key, ID id) {
        const auto found = m_texts.find(key.View());
        if (found != m_texts.end()) {
            return {found->second.Insert(id), &found->first.Text()};
        }
        const auto made = m_texts.emplace(std::move(key), CElementIdSet(id)).first;
        return {true, &made->first.Text()};
    }

    void EraseText(const ElementKeyView& key, ID id) {
        const auto found = m_texts.find(key);
        if (found != m_texts.end() && !found->second.Erase(id)) {
            m_texts.erase(found);  // `key` may have named its text: not read after
        }
    }

    details::CElementKeyCells<Cell> m_cells;
    details::CElementKeyCells<ManyCell> m_many;  // the ids of the keys marked kMany in m_cells
    TextKeys m_texts;
};

}  // namespace Inventory
