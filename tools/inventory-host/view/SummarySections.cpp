#include "SummarySections.h"

#include <ostream>
#include <string>
#include <vector>

#include "ModelSites.h"
#include "Resource/Entity/Favorites/FavoritesMgr.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "Resource/ViewGroupManager.h"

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

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The texts kept whole (views, view groups, favourites) and the management
// service's settings.
void WriteSettings(std::ostream& out) {
    std::string views;
    std::string groups;
    std::string mine;
    std::string shared;
    Inventory::CViewGroupManager::Instance().GetViewsData(views);
    Inventory::CViewGroupManager::Instance().GetViewGroupsData(groups);
    Inventory::CFavoritesMgr::Instance().GetMyFavoritesData(mine);
    Inventory::CFavoritesMgr::Instance().GetShareFavoritesData(shared);
    out << "  views: " << views.size() << " bytes, view groups: " << groups.size()
        << " bytes, favourites: " << mine.size() << " + " << shared.size() << " bytes\n";
    const Inventory::CPMXSystermConfigManager& config = Inventory::CPMXSystermConfigManager::Instance();
    out << "  first day of the week: " << static_cast<int>(config.GetWeekConfig())
        << ", temperature unit: " << config.GetTemperatureUnit() << ", mask detection: " << YesNo(config.GetMaskConfig())
        << ", secondary authentication: " << YesNo(config.IsNeedSecondaryAuth()) << "\n";
    out << "  GIS: " << YesNo(config.GetGisConfig()) << ", map configured: " << YesNo(config.GetPMXGisMapConfig())
        << ", water mark: " << YesNo(config.GetWaterMarkConfig().GetVal_b_enable()) << "\n";
}

}  // namespace

// A section joins the summary with one entry here once the managers it reads
// hold something.
const std::vector<SummarySectionStruct>& SummarySections() {
    static const std::vector<SummarySectionStruct> sections = {
        {"Area trees", &WriteAreaTrees},
        {"Settings", &WriteSettings},
    };
    return sections;
}

}  // namespace View
}  // namespace InventoryHost
