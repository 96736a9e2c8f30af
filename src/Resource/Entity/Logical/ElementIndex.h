#pragma once
// CElementIndex<Kind>: the element store's index of one element kind.
//
// It maps element id to element and keeps, for each lookup key the kind
// declares (ElementIndexKeys.h), the ordered set of the ids of the elements
// that carry that key (the keys themselves in a hash table; a key held by one
// element keeps its id inline, ElementIdSet.h). A find by key
// answers the element with the smallest id among those carrying it: the one
// a walk of the index in id order would meet first.
//
// The keys are read from the element when it is inserted and again on
// Reindex, and the entry keeps where it filed them (the key tables' own
// copies of the keys), so an element is always filed exactly under the keys
// it was last read with (also if it changes in between).
//
// Entries live in a hash table: a find by id is one or two cache misses,
// where a tree of 100 000 entries costs a dozen and more. The two listings
// in id order sort what they copy out.
//
// Threads: one CElementIndexLock, shared for finds, exclusive for edits; finds
// on several cores do not write a shared cache line. Key readers call the
// element's getters under the lock; those take only the element's own record
// locks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementIdSet.h"
#include "Resource/Entity/Logical/ElementIndexKeys.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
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
        const auto found = m_entries.find(id);
        return found == m_entries.end() ? Ref() : found->second.element;
    }

    // Files `element` under `id` unless the id is held already. Returns the
    // element held under the id afterwards (the one found, or `element`).
    Ref Insert(ID id, const Ref& element) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const auto inserted = m_entries.try_emplace(id);
        Entry& entry = inserted.first->second;
        if (!inserted.second) {
            return entry.element;
        }
        entry.element = element;
        FileKeys(id, entry);
        return element;
    }

    // Reads the keys of the element held under `id` again, after a change.
    void Reindex(ID id) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const auto found = m_entries.find(id);
        if (found == m_entries.end()) {
            return;
        }
        UnfileKeys(id, found->second);
        FileKeys(id, found->second);
    }

    // Takes the entry out; the element removed, or empty when none was held.
    Ref Erase(ID id) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const auto found = m_entries.find(id);
        if (found == m_entries.end()) {
            return Ref();
        }
        Ref element = std::move(found->second.element);
        UnfileKeys(id, found->second);
        m_entries.erase(found);
        return element;
    }

    // The element with the smallest id that carries the key.
    Ref FindFirst(Slot slot, const ElementKey& key) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const CElementIdSet* const ids = IdsOf(slot, key);
        return ids == nullptr ? Ref() : m_entries.at(ids->Smallest()).element;
    }

    // Appends every element that carries the key, in id order.
    template <typename Out>
    void AppendAll(Slot slot, const ElementKey& key, std::vector<Out>& out) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const CElementIdSet* const ids = IdsOf(slot, key);
        if (ids == nullptr) {
            return;
        }
        out.reserve(out.size() + ids->Size());
        ids->ForEach([&](ID id) { out.emplace_back(m_entries.at(id).element); });
    }

    // Replaces `out` by a copy of the whole index (references only).
    void CopyAll(std::map<ID, Ref>& out) const {
        std::vector<std::pair<ID, Ref>> listed;
        {
            std::shared_lock<CElementIndexLock> lock(m_mutex);
            listed.reserve(m_entries.size());
            for (const auto& entry : m_entries) {
                listed.emplace_back(entry.first, entry.second.element);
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
            for (auto& entry : m_entries) {
                listed.emplace_back(entry.first, std::move(entry.second.element));
            }
            m_entries.clear();
            for (auto& slot : m_byKey) {
                slot.clear();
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
    // A key the entry is filed under: the key table's own copy of the key
    // (nodes of a hash table stay put when it grows), its slot in the low
    // bits of the address (a key is aligned to 8 bytes). One word a key: a
    // large site files five to seven keys an element.
    class CFiledKey {
    public:
        CFiledKey() = default;
        CFiledKey(std::size_t slot, const ElementKey* key)
            : m_bits(reinterpret_cast<std::uintptr_t>(key) | static_cast<std::uintptr_t>(slot)) {}
        std::size_t Slot() const { return static_cast<std::size_t>(m_bits & kSlotBits); }
        const ElementKey& Key() const { return *reinterpret_cast<const ElementKey*>(m_bits & ~kSlotBits); }
        bool operator==(const CFiledKey& other) const { return m_bits == other.m_bits; }

    private:
        static constexpr std::uintptr_t kSlotBits = alignof(ElementKey) - 1;
        std::uintptr_t m_bits = 0;
    };
    static_assert(Keys::kSlotCount <= alignof(ElementKey), "a slot must fit in the low bits of a key's address");

    struct Entry {
        Ref element;
        std::uint32_t keyCount = 0;
        std::unique_ptr<CFiledKey[]> keys;  // as last filed, each once
    };

    static void SortById(std::vector<std::pair<ID, Ref>>& listed) {
        std::sort(listed.begin(), listed.end(),
                  [](const std::pair<ID, Ref>& a, const std::pair<ID, Ref>& b) { return a.first < b.first; });
    }

    void FileKeys(ID id, Entry& entry) {
        m_read.clear();
        Keys::Read(*entry.element, m_read);
        m_filed.clear();
        for (SlotKey& read : m_read) {
            const auto [filed, added] = m_byKey[read.slot].try_emplace(std::move(read.key), id);
            if (!added) {
                filed->second.Insert(id);
            }
            const CFiledKey key(read.slot, &filed->first);
            // A key read twice (two floors of one id) is filed once.
            if (std::find(m_filed.begin(), m_filed.end(), key) == m_filed.end()) {
                m_filed.push_back(key);
            }
        }
        entry.keyCount = static_cast<std::uint32_t>(m_filed.size());
        entry.keys.reset(m_filed.empty() ? nullptr : new CFiledKey[m_filed.size()]);
        std::copy(m_filed.begin(), m_filed.end(), entry.keys.get());
    }

    void UnfileKeys(ID id, const Entry& entry) {
        for (std::uint32_t i = 0; i < entry.keyCount; ++i) {
            const CFiledKey& key = entry.keys[i];
            auto& slot = m_byKey[key.Slot()];
            const auto found = slot.find(key.Key());
            if (found != slot.end() && !found->second.Erase(id)) {
                slot.erase(found);
            }
        }
    }

    // The non-empty id set of the key, or null.
    const CElementIdSet* IdsOf(Slot slot, const ElementKey& key) const {
        const auto& byKey = m_byKey[static_cast<std::size_t>(slot)];
        const auto found = byKey.find(key);
        return found == byKey.end() ? nullptr : &found->second;
    }

    mutable CElementIndexLock m_mutex;
    std::unordered_map<ID, Entry> m_entries;
    // Keys are hashed: only the ids under one key need an order. The hash
    // cannot throw, so the table keeps no copy of it in each node (a key
    // table has a node for nearly every key of every element).
    struct KeyHash {
        std::size_t operator()(const ElementKey& key) const noexcept {
            std::size_t h = key.Text().empty() ? 0 : std::hash<std::string>()(key.Text());
            for (const std::uint32_t number : key.numbers) {
                h = (h ^ number) * 0x100000001b3ULL;
            }
            return h;
        }
    };
    std::unordered_map<ElementKey, CElementIdSet, KeyHash> m_byKey[Keys::kSlotCount];
    std::vector<SlotKey> m_read;     // the keys just read; under the exclusive lock
    std::vector<CFiledKey> m_filed;  // where they were filed; under the exclusive lock
};

}  // namespace Inventory
