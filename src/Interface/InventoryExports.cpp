/*
 * Wraps the plug-in's lifecycle functions in C-named entry points that let no exception out. Each
 * entry point passes a lambda to Guarded, which runs it through RunLoggingExceptions and hands
 * back either the lambda's result or a fixed substitute.
 */
#include "Interface/InventoryExports.h"

#include <utility>

#include "Inventory/Inventory.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Util/NoThrow.h"

namespace Inventory {
namespace details {
namespace {

// Runs an entry point's body; an exception is logged and `onException` is
// returned in its place, so that nothing unwinds into the framework.
template <typename Body>
bool Guarded(const char* entry, bool onException, Body&& body) noexcept {
    // Preset to the substitute: the assignment below happens only if the body returns, so a
    // throwing body leaves this value in place.
    bool result = onException;
    RunLoggingExceptions(entry, [&] { result = std::forward<Body>(body)(); });
    return result;
}

}  // namespace
}  // namespace details
}  // namespace Inventory

using Inventory::details::Guarded;

extern "C" {

bool Init(const std::string& config) {
    return Guarded("Init", true, [&] { return Inventory::InitInventory(config); });
}

bool Start() {
    return Guarded("Start", true, [] { return Inventory::Start(); });
}

bool UnInit() {
    return Guarded("UnInit", true, [] { return Inventory::UninitInventory(); });
}

// Two separate guards, so that a failed update cannot skip the notification. If the update throws,
// `updated` is false, the notification still goes out, and false is returned.
bool UpdateFrame(int n) {
    const bool updated = Guarded("UpdateFrame", false, [n] { return Inventory::UpdateFrame(n); });
    Guarded("UpdateFrame", true, [] {
        Inventory::CWorkStationManager::Instance().SendAllPluginsUpdateResourceFinish();
        return true;
    });
    return updated;
}

bool StopWorking(int n) {
    return Guarded("StopWorking", true, [n] { return Inventory::StopWorking(n); });
}

// Guarded needs a bool from its body, so the void entry points return a true that nobody reads.
void UpdateCurrentLangType(const std::string& code) {
    Guarded("UpdateCurrentLangType", true, [&] {
        Inventory::UpdateCurrentLangType(code);
        return true;
    });
}

void GetLastErrorInfo(std::string& out) {
    Guarded("GetLastErrorInfo", true, [&] {
        Inventory::GetLastErrorInfo(out);
        return true;
    });
}

void GeneralConfigChanged(const std::string& configJson) {
    Guarded("GeneralConfigChanged", true, [&] {
        Inventory::GeneralConfigChanged(configJson);
        return true;
    });
}

}  // extern "C"
