#pragma once
// CBusinessInterfaceSet: the process-wide registry of the interfaces that
// plug-ins hand to the business library.
//
// The registry only points at the delegates; it never deletes them. The
// resource plug-in registers a new delegate at each start and keeps the
// previous one alive, so a caller that read the old pointer just before a
// replacement still calls a live object.

#include <atomic>

#include "Keystone/IInventory.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

class CBusinessInterfaceSet : public Wren::Base::CSingleton<CBusinessInterfaceSet> {
public:
    // Replaces the resource-model delegate (null unregisters it).
    // Journal: "CBusinessInterfaceSet::SetInventory".
    void SetInventory(IInventory* inventory);
    // The registered delegate, or null.
    IInventory* GetInventory() const;

private:
    friend class Wren::Base::CSingleton<CBusinessInterfaceSet>;
    CBusinessInterfaceSet() = default;
    virtual ~CBusinessInterfaceSet() = default;

    std::atomic<IInventory*> m_inventory{nullptr};
};

}  // namespace Keystone
