#pragma once
// What the initial and the change plans share about the codes that are
// neither elements nor devices: which download objects each code gets, and
// in which of the two plans.

#include "Keystone/DownloadResource.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {
namespace details {

// The codes of the physical device kinds: 2000 to 2999 but 2004, which is an
// element kind.
bool IsDeviceCode(comm_method::ResourceType type);

enum class ResourcePlanKind {
    kInitial,  // the typed and the fixed initial lists
    kChange,   // the change synchronisation
};

// Appends, owned by `owner`, the objects of code `code` for `kind` at
// `version` (the e-map object carries it in its request parameters; the
// cloud-account, water-mark and system objects take none). Returns false,
// appending nothing, for a code that plan does not download: an element,
// device or area code, favourites in a change plan (it gathers them into one
// object at its end), the immediate site download of the initial plan, or a
// code the plan leaves out. Hot spots and record settings are part of an
// initial plan only in all-download mode.
bool AppendResourceDownloadObjects(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                   comm_method::ResourceType code, int version, ResourcePlanKind kind,
                                   bool allDownloadMode);

}  // namespace details
}  // namespace Inventory
