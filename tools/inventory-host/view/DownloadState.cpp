#include "DownloadState.h"

#include "Download/DownloadInventory.h"

namespace InventoryHost {
namespace View {

namespace {

void SetFailure(InventoryHostDownloadStateStruct& state, const Wren::Base::Error::ErrorCode& error) {
    state.finished = 1;
    state.failed = 1;
    state.errorSubSystem = error.GetSubSystemErrorCode();
    state.errorMain = error.GetMainError();
    state.errorSub = error.GetSubError();
}

}  // namespace

// The framework tells when the initial download of the host site has ended
// and how it went; the download manager then fetches the remote sites'
// resources and runs one change synchronisation, and the download counts as
// finished once that phase is done too. A failed host-site download is
// reported at once; otherwise the manager's outcome of the whole download
// (host site, remote sites, change synchronisation) decides. The count of
// objects done is not reported yet, so the host shows elapsed time rather
// than a fraction.
InventoryHostDownloadStateStruct QueryDownloadState() {
    const Inventory::CDownloadInventory& manager = Inventory::CDownloadInventory::Instance();
    InventoryHostDownloadStateStruct state{};
    state.known = 1;
    if (!manager.IsAsynStartInitDownloadFinish()) {
        return state;
    }
    Wren::Base::Error::ErrorCode error;
    if (!manager.GetAsynInitDownloadResult(error)) {
        SetFailure(state, error);
        return state;
    }
    if (!manager.IsResourceInitDownloadSuccess()) {
        return state;
    }
    state.finished = 1;
    if (!manager.GetResourceInitDownloadOutcome(error)) {
        SetFailure(state, error);
    }
    return state;
}

}  // namespace View
}  // namespace InventoryHost
