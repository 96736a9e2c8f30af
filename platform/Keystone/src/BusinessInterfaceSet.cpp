#include "Keystone/BusinessInterfaceSet.h"

#include "WrenBase/CallJournal.h"

namespace Keystone {

void CBusinessInterfaceSet::SetInventory(IInventory* inventory) {
    Wren::Base::CCallJournal::Instance().Record("CBusinessInterfaceSet::SetInventory");
    m_inventory.store(inventory, std::memory_order_release);
}

IInventory* CBusinessInterfaceSet::GetInventory() const { return m_inventory.load(std::memory_order_acquire); }

}  // namespace Keystone
