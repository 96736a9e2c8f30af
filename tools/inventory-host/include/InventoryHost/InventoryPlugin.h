#pragma once
// CInventoryPlugin: libInventory.so as the client framework sees it: a
// library loaded with dlopen and driven through its eight plain-named entry
// points.

#include <string>

#include "Interface/InventoryExports.h"
#include "InventoryHost/SharedLibrary.h"

namespace InventoryHost {

// The types come from the library's own declarations, so that the host's
// calls cannot drift from them; the host never links the library itself.
struct InventoryEntryPointsStruct {
    decltype(&::Init) Init = nullptr;
    decltype(&::Start) Start = nullptr;
    decltype(&::UnInit) UnInit = nullptr;
    decltype(&::UpdateFrame) UpdateFrame = nullptr;
    decltype(&::StopWorking) StopWorking = nullptr;
    decltype(&::UpdateCurrentLangType) UpdateCurrentLangType = nullptr;
    decltype(&::GetLastErrorInfo) GetLastErrorInfo = nullptr;
    decltype(&::GeneralConfigChanged) GeneralConfigChanged = nullptr;
};

class CInventoryPlugin {
public:
    static constexpr const char* kFileName = "libInventory.so";

    // Loads the library and resolves every entry point; false with a reason
    // naming the first one missing.
    bool Load(const std::string& path, std::string& error);

    const InventoryEntryPointsStruct& Entry() const { return m_entry; }
    const std::string& Path() const { return m_library.Path(); }

    // The library's last error text (GetLastErrorInfo).
    std::string LastErrorInfo() const;

private:
    CSharedLibrary m_library;
    InventoryEntryPointsStruct m_entry;
};

}  // namespace InventoryHost
