#include "Wirelink/NetlibWrapper.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>

#include "WrenBase/CallJournal.h"

namespace Wirelink {
namespace NetlibWrapper {
namespace {

std::atomic<int> g_timeoutFactor{-1};

}  // namespace

void SetTimeoutFacotor(int factor) {
    g_timeoutFactor.store(factor, std::memory_order_relaxed);
    Wren::Base::CCallJournal::Instance().Record("NetlibWrapper::SetTimeoutFacotor " + std::to_string(factor));
}

int GetTimeoutFactor() { return g_timeoutFactor.load(std::memory_order_relaxed); }

unsigned int EffectiveTimeoutMs(std::optional<unsigned int> requestedMs, int factor) {
    const std::uint64_t base = requestedMs.value_or(0) != 0 ? *requestedMs : kDefaultTimeoutMs;
    const std::uint64_t scaled = base * static_cast<std::uint64_t>(factor < 1 ? 1 : factor);
    constexpr std::uint64_t kLargest = std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(scaled < kLargest ? scaled : kLargest);
}

unsigned int EffectiveTimeoutMs(std::optional<unsigned int> requestedMs) {
    return EffectiveTimeoutMs(requestedMs, GetTimeoutFactor());
}

}  // namespace NetlibWrapper
}  // namespace Wirelink
