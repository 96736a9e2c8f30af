#include "Resource/ServerManager.h"

namespace Inventory {

void CServerManager::InitManager() {}

void CServerManager::UninitManager() {}

}  // namespace Inventory
