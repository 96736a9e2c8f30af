#pragma once
// Boundaries that no exception may cross: the exported entry points and the
// steps of the lifecycle sequences, each of which must run whatever the
// previous one did.

#include <exception>
#include <utility>

#include "WrenBase/Log.h"

namespace Inventory {

// Runs `body`. An exception it throws is logged, naming `what`, and goes no
// further. True when `body` returned normally.
template <typename Body>
bool RunLoggingExceptions(const char* what, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception& error) {
        try {
            INVENTORY_LOG_ERROR("%s failed: %s", what, error.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            INVENTORY_LOG_ERROR("%s failed with an unknown exception.", what);
        } catch (...) {
        }
    }
    return false;
}

}  // namespace Inventory
