#include "DownloadState.h"

#include "Download/DownloadInventory.h"

namespace InventoryHost {
namespace View {

// The download manager tells when the framework's initial download of the
// central site has ended. It does not yet tell how many of its objects are
// done, nor whether one failed; when it does, `done`, `total` and the error
// fields are filled here. Likewise, once the manager's thread performs the
// remote-site phase, "finished" becomes IsResourceInitDownloadSuccess(),
// which turns true only after that phase.
InventoryHostDownloadStateStruct QueryDownloadState() {
    const Inventory::CDownloadInventory& manager = Inventory::CDownloadInventory::Instance();
    InventoryHostDownloadStateStruct state{};
    state.known = 1;
    state.finished = manager.IsAsynStartInitDownloadFinish() ? 1 : 0;
    return state;
}

}  // namespace View
}  // namespace InventoryHost
