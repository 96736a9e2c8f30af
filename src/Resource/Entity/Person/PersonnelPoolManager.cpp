#include "Resource/Entity/Person/PersonnelPoolManager.h"

namespace Inventory {

CPersonnelPoolManager::CPersonnelPoolManager() : m_worker("CPersonnelPoolManager") {}

void CPersonnelPoolManager::InitManager() {}

void CPersonnelPoolManager::UninitManager() { m_worker.Join(); }

}  // namespace Inventory
