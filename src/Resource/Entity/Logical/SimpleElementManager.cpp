#include "Resource/Entity/Logical/SimpleElementManager.h"

namespace Inventory {

CSimpleElementManager::CSimpleElementManager() : m_worker("CSimpleElementManager") {}

void CSimpleElementManager::UninitManager() { m_worker.Join(); }

}  // namespace Inventory
