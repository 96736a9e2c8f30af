#include "WrenBase/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace Wren {
namespace Base {
namespace Clock {
namespace {

// A pinned value, or "not pinned". One atomic word each, so readers on any
// thread never see a torn value.
class PinnedValue {
public:
    bool Read(int64_t& value) const {
        if (!m_pinned.load(std::memory_order_acquire)) {
            return false;
        }
        value = m_value.load(std::memory_order_acquire);
        return true;
    }
    void Pin(int64_t value) {
        m_value.store(value, std::memory_order_release);
        m_pinned.store(true, std::memory_order_release);
    }
    void Clear() { m_pinned.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_pinned{false};
    std::atomic<int64_t> m_value{0};
};

PinnedValue g_fakeNow;
PinnedValue g_fakeSteadyMs;

}  // namespace

int64_t Now() {
    int64_t value = 0;
    if (g_fakeNow.Read(value)) {
        return value;
    }
    return static_cast<int64_t>(std::time(nullptr));
}

int64_t SteadyMs() {
    int64_t value = 0;
    if (g_fakeSteadyMs.Read(value)) {
        return value;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetFakeNow(int64_t secondsSinceEpoch) { g_fakeNow.Pin(secondsSinceEpoch); }
void ClearFakeNow() { g_fakeNow.Clear(); }
void SetFakeSteadyMs(int64_t milliseconds) { g_fakeSteadyMs.Pin(milliseconds); }
void ClearFakeSteadyMs() { g_fakeSteadyMs.Clear(); }

}  // namespace Clock
}  // namespace Base
}  // namespace Wren
