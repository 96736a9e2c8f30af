#pragma once
// What an external-platform element asks of the material component: the
// icon of its type.
//
// The element asks CMaterialManager::FindIconByTypeName(type) and
// CIcon::IsIconDefault.
// The element moves its host area's stored counts with
// CArea::SetElementCount, in incremental mode.

#include <map>
#include <string>

#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {
namespace details {

using ElementCountChanges = std::map<comm_method::ResourceType, ElementCount>;

// Whether the icon of the type is the default one; false without an icon.
// `manager` is the material manager (or a stand-in with the same find).
template <typename Manager>
bool IsIconOfTypeDefault(const Manager& manager, const std::string& typeName) {
    const auto icon = manager.FindIconByTypeName(typeName);
    return icon ? icon->IsIconDefault() : false;
}

}  // namespace details
}  // namespace Inventory
