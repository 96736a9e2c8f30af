#pragma once
// CEntity: the base of every model object that is shared between threads
// through Wren::Base::CScopedRefptr (sites, areas, elements, devices, ...).
//
// It carries the entity id, the intrusive thread-safe reference count, and an
// alive flag. An entity is alive from its construction until it is removed
// from the model: CDestroyEntityTask clears the flag just before it drops the
// model's last reference, so that holders who still keep the object (another
// plug-in, a queued notice) can tell that it no longer belongs to the model.
//
// The destructor is the only virtual operation an entity adds, so that the
// slot order of the classes built on it is theirs alone.

#include <atomic>
#include <cstdint>

#include "WrenBase/RefCountedThreadSafe.h"

namespace Keystone {

class CEntity : public Wren::Base::CRefCountedThreadSafe {
public:
    explicit CEntity(std::uint32_t id) : m_id(id) {}

    std::uint32_t GetID() const { return m_id; }
    bool IsAlive() const { return m_alive.load(std::memory_order_acquire); }

    // Takes the entity out of the model: operations that refuse dead
    // entities fail from now on. The flag never comes back.
    void MarkNotAlive() { m_alive.store(false, std::memory_order_release); }

protected:
    ~CEntity() override = default;

private:
    const std::uint32_t m_id;
    std::atomic<bool> m_alive{true};
};

}  // namespace Keystone
