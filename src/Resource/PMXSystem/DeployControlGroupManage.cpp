#include "Resource/PMXSystem/DeployControlGroupManage.h"

namespace Inventory {

void CDeployControlGroupManage::UninitManager() {}

}  // namespace Inventory
