#include "Resource/Entity/Material/MaterialManager.h"

namespace Inventory {

void CMaterialManager::UninitManager() {}

}  // namespace Inventory
