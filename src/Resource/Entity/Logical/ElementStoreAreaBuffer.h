#pragma once
// CElementAreaBuffer: the element store's lists of the elements of each area.
//
// Area id -> element type -> the elements whose host is that area, in the
// order they entered it, each entity id at most once. The areas' element
// lists and counts are built from it. A list, once opened, stays (empty) when
// its last element leaves: only the first element of a type ever opens it.
//
// Every operation is a tree lookup plus the copy it hands out; one
// boost::shared_mutex guards the whole buffer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Element.h"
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
        boost::unique_lock<boost::shared_mutex> lock(m_mutex);
        auto& lists = m_areas[area];
        const auto found = lists.find(type);
        const bool opened = found == lists.end();
        List& list = opened ? lists[type] : found->second;
        const ID id = element->GetID();
        if (!list.position.emplace(id, m_nextPosition).second) {
            return AddResult::kAlreadyListed;
        }
        list.elements.emplace_hint(list.elements.end(), m_nextPosition++, element);
        return opened ? AddResult::kOpenedList : AddResult::kAppended;
    }

    // Puts `to` in the place of `from` where `from` is listed (same entity
    // id); nothing when `from` is not listed there.
    void ReplaceListed(ID area, comm_method::ResourceType type, const ElementRef& from, const ElementRef& to) {
        boost::unique_lock<boost::shared_mutex> lock(m_mutex);
        List* const list = FindList(area, type);
        if (list == nullptr) {
            return;
        }
        const auto position = list->position.find(from->GetID());
        if (position == list->position.end()) {
            return;
        }
        ElementRef& listed = list->elements.at(position->second);
        if (listed == from) {
            listed = to;
        }
    }

    // Removes the element with that entity id from the area's list of the
    // type; false when it is not listed there.
    bool Remove(ID area, comm_method::ResourceType type, ID element) {
        boost::unique_lock<boost::shared_mutex> lock(m_mutex);
        List* const list = FindList(area, type);
        if (list == nullptr) {
            return false;
        }
        const auto found = list->position.find(element);
        if (found == list->position.end()) {
            return false;
        }
        list->elements.erase(found->second);
        list->position.erase(found);
        return true;
    }

    // Replaces `out` by the area's list of the type; false, `out` untouched,
    // when the area has no list of the type.
    bool Copy(ID area, comm_method::ResourceType type, std::vector<ElementRef>& out) const {
        std::vector<ElementRef> copy;
        {
            boost::shared_lock<boost::shared_mutex> lock(m_mutex);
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
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        for (const ID area : areas) {
            if (const List* const list = FindList(area, type)) {
                AppendList(*list, out);
            }
        }
    }

    std::size_t Count(ID area, comm_method::ResourceType type) const {
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        const List* const list = FindList(area, type);
        return list == nullptr ? 0 : list->elements.size();
    }

    void Clear() {
        std::map<ID, std::map<comm_method::ResourceType, List>> released;
        {
            boost::unique_lock<boost::shared_mutex> lock(m_mutex);
            released.swap(m_areas);
        }
        // The references are dropped here, outside the lock.
    }

private:
    struct List {
        std::map<std::uint64_t, ElementRef> elements;  // entry position -> element
        std::map<ID, std::uint64_t> position;          // entity id -> entry position
    };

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

    static void AppendList(const List& list, std::vector<ElementRef>& out) {
        out.reserve(out.size() + list.elements.size());
        for (const auto& entry : list.elements) {
            out.push_back(entry.second);
        }
    }

    mutable boost::shared_mutex m_mutex;
    std::map<ID, std::map<comm_method::ResourceType, List>> m_areas;
    std::uint64_t m_nextPosition = 0;
};

}  // namespace Inventory
