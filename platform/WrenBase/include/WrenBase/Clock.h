#pragma once
// The one place the platform and the library read the time from. Tests pin
// either clock; production reads the system clocks.

#include <cstdint>

namespace Wren {
namespace Base {
namespace Clock {

// Wall clock: seconds since 1970-01-01 UTC (time(nullptr) unless pinned).
int64_t Now();

// Monotonic milliseconds from an arbitrary origin (unless pinned), for
// time-outs and periods that must not jump with the wall clock.
int64_t SteadyMs();

// Test seams. While pinned, the clock returns exactly the value set, until
// it is set again or cleared. Thread safe.
void SetFakeNow(int64_t secondsSinceEpoch);
void ClearFakeNow();
void SetFakeSteadyMs(int64_t milliseconds);
void ClearFakeSteadyMs();

}  // namespace Clock
}  // namespace Base
}  // namespace Wren
