#pragma once
// The sites whose model the view reports: the host site and every site the
// work-station manager holds, in ascending id order.

#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace InventoryHost {
namespace View {

std::vector<Inventory::ID> ModelSites();

}  // namespace View
}  // namespace InventoryHost
