// Element notices through the notification loop: 100 000 notices queued on
// the element facade, delivered to 10 registered observers.
//
// Timed: from the first AddToNotifyQueue until the last observer has
// received the last notice (notices per second), and the queuing alone.
//
// Usage: bench_notifications [notices]   (default 100 000)
// The last lines are "name: value" pairs.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "Resource/Entity/Logical/ElementManager.h"
#include "WrenBase/MessageLoopForNotify.h"

namespace {

using Clock = std::chrono::steady_clock;
using Inventory::CElementManager;
using Inventory::CElementManagerObserver;

constexpr int kObservers = 10;

// Counts what it receives; the last observer wakes the waiting thread when
// the last notice has arrived.
class CCountingObserver : public CElementManagerObserver {
public:
    CCountingObserver(std::size_t expected, bool last) : m_expected(expected), m_last(last) {}

    void UpdateElementManagerState(const Param& param) override {
        m_checksum += param->GetVal_element_id();
        if (++m_received == m_expected && m_last) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_doneChanged.notify_all();
        }
    }

    bool WaitDone(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_doneChanged.wait_for(lock, limit, [this] { return m_done; });
    }

    std::size_t Received() const { return m_received.load(); }
    std::size_t Checksum() const { return m_checksum.load(); }

private:
    const std::size_t m_expected;
    const bool m_last;
    std::atomic<std::size_t> m_received{0};
    std::atomic<std::size_t> m_checksum{0};
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;
};

}  // namespace

int main(int argc, char** argv) {
    const std::size_t notices = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 100000;
    std::vector<std::unique_ptr<CCountingObserver>> observers;
    CElementManager& facade = CElementManager::Instance();
    for (int i = 0; i < kObservers; ++i) {
        observers.push_back(std::make_unique<CCountingObserver>(notices, i == kObservers - 1));
        facade.AddObserver(observers.back().get());
    }
    std::vector<CElementManagerObserver::Param> params;
    params.reserve(notices);
    for (std::size_t i = 0; i < notices; ++i) {
        params.emplace_back(Inventory::ElementManagerObserverParam(
            Inventory::ElementManagerObserverParam::State(1), 0, static_cast<Inventory::ID>(i + 1),
            comm_method::RESOURCE_CAMERA));
    }

    const auto start = Clock::now();
    for (const CElementManagerObserver::Param& param : params) {
        facade.AddToNotifyQueue(param);
    }
    const double queued = std::chrono::duration<double>(Clock::now() - start).count();
    if (!observers.back()->WaitDone(std::chrono::seconds(120))) {
        std::fprintf(stderr, "the notices did not all arrive\n");
        return 1;
    }
    const double delivered = std::chrono::duration<double>(Clock::now() - start).count();
    const std::size_t expectedSum = notices * (notices + 1) / 2;
    for (const auto& observer : observers) {
        if (observer->Received() != notices || observer->Checksum() != expectedSum) {
            std::fprintf(stderr, "an observer missed notices\n");
            return 1;
        }
    }
    for (const auto& observer : observers) {
        facade.RemoveObserver(observer.get());
    }

    std::printf("%zu notices to %d observers: queued in %.3f s, all delivered after %.3f s\n", notices, kObservers,
                queued, delivered);
    std::printf("notifications/notices-per-sec: %.0f\n", static_cast<double>(notices) / delivered);
    std::printf("notifications/calls-per-sec: %.0f\n", static_cast<double>(notices) * kObservers / delivered);
    std::printf("notifications/queue-per-sec: %.0f\n", static_cast<double>(notices) / queued);
    Wren::Base::CMessageLoopForNotify::Instance().Stop();
    return 0;
}
