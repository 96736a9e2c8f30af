#include "Resource/PMXSystem/PMXSystermConfigManager.h"

namespace Inventory {

void CPMXSystermConfigManager::UninitManager() {}

}  // namespace Inventory
