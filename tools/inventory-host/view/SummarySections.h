#pragma once
// The readable part of the summary: one section per view of the model (the
// sites, the top of each area tree, elements per kind, devices, servers),
// each written by its own function through the exported managers.

#include <ostream>
#include <vector>

namespace InventoryHost {
namespace View {

struct SummarySectionStruct {
    const char* title;                  // "Sites", "Area trees", ...
    void (*write)(std::ostream& out);   // the section's lines, each indented by two spaces
};

// In the order the summary shows them.
const std::vector<SummarySectionStruct>& SummarySections();

}  // namespace View
}  // namespace InventoryHost
