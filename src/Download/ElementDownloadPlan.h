#pragma once
// What the download plans share about the element kinds: the request of a
// whole-site element download and the download object each element code
// gets.

#include "Keystone/DownloadResource.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {
namespace details {

// Everything of `type` under site `site`, at `version`: no extra request, no
// area or device (-1), depth traversal, the request pages itself, no
// filters.
ElementRequest WholeSiteElementRequest(ID site, comm_method::ResourceType type, int version);

// The codes held as elements: 1000 to 1999 but 1100 (favourites) and 1104
// (area custom fields), and 2004 and 15000. The area code 1010 is one of
// them; its object is the area object, not planned here.
bool IsElementCode(comm_method::ResourceType type);

// Appends, owned by `owner`, the download object of element code `code`
// with `request`: cameras (1001) and alarm inputs (1003) only in
// all-download mode; doors, elevators, radars and external-platform elements
// their own object, with the request as given (their requests put in their
// own type); every other code an other-element object whose request carries
// the code. The caller keeps the area code (1010) and the codes that are no
// elements away.
void AppendElementDownloadObject(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                 comm_method::ResourceType code, const ElementRequest& request, bool allDownloadMode);

}  // namespace details
}  // namespace Inventory
