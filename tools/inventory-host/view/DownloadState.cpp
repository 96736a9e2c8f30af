#include "DownloadState.h"

#include "Download/DownloadInventory.h"

namespace InventoryHost {
namespace View {

// The framework tells when the initial download of the host site has ended
// and how it went. The count of objects done is not reported yet, so the
// host shows elapsed time rather than a fraction.
InventoryHostDownloadStateStruct QueryDownloadState() {
    const Inventory::CDownloadInventory& manager = Inventory::CDownloadInventory::Instance();
    InventoryHostDownloadStateStruct state{};
    state.known = 1;
    state.finished = manager.IsAsynStartInitDownloadFinish() ? 1 : 0;
    if (state.finished) {
        Wren::Base::Error::ErrorCode error;
        if (!manager.GetAsynInitDownloadResult(error)) {
            state.failed = 1;
            state.errorSubSystem = error.GetSubSystemErrorCode();
            state.errorMain = error.GetMainError();
            state.errorSub = error.GetSubError();
        }
    }
    return state;
}

}  // namespace View
}  // namespace InventoryHost
