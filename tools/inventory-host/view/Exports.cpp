// The plain-named functions the host resolves with dlsym (ViewApi.h).

#include <cstring>
#include <string>

#include "DownloadState.h"
#include "HeldKinds.h"
#include "InventoryHost/ViewApi.h"
#include "Summary.h"

#define INVENTORY_HOST_VIEW_EXPORT extern "C" __attribute__((visibility("default")))

INVENTORY_HOST_VIEW_EXPORT int InventoryHostView_ApiVersion(void) {
    return INVENTORY_HOST_VIEW_API_VERSION;
}

// No exception may cross into the host: a summary that cannot be composed
// (out of memory) is an empty one.
INVENTORY_HOST_VIEW_EXPORT size_t InventoryHostView_Summary(char* buffer, size_t size) {
    std::string summary;
    try {
        summary = InventoryHost::View::ComposeSummary();
    } catch (...) {
        summary.clear();
    }
    if (buffer != nullptr && size > 0) {
        const size_t copied = summary.size() < size ? summary.size() : size - 1;
        std::memcpy(buffer, summary.data(), copied);
        buffer[copied] = '\0';
    }
    return summary.size();
}

INVENTORY_HOST_VIEW_EXPORT int InventoryHostView_DownloadState(InventoryHostDownloadStateStruct* state) {
    if (state == nullptr) {
        return 0;
    }
    try {
        *state = InventoryHost::View::QueryDownloadState();
    } catch (...) {
        *state = InventoryHostDownloadStateStruct{};  // "not known": the host then waits a bounded time
    }
    return 1;
}

INVENTORY_HOST_VIEW_EXPORT void InventoryHostView_RequestElementKinds(void) {
    try {
        InventoryHost::View::RequestElementKinds();
    } catch (...) {
        // Without the request the plug-in downloads its fixed list.
    }
}
