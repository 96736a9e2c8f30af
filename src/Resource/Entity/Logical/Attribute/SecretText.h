#pragma once
// Wiping secrets (stream keys, passwords) out of a record's memory before it
// is released, so that they do not linger in freed heap blocks.

#include <string>

#include "krt/BoundsKit.h"

namespace Inventory {
namespace details {

// Overwrites the text's characters (a fill the optimiser keeps) and empties it.
inline void WipeSecretText(std::string& secret) noexcept {
    if (!secret.empty()) {
        KRT_Memset_s(&secret[0], secret.size(), 0, secret.size());
    }
    secret.clear();
}

}  // namespace details
}  // namespace Inventory
