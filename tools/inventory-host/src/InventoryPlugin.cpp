/*
 * Opens the inventory plug-in and finds its eight entry points by their exported names. They are
 * gathered in a local structure and stored together, so a failed load never leaves a partly
 * replaced set behind.
 */
#include "InventoryHost/InventoryPlugin.h"

namespace InventoryHost {
namespace {

// Looks up one symbol as the function type of out, which is deduced from the field passed in. A
// null result becomes an error naming both the symbol and the library.
template <typename Function>
bool Resolve(const CSharedLibrary& library, const char* name, Function& out, std::string& error) {
    std::string reason;
    out = library.Find<Function>(name, reason);
    if (out == nullptr) {
        error = std::string("the entry point ") + name + " is missing from " + library.Path() + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace

bool CInventoryPlugin::Load(const std::string& path, std::string& error) {
    std::string reason;
    if (!m_library.Open(path, reason)) {
        error = "cannot load " + path + ": " + reason;
        return false;
    }
    InventoryEntryPointsStruct entry;
    // The chain stops at the first missing entry point, so error names that one and isn't
    // overwritten by later lookups.
    if (!Resolve(m_library, "Init", entry.Init, error) || !Resolve(m_library, "Start", entry.Start, error) ||
        !Resolve(m_library, "UnInit", entry.UnInit, error) ||
        !Resolve(m_library, "UpdateFrame", entry.UpdateFrame, error) ||
        !Resolve(m_library, "StopWorking", entry.StopWorking, error) ||
        !Resolve(m_library, "UpdateCurrentLangType", entry.UpdateCurrentLangType, error) ||
        !Resolve(m_library, "GetLastErrorInfo", entry.GetLastErrorInfo, error) ||
        !Resolve(m_library, "GeneralConfigChanged", entry.GeneralConfigChanged, error)) {
        return false;
    }
    m_entry = entry;
    return true;
}

// Asks the plug-in for its last error text; before a successful load the result is empty.
std::string CInventoryPlugin::LastErrorInfo() const {
    std::string text;
    if (m_entry.GetLastErrorInfo != nullptr) {
        m_entry.GetLastErrorInfo(text);
    }
    return text;
}

}  // namespace InventoryHost
