#include "Resource/Entity/Logical/InnerCameraManager.h"

namespace Inventory {

void CInnerCameraManager::UninitManager() {}

}  // namespace Inventory
