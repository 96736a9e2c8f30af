#pragma once
// CPermissionTable: the permission codes of the logged-in user, by resource
// type, then by id.
//
// Every element registers its codes when it is made, so a large site files
// one entry per element, and nearly all of them carry one of a few lists. An
// entry is therefore two numbers (the id and the number of its list) in a
// flat array, found by id through a table of places (ElementSlotTable.h), and
// each distinct list is held once, with a count of the entries naming it. A
// list is the shared list handed in (SharedCodeList.h); equal lists handed in
// as different copies are held apart, which costs room but changes nothing
// read.
//
// Not thread-safe: the work-station manager's permission lock guards it.

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementSlotTable.h"
#include "Resource/Entity/Logical/SharedCodeList.h"

namespace Inventory {
namespace details {

class CPermissionTable {
public:
    // Replaces the codes of (type, id); an empty pointer is an empty list.
    void Set(comm_method::ResourceType type, ID id, SharedCodes codes) {
        OfType& ofType = TypeOf(type);
        const std::uint32_t list = Adopt(std::move(codes));
        // Most ids are new (one registration an element made): one probe.
        const auto place = static_cast<std::uint32_t>(ofType.entries.size());
        ofType.entries.push_back(EntryStruct{id, list});
        if (ofType.places.Insert(id, place, ofType.IdAt())) {
            return;
        }
        ofType.entries.pop_back();
        EntryStruct& held = ofType.entries[ofType.places.Find(id, ofType.IdAt())];
        Release(held.list);
        held.list = list;
    }

    // The codes of (type, id), or null when none were registered.
    const CodeList* Find(comm_method::ResourceType type, ID id) const {
        const auto ofType = m_types.find(type);
        if (ofType == m_types.end()) {
            return nullptr;
        }
        const std::uint32_t place = ofType->second.places.Find(id, ofType->second.IdAt());
        if (place == CElementSlotTable::kNone) {
            return nullptr;
        }
        const std::uint32_t list = ofType->second.entries[place].list;
        static const CodeList kEmpty;
        return list == kNoCodes ? &kEmpty : m_lists[list].codes.get();
    }

    void Erase(comm_method::ResourceType type, ID id) {
        const auto found = m_types.find(type);
        if (found == m_types.end()) {
            return;
        }
        OfType& ofType = found->second;
        const std::uint32_t place = ofType.places.Find(id, ofType.IdAt());
        if (place == CElementSlotTable::kNone) {
            return;
        }
        Release(ofType.entries[place].list);
        ofType.places.Erase(id, ofType.IdAt());
        // The last entry fills the hole.
        const auto last = static_cast<std::uint32_t>(ofType.entries.size() - 1);
        if (place != last) {
            const ID moved = ofType.entries[last].id;
            ofType.places.Erase(moved, ofType.IdAt());
            ofType.entries[place] = ofType.entries[last];
            ofType.places.Insert(moved, place, ofType.IdAt());
        }
        ofType.entries.pop_back();
    }

    void Clear() {
        m_lastType = nullptr;
        m_lastCodes = nullptr;
        m_types.clear();
        m_lists.clear();
        m_freeLists.clear();
        m_listNumbers.clear();
    }

private:
    static constexpr std::uint32_t kNoCodes = 0xFFFFFFFFu;

    struct EntryStruct {
        ID id;
        std::uint32_t list;  // into m_lists, or kNoCodes
    };
    struct OfType {
        std::vector<EntryStruct> entries;
        CElementSlotTable places;  // id -> its place in `entries`

        struct IdOfPlace {
            const std::vector<EntryStruct>* entries;
            ID operator()(std::uint32_t place) const { return (*entries)[place].id; }
        };
        IdOfPlace IdAt() const { return IdOfPlace{&entries}; }
    };
    struct HeldListStruct {
        SharedCodes codes;
        std::uint32_t entries = 0;  // naming it; none: the slot is free
    };

    // The entries of a type; elements are registered in runs of one type.
    OfType& TypeOf(comm_method::ResourceType type) {
        if (m_lastType == nullptr || m_lastTypeKey != type) {
            m_lastType = &m_types[type];  // a map's elements stay put until Clear
            m_lastTypeKey = type;
        }
        return *m_lastType;
    }

    // The number of `codes`' list, counted once more.
    std::uint32_t Adopt(SharedCodes codes) {
        if (!codes) {
            return kNoCodes;
        }
        // The elements listed together share one list: most often the one
        // adopted last.
        if (codes.get() == m_lastCodes) {
            ++m_lists[m_lastList].entries;
            return m_lastList;
        }
        const auto known = m_listNumbers.find(codes.get());
        if (known != m_listNumbers.end()) {
            ++m_lists[known->second].entries;
            Remember(codes.get(), known->second);
            return known->second;
        }
        std::uint32_t list;
        if (m_freeLists.empty()) {
            list = static_cast<std::uint32_t>(m_lists.size());
            m_lists.emplace_back();
        } else {
            list = m_freeLists.back();
            m_freeLists.pop_back();
        }
        m_listNumbers.emplace(codes.get(), list);
        Remember(codes.get(), list);
        m_lists[list] = HeldListStruct{std::move(codes), 1};
        return list;
    }

    void Remember(const CodeList* codes, std::uint32_t list) {
        m_lastCodes = codes;
        m_lastList = list;
    }

    // Counts the list once less; the last entry naming it lets it go.
    void Release(std::uint32_t list) {
        if (list == kNoCodes || --m_lists[list].entries != 0) {
            return;
        }
        if (m_lists[list].codes.get() == m_lastCodes) {
            m_lastCodes = nullptr;  // its address may name another list later
        }
        m_listNumbers.erase(m_lists[list].codes.get());
        m_lists[list].codes.reset();
        m_freeLists.push_back(list);
    }

    std::map<comm_method::ResourceType, OfType> m_types;
    std::vector<HeldListStruct> m_lists;
    std::vector<std::uint32_t> m_freeLists;
    std::unordered_map<const CodeList*, std::uint32_t> m_listNumbers;  // list -> its number
    // The type Set filed under last (null: none since Clear).
    OfType* m_lastType = nullptr;
    comm_method::ResourceType m_lastTypeKey = comm_method::RESOURCE_NONE;
    // The list adopted last, while it is held (null: none).
    const CodeList* m_lastCodes = nullptr;
    std::uint32_t m_lastList = 0;
};

}  // namespace details
}  // namespace Inventory
