#pragma once
// The whole summary text: the readable sections, then one "kind: count" line
// per held kind, last, so that scripts can read them.

#include <string>

namespace InventoryHost {
namespace View {

std::string ComposeSummary();

}  // namespace View
}  // namespace InventoryHost
