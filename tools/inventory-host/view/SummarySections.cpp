#include "SummarySections.h"

#include <ostream>
#include <vector>

#include "ModelSites.h"
#include "Resource/Entity/Logical/AreaManager.h"

namespace InventoryHost {
namespace View {

namespace {

// Each site's root areas with their direct children: the top of the tree,
// enough to recognise it without printing thousands of lines.
void WriteAreaTrees(std::ostream& out) {
    constexpr std::size_t kChildrenShown = 8;
    for (Inventory::ID site : ModelSites()) {
        std::vector<Inventory::CAreaManager::AreaRef> roots;
        Inventory::CAreaManager::Instance().GetAllNoParentsAreas(roots, site);
        out << "  site " << site << ": " << Inventory::CAreaManager::Instance().GetAreaTotalNum(site) << " areas, "
            << roots.size() << " root(s)\n";
        for (const auto& root : roots) {
            std::vector<Inventory::CAreaManager::AreaRef> children;
            root->GetAllChildAreas(children, false);
            out << "    " << root->GetName() << " [" << root->GetID() << "] " << children.size() << " child area(s)\n";
            for (std::size_t i = 0; i < children.size() && i < kChildrenShown; ++i) {
                out << "      " << children[i]->GetName() << " [" << children[i]->GetID() << "]\n";
            }
            if (children.size() > kChildrenShown) {
                out << "      ... " << children.size() - kChildrenShown << " more\n";
            }
        }
    }
}

}  // namespace

// A section joins the summary with one entry here once the managers it reads
// hold something.
const std::vector<SummarySectionStruct>& SummarySections() {
    static const std::vector<SummarySectionStruct> sections = {
        {"Area trees", &WriteAreaTrees},
    };
    return sections;
}

}  // namespace View
}  // namespace InventoryHost
