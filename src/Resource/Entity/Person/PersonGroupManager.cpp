#include "Resource/Entity/Person/PersonGroupManager.h"

namespace Inventory {

CPersonGroupManager::CPersonGroupManager() : m_worker("CPersonGroupManager") {}

CPersonGroupManager::~CPersonGroupManager() { UninitManager(); }

void CPersonGroupManager::UninitManager() { m_worker.Join(); }

}  // namespace Inventory
