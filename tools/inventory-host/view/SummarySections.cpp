#include "SummarySections.h"

namespace InventoryHost {
namespace View {

// A section joins the summary with one entry here once the managers it reads
// are exported, e.g. {"Sites", &WriteSites} with WriteSites listing each work
// station's id, name and state.
const std::vector<SummarySectionStruct>& SummarySections() {
    static const std::vector<SummarySectionStruct> sections = {};
    return sections;
}

}  // namespace View
}  // namespace InventoryHost
