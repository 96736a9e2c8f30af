#pragma once
// CElementIndex<Kind>: the element store's index of one element kind.
//
// It maps element id to element and keeps, for each lookup key the kind
// declares (ElementIndexKeys.h), the ordered set of the ids of the elements
// that carry that key (the keys themselves in a flat table per slot,
// ElementKeyTable.h; a key held by one element keeps its id inline,
// ElementIdSet.h). A find by key
// answers the element with the smallest id among those carrying it: the one
// a walk of the index in id order would meet first.
//
// The keys are read from the element when it is inserted and again on
// Reindex, and the entry keeps what it filed them as (packed in place,
// ElementFiledKeys.h), so an element is always filed exactly under the keys
// it was last read with (also if it changes in between).
//
// Entries live in one array, found through a flat table of their places
// (ElementSlotTable.h): a find by id is one or two cache misses, where a
// tree of 100 000 entries costs a dozen and more, and an entry takes no
// allocation of its own. The two listings in id order sort what they copy
// out.
//
// Threads: one CElementIndexLock, shared for finds, exclusive for edits; finds
// on several cores do not write a shared cache line. Key readers read the
// element's records under the lock; those reads take no lock of the index.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementFiledKeys.h"
#include "Resource/Entity/Logical/ElementIdSet.h"
#include "Resource/Entity/Logical/ElementIndexKeys.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
#include "Resource/Entity/Logical/ElementKeyTable.h"
#include "Resource/Entity/Logical/ElementSlotTable.h"
#include "WrenBase/LargeArrayAllocator.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

template <typename Kind>
class CElementIndex {
public:
    using Ref = Wren::Base::CScopedRefptr<Kind>;
    using Keys = ElementIndexKeys<Kind>;
    using Slot = typename Keys::Slot;

    CElementIndex() = default;
    CElementIndex(const CElementIndex&) = delete;
    CElementIndex& operator=(const CElementIndex&) = delete;

    Ref Find(ID id) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const std::uint32_t place = PlaceOf(id);
        return place == CElementSlotTable::kNone ? Ref() : m_entries[place].element;
    }

    // Files `element` under `id` unless the id is held already. Returns the
    // element held under the id afterwards (the one found, or `element`).
    Ref Insert(ID id, const Ref& element) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const auto place = static_cast<std::uint32_t>(m_entries.size());
        m_entries.emplace_back(id, element);
        // The keys are read first, so that the misses of their cells and of
        // the id's place overlap.
        ReadKeys(*element);
        m_places.Prefetch(id);
        if (!m_places.Insert(id, place, IdAt())) {
            m_entries.pop_back();  // not the element's last reference: the caller holds one
            return m_entries[PlaceOf(id)].element;
        }
        FileReadKeys(id, m_entries.back());
        return element;
    }

    // Makes room for `more` elements beyond those held (a download's
    // announced count), so that filing them grows neither the entries nor
    // the tables of places and keys: each growth writes a fresh array whole,
    // whose pages the system maps one fault at a time. A key table is sized
    // by its keys per element so far, once enough elements are held to tell
    // the slots whose keys name one element each from those many share.
    void Reserve(std::size_t more) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const std::size_t held = m_entries.size();
        // A count announced but never sent costs at most this much room.
        const std::size_t target = held + std::min(more, held * kReserveAheadPerHeld + kReserveAhead);
        if (target > m_entries.capacity()) {
            // At least doubled, as a growth would: the lists of several
            // sites announce one after the other.
            m_entries.reserve(std::max(target, m_entries.capacity() * 2));
        }
        m_places.Reserve(target, IdAt());
        if (held < kKeysPerElementKnownFrom) {
            return;
        }
        for (CElementKeyTable& table : m_byKey) {
            if (table.Size() * 2 >= held) {
                table.Reserve(table.Size() * target / held);
            }
        }
    }

    // Reads the keys of the element held under `id` again, after a change.
    void Reindex(ID id) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const std::uint32_t place = PlaceOf(id);
        if (place == CElementSlotTable::kNone) {
            return;
        }
        UnfileKeys(id, m_entries[place]);
        FileKeys(id, m_entries[place]);
    }

    // Takes the entry out; the element removed, or empty when none was held.
    Ref Erase(ID id) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const std::uint32_t place = PlaceOf(id);
        if (place == CElementSlotTable::kNone) {
            return Ref();
        }
        Ref element = std::move(m_entries[place].element);
        UnfileKeys(id, m_entries[place]);
        m_places.Erase(id, IdAt());
        // The last entry fills the gap.
        const auto last = static_cast<std::uint32_t>(m_entries.size() - 1);
        if (place != last) {
            const ID moved = m_entries[last].id;
            m_places.Erase(moved, IdAt());
            m_entries[place] = std::move(m_entries[last]);
            m_places.Insert(moved, place, IdAt());
        }
        m_entries.pop_back();
        return element;
    }

    // The element with the smallest id that carries the key.
    Ref FindFirst(Slot slot, const ElementKey& key) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const CFiledIds ids = IdsOf(slot, key);
        return ids.Empty() ? Ref() : ElementOf(ids.Smallest());
    }

    // Appends every element that carries the key, in id order.
    template <typename Out>
    void AppendAll(Slot slot, const ElementKey& key, std::vector<Out>& out) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const CFiledIds ids = IdsOf(slot, key);
        if (ids.Empty()) {
            return;
        }
        out.reserve(out.size() + ids.Size());
        ids.ForEach([&](ID id) { out.emplace_back(ElementOf(id)); });
    }

    // Replaces `out` by a copy of the whole index (references only).
    void CopyAll(std::map<ID, Ref>& out) const {
        std::vector<std::pair<ID, Ref>> listed;
        {
            std::shared_lock<CElementIndexLock> lock(m_mutex);
            listed.reserve(m_entries.size());
            for (const Entry& entry : m_entries) {
                listed.emplace_back(entry.id, entry.element);
            }
        }
        SortById(listed);
        std::map<ID, Ref> copy;
        for (auto& entry : listed) {
            copy.emplace_hint(copy.end(), entry.first, std::move(entry.second));
        }
        out.swap(copy);
    }

    // Empties the index; the elements it held, in id order.
    std::vector<Ref> TakeAll() {
        std::vector<std::pair<ID, Ref>> listed;
        {
            std::unique_lock<CElementIndexLock> lock(m_mutex);
            listed.reserve(m_entries.size());
            for (Entry& entry : m_entries) {
                listed.emplace_back(entry.id, std::move(entry.element));
            }
            Entries().swap(m_entries);
            m_places = CElementSlotTable();
            for (auto& slot : m_byKey) {
                slot.Clear();
            }
        }
        SortById(listed);
        std::vector<Ref> taken;
        taken.reserve(listed.size());
        for (auto& entry : listed) {
            taken.push_back(std::move(entry.second));
        }
        return taken;
    }

    std::size_t Size() const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        return m_entries.size();
    }

private:
    static_assert(Keys::kSlotCount <= CElementFiledKeys::kMaxSlots, "a slot must fit in a filed key's head");
    static constexpr std::size_t kReserveAhead = std::size_t{1} << 17;
    static constexpr std::size_t kReserveAheadPerHeld = 8;
    static constexpr std::size_t kKeysPerElementKnownFrom = 256;

    struct Entry {
        Entry(ID id_, const Ref& element_) : id(id_), element(element_) {}
        ID id;
        Ref element;
        CElementFiledKeys keys;
    };
    // A large array is mapped on its own, so that the one a growth replaces
    // goes back to the system instead of staying behind as free heap.
    using Entries = std::vector<Entry, Wren::Base::CLargeArrayAllocator<Entry>>;

    // The id of the entry at a place, for the table of places.
    auto IdAt() const {
        return [this](std::uint32_t place) { return m_entries[place].id; };
    }
    std::uint32_t PlaceOf(ID id) const { return m_places.Find(id, IdAt()); }
    // The element of an id filed under a key: always held.
    const Ref& ElementOf(ID id) const { return m_entries[PlaceOf(id)].element; }

    static void SortById(std::vector<std::pair<ID, Ref>>& listed) {
        std::sort(listed.begin(), listed.end(),
                  [](const std::pair<ID, Ref>& a, const std::pair<ID, Ref>& b) { return a.first < b.first; });
    }

    void FileKeys(ID id, Entry& entry) {
        ReadKeys(*entry.element);
        FileReadKeys(id, entry);
    }

    // Reads the element's keys, with their hashes, into m_read, and asks
    // for their cells: in a large index each lies in a cache line of its own.
    void ReadKeys(const Kind& element) {
        m_read.clear();
        Keys::Read(element, m_read);
        for (SlotKey& read : m_read) {
            read.hash = CElementKeyTable::HashOf(read.key.View());
            m_byKey[read.slot].Prefetch(read.hash);
        }
    }

    // Files the entry under the keys ReadKeys read.
    void FileReadKeys(ID id, Entry& entry) {
        m_filed.clear();
        for (SlotKey& read : m_read) {
            const std::array<std::uint32_t, 3> numbers = read.key.numbers;
            const CElementKeyTable::FiledStruct filed = m_byKey[read.slot].Insert(std::move(read.key), id, read.hash);
            // A key read twice (two floors of one id) is filed once.
            if (filed.added) {
                m_filed.push_back({read.slot, numbers, filed.text});
            }
        }
        entry.keys.Assign(m_filed);
    }

    void UnfileKeys(ID id, const Entry& entry) {
        entry.keys.ForEach([&](std::size_t slot, const ElementKeyView& key) { m_byKey[slot].Erase(key, id); });
    }

    // The ids filed under the key (empty: none).
    CFiledIds IdsOf(Slot slot, const ElementKey& key) const {
        return m_byKey[static_cast<std::size_t>(slot)].Find(key.View());
    }

    mutable CElementIndexLock m_mutex;
    // The entries in no order (an erasure moves the last one into the gap),
    // found by id through the table of their places.
    Entries m_entries;
    CElementSlotTable m_places;
    CElementKeyTable m_byKey[Keys::kSlotCount];
    std::vector<SlotKey> m_read;     // the keys just read; under the exclusive lock
    std::vector<CElementFiledKeys::KeyStruct> m_filed;  // those filed; under the exclusive lock
};

}  // namespace Inventory
