#pragma once
// CElementAreaBuffer: the element store's lists of the elements of each area.
//
// Area id -> element type -> the elements whose host is that area, in the
// order they entered it, each entity id at most once. The areas' element
// lists and counts are built from it. A list, once opened, stays (empty) when
// its last element leaves: only the first element of a type ever opens it.
//
// A list is a vector in entry order with a table of the places by entity
// id (ElementSlotTable.h); a removal empties its place, and the vector is
// compacted once half of it is empty, so adding, finding and removing cost a
// hash lookup and a list copies out in one pass. Areas and their types are
// hashed too; a download adds the elements of one area and type in runs, so
// Add remembers the last list it added to (lists and areas are only dropped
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
            const auto placed = m_areas[area].try_emplace(type);
            opened = placed.second;
            m_lastAdded = LastAdded{area, type, &placed.first->second};
        }
        List& list = *m_lastAdded.list;
        if (!list.slot.Insert(element->GetID(), static_cast<std::uint32_t>(list.elements.size()), list.IdAt())) {
            return AddResult::kAlreadyListed;
        }
        list.elements.push_back(element);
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
        const std::uint32_t place = list->slot.Find(from->GetID(), list->IdAt());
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
        const std::uint32_t place = list->slot.Find(element, list->IdAt());
        if (place == CElementSlotTable::kNone) {
            return false;
        }
        list->slot.Erase(element, list->IdAt());  // while the place still holds the element
        removed.swap(list->elements[place]);
        if (list->slot.Size() * 2 < list->elements.size()) {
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
        return list == nullptr ? 0 : list->slot.Size();
    }

    void Clear() {
        Areas released;
        {
            std::unique_lock<CElementIndexLock> lock(m_mutex);
            released.swap(m_areas);
            m_lastAdded = LastAdded{};
        }
        // The references are dropped here, outside the lock.
    }

private:
    struct List {
        std::vector<ElementRef> elements;  // entry order; a removed element leaves an empty place
        CElementSlotTable slot;            // entity id -> its place in `elements`

        // The entity id of the element at a place the table holds.
        struct IdOfPlace {
            const std::vector<ElementRef>* elements;
            ID operator()(std::uint32_t place) const { return (*elements)[place]->GetID(); }
        };
        IdOfPlace IdAt() const { return IdOfPlace{&elements}; }
    };
    using Areas = std::unordered_map<ID, std::unordered_map<comm_method::ResourceType, List>>;

    const List* FindList(ID area, comm_method::ResourceType type) const {
        const auto lists = m_areas.find(area);
        if (lists == m_areas.end()) {
            return nullptr;
        }
        const auto list = lists->second.find(type);
        return list == lists->second.end() ? nullptr : &list->second;
    }
    List* FindList(ID area, comm_method::ResourceType type) {
        return const_cast<List*>(static_cast<const CElementAreaBuffer*>(this)->FindList(area, type));
    }

    // Closes the empty slots, keeping the entry order.
    static void Compact(List& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.elements.size(); ++i) {
            if (!list.elements[i]) {
                continue;
            }
            if (kept != i) {
                list.elements[kept] = std::move(list.elements[i]);
            }
            ++kept;
        }
        list.elements.resize(kept);
        list.slot.Refile(static_cast<std::uint32_t>(kept), list.IdAt());
    }

    static void AppendList(const List& list, std::vector<ElementRef>& out) {
        out.reserve(out.size() + list.slot.Size());
        for (const ElementRef& element : list.elements) {
            if (element) {
                out.push_back(element);
            }
        }
    }

    // The list Add added to last (nullptr: none since Clear); it stays in
    // m_areas until Clear.
    struct LastAdded {
        ID area = INVALID_ID;
        comm_method::ResourceType type = comm_method::RESOURCE_NONE;
        List* list = nullptr;
    };

    mutable CElementIndexLock m_mutex;
    Areas m_areas;
    LastAdded m_lastAdded;  // under m_mutex
};

}  // namespace Inventory
