#pragma once
// CElementAreaBuffer: the element store's lists of the elements of each area.
//
// Area id -> element type -> the elements whose host is that area, in the
// order they entered it, each entity id at most once. The areas' element
// lists and counts are built from it. A list, once opened, stays (empty) when
// its last element leaves: only the first element of a type ever opens it.
//
// A list is a vector in entry order; a removal empties its place, and the
// vector is compacted once half of it is empty, so a list copies out in one
// pass. A short list (most areas hold a few elements of a type) is searched
// by a scan of its elements; only a list that outgrows kScannedPlaces files
// its places by entity id in a table (ElementSlotTable.h), so that adding,
// finding and removing cost a hash lookup. A short list thus takes one
// allocation, its vector, where the table took one more at each growth.
// The lists are hashed by area and type together (one node a list; every
// use names both); a download adds the elements of one area and type in
// runs, so Add remembers the last list it added to (lists are only dropped
// all together, by Clear, and a hash map's elements never move).
//
// One CElementIndexLock guards the whole buffer (shared for the copies and
// counts, exclusive for edits).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Element.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
#include "Resource/Entity/Logical/ElementSlotTable.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CElementAreaBuffer {
public:
    using ElementRef = Wren::Base::CScopedRefptr<CElement>;

    enum class AddResult {
        kOpenedList,     // the first element of its type in the area
        kAppended,       // appended to a list that was open already
        kAlreadyListed,  // an element with that entity id is listed: nothing changed
    };

    AddResult Add(ID area, comm_method::ResourceType type, const ElementRef& element) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        bool opened = false;
        if (m_lastAdded.list == nullptr || m_lastAdded.area != area || m_lastAdded.type != type) {
            const auto placed = m_lists.try_emplace(ListKey(area, type));
            opened = placed.second;
            m_lastAdded = LastAdded{area, type, &placed.first->second};
        }
        List& list = *m_lastAdded.list;
        if (!list.File(element->GetID())) {
            return AddResult::kAlreadyListed;
        }
        if (list.elements.capacity() == 0) {
            // Most lists hold a few elements: room for them at once, not
            // after growths of one, two and four.
            list.elements.reserve(kFirstCapacity);
        }
        list.elements.push_back(element);
        ++list.listed;
        return opened ? AddResult::kOpenedList : AddResult::kAppended;
    }

    // Puts `to` in the place of `from` where `from` is listed (same entity
    // id); nothing when `from` is not listed there.
    void ReplaceListed(ID area, comm_method::ResourceType type, const ElementRef& from, const ElementRef& to) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        List* const list = FindList(area, type);
        if (list == nullptr) {
            return;
        }
        const std::uint32_t place = list->PlaceOf(from->GetID());
        if (place == CElementSlotTable::kNone) {
            return;
        }
        ElementRef& listed = list->elements[place];
        if (listed == from) {
            listed = to;
        }
    }

    // Removes the element with that entity id from the area's list of the
    // type; false when it is not listed there.
    bool Remove(ID area, comm_method::ResourceType type, ID element) {
        ElementRef removed;  // released after the lock
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        List* const list = FindList(area, type);
        if (list == nullptr) {
            return false;
        }
        const std::uint32_t place = list->PlaceOf(element);
        if (place == CElementSlotTable::kNone) {
            return false;
        }
        if (list->Indexed()) {
            list->slot.Erase(element, list->IdAt());  // while the place still holds the element
        }
        removed.swap(list->elements[place]);
        --list->listed;
        if (list->listed * 2 < list->elements.size()) {
            Compact(*list);
        }
        return true;
    }

    // Replaces `out` by the area's list of the type; false, `out` untouched,
    // when the area has no list of the type.
    bool Copy(ID area, comm_method::ResourceType type, std::vector<ElementRef>& out) const {
        std::vector<ElementRef> copy;
        {
            std::shared_lock<CElementIndexLock> lock(m_mutex);
            const List* const list = FindList(area, type);
            if (list == nullptr) {
                return false;
            }
            AppendList(*list, copy);
        }
        out.swap(copy);
        return true;
    }

    // Appends the lists of the type of the given areas, in the given order.
    void AppendAreas(const std::vector<ID>& areas, comm_method::ResourceType type, std::vector<ElementRef>& out) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        for (const ID area : areas) {
            if (const List* const list = FindList(area, type)) {
                AppendList(*list, out);
            }
        }
    }

    std::size_t Count(ID area, comm_method::ResourceType type) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const List* const list = FindList(area, type);
        return list == nullptr ? 0 : list->listed;
    }

    void Clear() {
        Lists released;
        {
            std::unique_lock<CElementIndexLock> lock(m_mutex);
            released.swap(m_lists);
            m_lastAdded = LastAdded{};
        }
        // The references are dropped here, outside the lock.
    }

private:
    // A list up to this many places long is scanned (a few cache lines
    // of references, and the elements just made); a longer one is filed.
    static constexpr std::size_t kScannedPlaces = 16;
    static constexpr std::size_t kFirstCapacity = 4;

    struct List {
        std::vector<ElementRef> elements;  // entry order; a removed element leaves an empty place
        CElementSlotTable slot;            // entity id -> its place in `elements`, once Indexed()
        std::size_t listed = 0;            // the places that hold an element

        // The entity id of the element at a place the table holds.
        struct IdOfPlace {
            const std::vector<ElementRef>* elements;
            ID operator()(std::uint32_t place) const { return (*elements)[place]->GetID(); }
        };
        IdOfPlace IdAt() const { return IdOfPlace{&elements}; }

        // A filed list keeps at least half of its places, more than
        // kScannedPlaces / 2 (Remove compacts it below that): its table is
        // never empty.
        bool Indexed() const { return slot.Size() != 0; }

        // The place of the element with that entity id, or kNone.
        std::uint32_t PlaceOf(ID id) const {
            if (Indexed()) {
                return slot.Find(id, IdAt());
            }
            for (std::size_t place = 0; place < elements.size(); ++place) {
                if (elements[place] && elements[place]->GetID() == id) {
                    return static_cast<std::uint32_t>(place);
                }
            }
            return CElementSlotTable::kNone;
        }

        // Files the place the next element appended will take, for `id`;
        // false, nothing changed, when an element with that id is listed.
        bool File(ID id) {
            if (!Indexed() && elements.size() >= kScannedPlaces) {
                CompactPlaces();
                if (elements.size() >= kScannedPlaces) {
                    slot.Refile(static_cast<std::uint32_t>(elements.size()), IdAt());
                }
            }
            const auto place = static_cast<std::uint32_t>(elements.size());
            return Indexed() ? slot.Insert(id, place, IdAt()) : PlaceOf(id) == CElementSlotTable::kNone;
        }

        // Closes the empty places, keeping the entry order (not the table).
        void CompactPlaces() {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < elements.size(); ++i) {
                if (!elements[i]) {
                    continue;
                }
                if (kept != i) {
                    elements[kept] = std::move(elements[i]);
                }
                ++kept;
            }
            elements.resize(kept);
        }
    };
    using Lists = std::unordered_map<std::uint64_t, List>;

    static std::uint64_t ListKey(ID area, comm_method::ResourceType type) {
        return static_cast<std::uint64_t>(area) << 32 | static_cast<std::uint32_t>(type);
    }

    const List* FindList(ID area, comm_method::ResourceType type) const {
        const auto list = m_lists.find(ListKey(area, type));
        return list == m_lists.end() ? nullptr : &list->second;
    }
    List* FindList(ID area, comm_method::ResourceType type) {
        return const_cast<List*>(static_cast<const CElementAreaBuffer*>(this)->FindList(area, type));
    }

    // Closes the empty places, keeping the entry order; a list that is
    // short again is scanned from then on.
    static void Compact(List& list) {
        list.CompactPlaces();
        if (list.elements.size() < kScannedPlaces) {
            list.slot = CElementSlotTable();
        } else {
            list.slot.Refile(static_cast<std::uint32_t>(list.elements.size()), list.IdAt());
        }
    }

    static void AppendList(const List& list, std::vector<ElementRef>& out) {
        out.reserve(out.size() + list.listed);
        for (const ElementRef& element : list.elements) {
            if (element) {
                out.push_back(element);
            }
        }
    }

    // The list Add added to last (nullptr: none since Clear); it stays in
    // m_lists until Clear.
    struct LastAdded {
        ID area = INVALID_ID;
        comm_method::ResourceType type = comm_method::RESOURCE_NONE;
        List* list = nullptr;
    };

    mutable CElementIndexLock m_mutex;
    Lists m_lists;
    LastAdded m_lastAdded;  // under m_mutex
};

}  // namespace Inventory
