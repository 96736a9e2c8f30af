#pragma once
// The error a server entity refuses an unusable description with.

#include <string>

#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

// Sub-system 2, main error 20, sub error 3: the description has no address
// or port 0.
inline Wren::Base::Error::ErrorCode MissingAddressError() { return Wren::Base::Error::ErrorCode(2, 20, 3); }

// Stores `name`, `address` and `port` where they differ; true when a notice
// should follow (an address change always, else a port or a name change).
template <typename Port>
bool TakeBasicInfo(std::string& heldName, std::string& heldAddress, Port& heldPort, const std::string& name,
                   const std::string& address, Port port) {
    bool changed = false;
    if (heldName != name) {
        heldName = name;
        changed = true;
    }
    if (heldAddress != address) {
        heldAddress = address;
        changed = true;
    }
    if (heldPort != port) {
        heldPort = port;
        changed = true;
    }
    return changed;
}

}  // namespace details
}  // namespace Inventory
