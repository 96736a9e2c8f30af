#pragma once
// The SDK's per-thread last error: each thread sees only its own failures.

#include <cstdint>

namespace DevLinkSim {
namespace details {

uint32_t LastError();
void SetLastError(uint32_t code);

}  // namespace details
}  // namespace DevLinkSim
