#pragma once
// What an external-platform element asks of the area and material
// components: its host area's stored counts and the icon of its type.
//
// Both calls bind to the component's operation when it offers one
// (CArea::SetElementCount(changes, incremental) and
// CMaterialManager::FindIconByTypeName(type) with CIcon::IsIconDefault), and
// otherwise do nothing / answer "no icon", so the element builds against
// either state of those components.

#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {
namespace details {

using ElementCountChanges = std::map<comm_method::ResourceType, ElementCount>;

template <typename Area, typename = void>
struct TakesElementCounts : std::false_type {};
template <typename Area>
struct TakesElementCounts<Area, std::void_t<decltype(std::declval<Area&>().SetElementCount(
                                    std::declval<const ElementCountChanges&>(), true))>> : std::true_type {};

// Adds `changes` to the area's stored counts (and so to its ancestors').
template <typename Area>
void AddToElementCounts(Area& area, const ElementCountChanges& changes) {
    if constexpr (TakesElementCounts<Area>::value) {
        area.SetElementCount(changes, true);
    } else {
        static_cast<void>(area);
        static_cast<void>(changes);
    }
}

template <typename Manager, typename = void>
struct FindsIconByTypeName : std::false_type {};
template <typename Manager>
struct FindsIconByTypeName<Manager, std::void_t<decltype(std::declval<Manager&>().FindIconByTypeName(
                                        std::declval<const std::string&>()))>> : std::true_type {};

// Whether the icon of the type is the default one; false without an icon.
template <typename Manager>
bool IsIconOfTypeDefault(Manager& manager, const std::string& typeName) {
    if constexpr (FindsIconByTypeName<Manager>::value) {
        const auto icon = manager.FindIconByTypeName(typeName);
        return icon ? icon->IsIconDefault() : false;
    } else {
        static_cast<void>(manager);
        static_cast<void>(typeName);
        return false;
    }
}

}  // namespace details
}  // namespace Inventory
