#include "DownloadState.h"

#include "Download/DownloadInventory.h"

namespace InventoryHost {
namespace View {

// The framework tells when the initial download of the host site has ended
// and how it went; the download manager then fetches the remote sites'
// resources, and the download counts as finished once that phase is done
// too (a failed initial download is reported at once). The count of objects
// done is not reported yet, so the host shows elapsed time rather than a
// fraction.
InventoryHostDownloadStateStruct QueryDownloadState() {
    const Inventory::CDownloadInventory& manager = Inventory::CDownloadInventory::Instance();
    InventoryHostDownloadStateStruct state{};
    state.known = 1;
    if (!manager.IsAsynStartInitDownloadFinish()) {
        return state;
    }
    Wren::Base::Error::ErrorCode error;
    if (!manager.GetAsynInitDownloadResult(error)) {
        state.finished = 1;
        state.failed = 1;
        state.errorSubSystem = error.GetSubSystemErrorCode();
        state.errorMain = error.GetMainError();
        state.errorSub = error.GetSubError();
        return state;
    }
    state.finished = manager.IsResourceInitDownloadSuccess() ? 1 : 0;
    return state;
}

}  // namespace View
}  // namespace InventoryHost
