#pragma once
// Process-wide settings of the network library: the time-out factor, and the
// request pattern type of the send record.

#include <optional>
#include <type_traits>

namespace Wirelink {
namespace NetlibWrapper {

// How a request asks to be carried. The project's transport does not change
// how a request travels by pattern: it records the pattern and forwards it
// (header "X-Request-Pattern"), so that the server can check it.
enum RequestPattern : int {
    kRequestPatternNone = 0,
    // The pattern the web-service requests ask for: every POST with a body
    // and some GET requests.
    kRequestPatternStandard = 2,
};

// The time-out of a request that sets none, in milliseconds.
inline constexpr unsigned int kDefaultTimeoutMs = 30000;

// Sets the factor by which every later request's time-out is multiplied.
// Values below 1 (-1 arrives when the setting is absent) mean factor 1.
// Records "NetlibWrapper::SetTimeoutFacotor <value>" in the call journal.
// Thread safe.
void SetTimeoutFacotor(int factor);

// The same for the library's configuration enumeration, whatever its kind.
template <typename Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
void SetTimeoutFacotor(Enum factor) {
    SetTimeoutFacotor(static_cast<int>(factor));
}

// The factor as last set (-1 until set).
int GetTimeoutFactor();

// The time-out a request travels with: its own, or kDefaultTimeoutMs when it
// has none (or 0), times the factor (below 1 counts as 1), capped at the
// largest unsigned value rather than wrapped.
unsigned int EffectiveTimeoutMs(std::optional<unsigned int> requestedMs, int factor);

// The same with the factor currently set.
unsigned int EffectiveTimeoutMs(std::optional<unsigned int> requestedMs);

}  // namespace NetlibWrapper
}  // namespace Wirelink
