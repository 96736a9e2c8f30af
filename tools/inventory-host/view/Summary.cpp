#include "Summary.h"

#include <sstream>

#include "HeldKinds.h"
#include "SummarySections.h"

namespace InventoryHost {
namespace View {

std::string ComposeSummary() {
    std::ostringstream out;
    out << "Inventory summary\n";
    const auto& sections = SummarySections();
    const auto& kinds = HeldKinds();
    if (sections.empty() && kinds.empty()) {
        out << "  (this libInventory exports no model managers yet: nothing to show)\n";
    }
    for (const SummarySectionStruct& section : sections) {
        out << section.title << ":\n";
        section.write(out);
    }
    for (const HeldKindStruct& kind : kinds) {
        out << kind.name << ": " << kind.count() << "\n";
    }
    return out.str();
}

}  // namespace View
}  // namespace InventoryHost
