#pragma once
// CHostView: the host's view library (ViewApi.h), loaded after libInventory:
// the summary text and the download state, read through the exported
// managers.

#include <string>

#include "InventoryHost/SharedLibrary.h"
#include "InventoryHost/ViewApi.h"

namespace InventoryHost {

class CHostView {
public:
    static constexpr const char* kFileName = "libInventoryHostView.so";

    // False with a reason when the library is missing, lacks a function or
    // speaks another version of the interface.
    bool Load(const std::string& path, std::string& error);

    std::string Summary() const;
    InventoryHostDownloadStateStruct DownloadState() const;
    // Before UpdateFrame: asks for every element kind the summary counts.
    void RequestElementKinds() const;

private:
    CSharedLibrary m_library;
    InventoryHostViewSummaryFunction m_summary = nullptr;
    InventoryHostViewDownloadStateFunction m_downloadState = nullptr;
    InventoryHostViewRequestElementKindsFunction m_requestKinds = nullptr;
};

}  // namespace InventoryHost
