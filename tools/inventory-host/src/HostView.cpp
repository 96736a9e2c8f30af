/*
 * Loads the view library, through which the host reads the model's summary and download state and
 * can request element kinds. Loading finds four functions by symbol name, checks that the
 * library's interface version equals the host's, and only then stores the three used later. Until
 * a load has succeeded, the other methods return empty results or do nothing.
 */
#include "InventoryHost/HostView.h"

#include <vector>

namespace InventoryHost {

bool CHostView::Load(const std::string& path, std::string& error) {
    std::string reason;
    if (!m_library.Open(path, reason)) {
        error = "cannot load the view library " + path + ": " + reason;
        return false;
    }
    const auto version =
        m_library.Find<InventoryHostViewApiVersionFunction>(INVENTORY_HOST_VIEW_API_VERSION_SYMBOL, reason);
    auto summary = m_library.Find<InventoryHostViewSummaryFunction>(INVENTORY_HOST_VIEW_SUMMARY_SYMBOL, reason);
    auto downloadState =
        m_library.Find<InventoryHostViewDownloadStateFunction>(INVENTORY_HOST_VIEW_DOWNLOAD_STATE_SYMBOL, reason);
    auto requestKinds = m_library.Find<InventoryHostViewRequestElementKindsFunction>(
        INVENTORY_HOST_VIEW_REQUEST_ELEMENT_KINDS_SYMBOL, reason);
    // All four lookups are made before this test, so one message covers any that is missing.
    if (version == nullptr || summary == nullptr || downloadState == nullptr || requestKinds == nullptr) {
        error = "the view library " + path + " is incomplete: " + reason;
        return false;
    }
    // The version must match exactly and is checked before any other function is called, since the
    // signatures are agreed only within one version.
    if (version() != INVENTORY_HOST_VIEW_API_VERSION) {
        error = "the view library " + path + " speaks interface version " + std::to_string(version()) +
                ", the host " + std::to_string(INVENTORY_HOST_VIEW_API_VERSION);
        return false;
    }
    m_summary = summary;
    m_downloadState = downloadState;
    m_requestKinds = requestKinds;
    return true;
}

std::string CHostView::Summary() const {
    if (m_summary == nullptr) {
        return {};
    }
    // The model may grow between the two calls; a third call is not needed
    // for a summary taken a moment later, so a cut text is taken as it is.
    std::vector<char> buffer(64 * 1024);
    std::size_t length = m_summary(buffer.data(), buffer.size());
    // The returned length is taken as the full length without the terminator, so a length equal to
    // the buffer's size already means a cut text. For 70000 characters the second buffer has 70001
    // bytes.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = m_summary(buffer.data(), buffer.size());
    }
    // If the text grew again, the length exceeds the buffer; size - 1 then keeps to the characters
    // that were written and drops the terminator.
    return std::string(buffer.data(), length < buffer.size() ? length : buffer.size() - 1);
}

void CHostView::RequestElementKinds() const {
    if (m_requestKinds != nullptr) {
        m_requestKinds();
    }
}

InventoryHostDownloadStateStruct CHostView::DownloadState() const {
    // Zeroed first, so that without a loaded library the caller gets known as 0, which the
    // progress line shows as a spinner.
    InventoryHostDownloadStateStruct state{};
    if (m_downloadState != nullptr) {
        m_downloadState(&state);
    }
    return state;
}

}  // namespace InventoryHost
