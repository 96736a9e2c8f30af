#pragma once
// Pins the platform clocks (WrenBase/Clock.h) for the lifetime of the object,
// so that recency lists, cache ages and purge limits can be tested without
// waiting.
//
//   InventoryTest::FakeClock clock(1700000000);
//   clock.Advance(3600);

#include <cstdint>

#include "WrenBase/Clock.h"

namespace InventoryTest {

class FakeClock {
public:
    explicit FakeClock(int64_t nowSeconds, int64_t steadyMs = 1000000) : m_now(nowSeconds), m_steadyMs(steadyMs) {
        Wren::Base::Clock::SetFakeNow(m_now);
        Wren::Base::Clock::SetFakeSteadyMs(m_steadyMs);
    }
    ~FakeClock() {
        Wren::Base::Clock::ClearFakeNow();
        Wren::Base::Clock::ClearFakeSteadyMs();
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    int64_t Now() const { return m_now; }
    void SetNow(int64_t nowSeconds) {
        m_now = nowSeconds;
        Wren::Base::Clock::SetFakeNow(m_now);
    }
    // Moves both clocks forward.
    void Advance(int64_t seconds) {
        SetNow(m_now + seconds);
        AdvanceMs(seconds * 1000);
    }
    // Moves only the steady clock.
    void AdvanceMs(int64_t milliseconds) {
        m_steadyMs += milliseconds;
        Wren::Base::Clock::SetFakeSteadyMs(m_steadyMs);
    }

private:
    int64_t m_now;
    int64_t m_steadyMs;
};

}  // namespace InventoryTest
