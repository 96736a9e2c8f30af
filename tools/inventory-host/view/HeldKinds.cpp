#include "HeldKinds.h"

namespace InventoryHost {
namespace View {

// A kind joins the summary with one entry here once its manager is exported:
//   {"areas", [] { return Inventory::CAreaManager::Instance().GetAreaCount(); }},
const std::vector<HeldKindStruct>& HeldKinds() {
    static const std::vector<HeldKindStruct> kinds = {};
    return kinds;
}

}  // namespace View
}  // namespace InventoryHost
