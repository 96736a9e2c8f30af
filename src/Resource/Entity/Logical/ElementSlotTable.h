#pragma once
// CElementSlotTable: where each element of one list sits, found by its
// entity id.
//
// The area buffer keeps every element of a site in a list of its area, and
// finds one by entity id to replace or remove it. A hash map of id -> place
// took a node of its own per element (32 bytes with the allocator's header,
// and a bucket); this table holds only the places (4 bytes each, open
// addressing with linear probing, at most half full) and reads the id of
// the element at a place through `IdAt`, which the list provides: an element
// listed keeps its id.
//
// An element index finds its entries by id through one as well.
//
// Not thread-safe: its owner's lock guards it.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementTableBits.h"
#include "WrenBase/LargeArrayAllocator.h"

namespace Inventory {

class CElementSlotTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::size_t Size() const { return m_count; }

    // The place of the element with entity id `id`, or kNone.
    template <typename IdAt>
    std::uint32_t Find(ID id, const IdAt& idAt) const {
        if (m_count == 0) {
            return kNone;
        }
        for (std::size_t at = Home(id);; at = Next(at)) {
            const std::uint32_t place = m_places[at];
            if (place == kNone || idAt(place) == id) {
                return place;
            }
        }
    }

    // Files `place` for `id`; false, nothing changed, when `id` is filed.
    template <typename IdAt>
    bool Insert(ID id, std::uint32_t place, const IdAt& idAt) {
        if ((m_count + 1) * 2 > m_places.size()) {
            Grow(idAt);
        }
        std::size_t at = Home(id);
        for (; m_places[at] != kNone; at = Next(at)) {
            if (idAt(m_places[at]) == id) {
                return false;
            }
        }
        m_places[at] = place;
        ++m_count;
        return true;
    }

    // Unfiles `id` (nothing when it is not filed). The places after it in
    // its run move back, so that no search stops short of them.
    template <typename IdAt>
    void Erase(ID id, const IdAt& idAt) {
        if (m_count == 0) {
            return;
        }
        std::size_t hole = Home(id);
        for (;; hole = Next(hole)) {
            if (m_places[hole] == kNone) {
                return;
            }
            if (idAt(m_places[hole]) == id) {
                break;
            }
        }
        m_places[hole] = kNone;
        --m_count;
        for (std::size_t at = Next(hole); m_places[at] != kNone; at = Next(at)) {
            const std::size_t home = Home(idAt(m_places[at]));
            // Moves back unless its home lies after the hole, up to `at`
            // (cyclically).
            const bool homeInGap = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
            if (!homeInGap) {
                m_places[hole] = m_places[at];
                m_places[at] = kNone;
                hole = at;
            }
        }
    }

    // Files the places 0 .. count - 1 anew (after the list was compacted).
    template <typename IdAt>
    void Refile(std::uint32_t count, const IdAt& idAt) {
        Places(m_places.size(), kNone).swap(m_places);
        m_count = 0;
        for (std::uint32_t place = 0; place < count; ++place) {
            Insert(idAt(place), place, idAt);
        }
    }

    // Makes room for `count` places in all, so that filing up to that many
    // grows the table no more.
    template <typename IdAt>
    void Reserve(std::size_t count, const IdAt& idAt) {
        std::size_t size = m_places.empty() ? kFirstSize : m_places.size();
        while (count * 2 > size) {
            size *= 2;
        }
        if (size > m_places.size()) {
            Rehash(size, idAt);
        }
    }

    // Asks for the cache line where a search for `id` starts.
    void Prefetch(ID id) const {
        if (!m_places.empty()) {
            __builtin_prefetch(&m_places[Home(id)]);
        }
    }

private:
    static constexpr std::size_t kFirstSize = 8;
    // A large table is mapped on its own (see CLargeArrayAllocator).
    using Places = std::vector<std::uint32_t, Wren::Base::CLargeArrayAllocator<std::uint32_t>>;

    std::size_t Home(ID id) const {
        // Fibonacci hashing: ids of one list are often consecutive.
        return static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::size_t Next(std::size_t at) const { return (at + 1) & (m_places.size() - 1); }

    template <typename IdAt>
    void Grow(const IdAt& idAt) {
        Rehash(m_places.empty() ? kFirstSize : m_places.size() * 2, idAt);
    }

    // Files every place anew in a table of `size` places (a power of two, larger).
    template <typename IdAt>
    void Rehash(std::size_t size, const IdAt& idAt) {
        Places old(size, kNone);
        old.swap(m_places);
        m_shift = 64 - details::TableLog2(m_places.size());
        m_count = 0;
        for (const std::uint32_t place : old) {
            if (place != kNone) {
                std::size_t at = Home(idAt(place));
                while (m_places[at] != kNone) {
                    at = Next(at);
                }
                m_places[at] = place;
                ++m_count;
            }
        }
    }

    Places m_places;  // a power of two in size, or empty
    std::size_t m_count = 0;
    unsigned m_shift = 63;
};

}  // namespace Inventory
