#pragma once
// CElementIdSet: the ids the element store files under one lookup key, in
// ascending order. Most keys name a single element (a physical id, a channel
// of a device), so one id is held inline; only a second id moves the ids into
// a tree, and they move back inline when one is left.

#include <cstddef>
#include <memory>
#include <set>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

class CElementIdSet {
public:
    explicit CElementIdSet(ID first) : m_single(first) {}

    void Insert(ID id) {
        if (m_many) {
            // Downloads file ids ascending: past the largest id the insertion
            // costs no search.
            m_many->insert(m_many->end(), id);
        } else if (id != m_single) {
            m_many = std::make_unique<std::set<ID>>(std::initializer_list<ID>{m_single, id});
        }
    }

    // Takes `id` out; false when no id is left (the set is then spent and
    // its key is to be dropped).
    bool Erase(ID id) {
        if (!m_many) {
            return id != m_single;
        }
        m_many->erase(id);
        if (m_many->size() == 1) {
            m_single = *m_many->begin();
            m_many.reset();
        }
        return true;
    }

    ID Smallest() const { return m_many ? *m_many->begin() : m_single; }
    std::size_t Size() const { return m_many ? m_many->size() : 1; }

    // Calls fn(id) for every id, ascending.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        if (!m_many) {
            fn(m_single);
            return;
        }
        for (const ID id : *m_many) {
            fn(id);
        }
    }

private:
    ID m_single;                       // the only id while m_many is null
    std::unique_ptr<std::set<ID>> m_many;  // two ids or more
};

}  // namespace Inventory
