#pragma once
// The resource kinds the summary counts: one entry per kind, with the name
// its closing "kind: count" line carries and the function that counts it
// through the exported managers.

#include <cstddef>
#include <vector>

namespace InventoryHost {
namespace View {

struct HeldKindStruct {
    const char* name;           // "areas", "cameras", ...: lower case, plural
    std::size_t (*count)();     // how many the model holds now
};

// In the order the summary lists them.
const std::vector<HeldKindStruct>& HeldKinds();

// Sets the plug-in's types to download to every kind the initial download
// can fetch, so that it fills the whole model (the plug-in's fixed list
// leaves alarm inputs out).
void RequestElementKinds();

}  // namespace View
}  // namespace InventoryHost
