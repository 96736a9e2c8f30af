// Element notices through the notification loop: 100 000 notices queued on
// the element facade, delivered to 10 registered observers.
//
// Timed: from the first AddToNotifyQueue until the last observer has
// received the last notice (notices per second), and the queuing alone.
//
// Then the download's pattern: one notice after each few microseconds of
// work (an element made), posted plainly and in batches of a page
// (CNoticeBatch around 1 000 notices): the process's CPU time and context
// switches per notice, which the loop's wake-ups cost.
//
// Last, notices made as the element store makes them, in pages: a parameter
// made and queued, against one made in place in the task that carries it
// (the process's CPU time a notice, and the queuing thread's).
//
// Usage: bench_notifications [notices]   (default 100 000)
// The last lines are "name: value" pairs.

#include <sys/resource.h>
#include <time.h>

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

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long ContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// About as long as the client takes to make one element between two notices.
void PretendWork() {
    const auto until = Clock::now() + std::chrono::microseconds(3);
    while (Clock::now() < until) {
    }
}

struct PacedStruct {
    double cpu_us_per_notice = 0;
    double switches_per_notice = 0;
};

// `notices` notices, each after a little work, in pages of `page` notices
// (batched when asked), to one counting observer.
PacedStruct RunPaced(std::size_t notices, std::size_t page, bool batched) {
    CElementManager& facade = CElementManager::Instance();
    CCountingObserver observer(notices, true);
    facade.AddObserver(&observer);
    const double cpu = ProcessCpuSeconds();
    const long switches = ContextSwitches();
    for (std::size_t first = 0; first < notices; first += page) {
        std::unique_ptr<Wren::Base::CNoticeBatch> batch;
        if (batched) {
            batch = std::make_unique<Wren::Base::CNoticeBatch>();
        }
        for (std::size_t i = first; i < std::min(notices, first + page); ++i) {
            PretendWork();
            facade.AddToNotifyQueue(CElementManagerObserver::Param(Inventory::ElementManagerObserverParam(
                Inventory::ElementManagerObserverParam::State(1), 0, static_cast<Inventory::ID>(i + 1),
                comm_method::RESOURCE_CAMERA)));
        }
    }
    observer.WaitDone(std::chrono::seconds(120));
    PacedStruct result;
    result.cpu_us_per_notice = (ProcessCpuSeconds() - cpu) * 1e6 / static_cast<double>(notices);
    result.switches_per_notice =
        static_cast<double>(ContextSwitches() - switches) / static_cast<double>(notices);
    facade.RemoveObserver(&observer);
    return result;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct MadeStruct {
    double queue_cpu_us_per_notice = 0;  // the queuing thread's CPU time
    double cpu_us_per_notice = 0;        // the process's, queuing and delivery
};

// `notices` notices made as the element store makes them, in pages of 1 000
// (batched, as the download applies a page), to one observer: a parameter
// made and queued, or made in place in the task that carries it.
MadeStruct RunMade(std::size_t notices, bool inPlace) {
    using Inventory::ElementManagerObserverParam;
    CElementManager& facade = CElementManager::Instance();
    CCountingObserver observer(notices, true);
    facade.AddObserver(&observer);
    const double cpu = ProcessCpuSeconds();
    const double queueCpu = ThreadCpuSeconds();
    for (std::size_t first = 0; first < notices; first += 1000) {
        Wren::Base::CNoticeBatch batch;
        for (std::size_t i = first; i < std::min(notices, first + 1000); ++i) {
            const auto element = static_cast<Inventory::ID>(i + 1);
            if (inPlace) {
                facade.AddInPlaceToNotifyQueue<Inventory::CElementNoticeInPlace>(
                    ElementManagerObserverParam::CAMERA_ADD, 0, element, comm_method::RESOURCE_NONE);
            } else {
                facade.AddToNotifyQueue(
                    CElementManagerObserver::Param(ElementManagerObserverParam(ElementManagerObserverParam::CAMERA_ADD, 0, element)));
            }
        }
    }
    const double queued = ThreadCpuSeconds() - queueCpu;
    observer.WaitDone(std::chrono::seconds(120));
    MadeStruct result;
    result.queue_cpu_us_per_notice = queued * 1e6 / static_cast<double>(notices);
    result.cpu_us_per_notice = (ProcessCpuSeconds() - cpu) * 1e6 / static_cast<double>(notices);
    facade.RemoveObserver(&observer);
    return result;
}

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

    const std::size_t paced = std::min<std::size_t>(notices, 50000);
    const PacedStruct plain = RunPaced(paced, 1000, false);
    const PacedStruct batched = RunPaced(paced, 1000, true);
    std::printf("%zu paced notices (3 us of work before each): plain %.2f CPU-us and %.3f context switches a notice, "
                "batched by 1 000: %.2f CPU-us and %.3f\n",
                paced, plain.cpu_us_per_notice, plain.switches_per_notice, batched.cpu_us_per_notice,
                batched.switches_per_notice);
    std::printf("notifications/paced-cpu-us-per-notice: %.2f\n", plain.cpu_us_per_notice);
    std::printf("notifications/paced-switches-per-notice: %.3f\n", plain.switches_per_notice);
    std::printf("notifications/paced-batched-cpu-us-per-notice: %.2f\n", batched.cpu_us_per_notice);
    std::printf("notifications/paced-batched-switches-per-notice: %.3f\n", batched.switches_per_notice);

    // Each form twice, in turns; the second run of each counts.
    MadeStruct made = RunMade(notices, false);
    MadeStruct inPlace = RunMade(notices, true);
    made = RunMade(notices, false);
    inPlace = RunMade(notices, true);
    std::printf("%zu store notices to 1 observer, pages of 1 000: parameter made and queued %.3f CPU-us a notice "
                "(queuing thread %.3f), made in place %.3f (queuing thread %.3f)\n",
                notices, made.cpu_us_per_notice, made.queue_cpu_us_per_notice, inPlace.cpu_us_per_notice,
                inPlace.queue_cpu_us_per_notice);
    std::printf("notifications/made-cpu-us-per-notice: %.3f\n", made.cpu_us_per_notice);
    std::printf("notifications/made-queue-cpu-us-per-notice: %.3f\n", made.queue_cpu_us_per_notice);
    std::printf("notifications/in-place-cpu-us-per-notice: %.3f\n", inPlace.cpu_us_per_notice);
    std::printf("notifications/in-place-queue-cpu-us-per-notice: %.3f\n", inPlace.queue_cpu_us_per_notice);
    Wren::Base::CMessageLoopForNotify::Instance().Stop();
    return 0;
}
