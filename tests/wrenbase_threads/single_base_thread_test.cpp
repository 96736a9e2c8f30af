/*
 * Drives a periodic thread through a subclass whose Run records the time and thread of each call,
 * then answers with a function the test supplies. Tests begin and end the thread and wait for call
 * counts or state changes instead of assuming when a call happens. The fixture clears and enables
 * the shared call journal around each test, so that some tests can also check which begins and
 * ends were recorded.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ThreadTestUtil.h"
#include "WrenBase/CallJournal.h"
#include "WrenBase/SingleBaseThread.h"

using Clock = std::chrono::steady_clock;
using Wren::Base::CCallJournal;
using WrenBaseTest::CGate;
using WrenBaseTest::WaitFor;

namespace {

// Run() answers with the test's function of the call number (1, 2, ...).
class CTestThread : public Wren::Base::CSingleBaseThread {
public:
    explicit CTestThread(std::function<bool(int)> answer = [](int) { return true; })
        : CSingleBaseThread("TestThread"), m_answer(std::move(answer)) {}
    // Ends the thread while this class's members still exist; by the time the base destructor ran,
    // Run's function, mutex and vectors would be gone.
    ~CTestThread() override { EndThread(); }

    bool Run() override {
        // Counted before the time is stored, so Calls() can briefly be one ahead of Times().
        const int call = ++m_calls;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_times.push_back(Clock::now());
            m_threads.push_back(std::this_thread::get_id());
        }
        // Called with the mutex released, since the function may block or call EndThread, and
        // Times() and Threads() must stay usable meanwhile.
        return m_answer(call);
    }
    int Calls() const { return m_calls; }
    std::vector<Clock::time_point> Times() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_times;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::function<bool(int)> m_answer;
    std::atomic<int> m_calls{0};
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_times;
    std::vector<std::thread::id> m_threads;
};

std::vector<std::string> ThreadJournal() {
    std::vector<std::string> entries;
    for (const std::string& entry : CCallJournal::Instance().Entries()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (entry.rfind("TestThread::", 0) == 0) {
            entries.push_back(entry);
        }
    }
    return entries;
}

class SingleBaseThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is one instance shared by all tests, so entries left from earlier are
        // dropped before recording starts.
        CCallJournal::Instance().Clear();
        CCallJournal::Instance().Enable(true);
    }
    void TearDown() override {
        CCallJournal::Instance().Enable(false);
        CCallJournal::Instance().Clear();
    }
};

// So long that a prompt second call must come from a begin, not from the period running out.
constexpr std::uint32_t kLongPeriodMs = 60000;

}  // namespace

TEST_F(SingleBaseThreadTest, RunCanBeCalledDirectlyWithoutAThread) {
    CTestThread thread([](int call) { return call < 2; });
    EXPECT_TRUE(thread.Run());
    EXPECT_FALSE(thread.Run());
    EXPECT_EQ(thread.GetThreadID(), std::thread::id());
    EXPECT_FALSE(thread.IsThreadRunning());
}

TEST_F(SingleBaseThreadTest, FirstRunComesAtOnceAndEndThreadInterruptsTheWait) {
    CTestThread thread;
    ASSERT_TRUE(thread.BeginThread(kLongPeriodMs));
    ASSERT_TRUE(WaitFor([&] { return thread.Calls() == 1; }));  // not after 60 s
    EXPECT_TRUE(thread.IsThreadRunning());
    const auto before = Clock::now();
    thread.EndThread();
    // Far below the 60 s period, so passing shows that the wait was cut short, yet roomy enough
    // for a slow machine.
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(thread.Calls(), 1);
    EXPECT_FALSE(thread.IsThreadRunning());
    EXPECT_EQ(thread.GetThreadID(), std::thread::id());
}

TEST_F(SingleBaseThreadTest, RunRepeatsOncePerPeriodThread) {
    constexpr std::uint32_t kPeriodMs = 15;
    CTestThread thread;
    ASSERT_TRUE(thread.BeginThread(kPeriodMs));
    ASSERT_TRUE(WaitFor([&] { return thread.Calls() >= 4; }));
    thread.EndThread();
    const auto times = thread.Times();
    for (std::size_t i = 1; i < times.size(); ++i) {
        // Only a lower bound is checked, as a loaded machine may run late: starts at 0, 15 and 40
        // ms would pass, 0 and 10 would not.
        EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(kPeriodMs)) << "between calls " << i;
    }
    const auto threads = thread.Threads();
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), static_cast<long>(threads.size()));
}

TEST_F(SingleBaseThreadTest, RunReturningFalseEndsTheCallsUntilTheNextBegin) {
    // Calls 1 and 3 answer true and call 2 false, so the first thread ends after two calls and the
    // next one keeps running.
    CTestThread thread([](int call) { return call != 2; });
    ASSERT_TRUE(thread.BeginThread(1));
    ASSERT_TRUE(WaitFor([&] { return !thread.IsThreadRunning(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a third call would come within 1 ms
    EXPECT_EQ(thread.Calls(), 2);

    ASSERT_TRUE(thread.BeginThread(kLongPeriodMs));  // joins the ended thread, starts anew
    ASSERT_TRUE(WaitFor([&] { return thread.Calls() == 3; }));
    EXPECT_TRUE(thread.IsThreadRunning());
    thread.EndThread();
    // Two begins but one end: a thread that stops because Run returned false leaves no EndThread
    // entry.
    EXPECT_EQ(ThreadJournal(), (std::vector<std::string>{"TestThread::BeginThread", "TestThread::BeginThread",
                                                         "TestThread::EndThread"}));
}

TEST_F(SingleBaseThreadTest, BeginWhileRunningKeepsTheThreadAndTakesTheNewPeriod) {
    CTestThread thread;
    ASSERT_TRUE(thread.BeginThread(kLongPeriodMs));
    ASSERT_TRUE(WaitFor([&] { return thread.Calls() == 1; }));
    const std::thread::id first = thread.GetThreadID();
    ASSERT_TRUE(thread.BeginThread(1));  // ends the 60 s wait early
    EXPECT_EQ(thread.GetPeriod(), 1u);
    ASSERT_TRUE(WaitFor([&] { return thread.Calls() >= 3; }));
    EXPECT_EQ(thread.GetThreadID(), first);
    thread.EndThread();
    for (std::thread::id id : thread.Threads()) {
        EXPECT_EQ(id, first);
    }
    // The second BeginThread found the thread running and added no entry.
    EXPECT_EQ(ThreadJournal(), (std::vector<std::string>{"TestThread::BeginThread", "TestThread::EndThread"}));
}

TEST_F(SingleBaseThreadTest, BeginDuringARunThatReturnsFalseStillGetsANewRun) {
    // Declared before the thread, so that they outlive it: its Run uses both gates.
    CGate inFirstRun;
    CGate release;
    CTestThread thread([&](int call) {
        if (call == 1) {
            inFirstRun.Open();
            release.Wait();
            return false;
        }
        return true;
    });
    ASSERT_TRUE(thread.BeginThread(kLongPeriodMs));
    ASSERT_TRUE(inFirstRun.Wait());
    // The gate holds call 1 inside Run, so this begin surely lands before the false is returned,
    // and that false must not cancel it.
    ASSERT_TRUE(thread.BeginThread(1));  // arrives while call 1 runs
    release.Open();
    ASSERT_TRUE(WaitFor([&] { return thread.Calls() >= 2; }));
    thread.EndThread();
}

TEST_F(SingleBaseThreadTest, EndThreadIsHarmlessWhenNeverBegunAndWhenRepeated) {
    CTestThread thread;
    thread.EndThread();
    thread.EndThread();
    // Ending a thread that was never begun is not recorded.
    EXPECT_TRUE(ThreadJournal().empty());
    ASSERT_TRUE(thread.BeginThread(kLongPeriodMs));
    thread.EndThread();
    thread.EndThread();
    EXPECT_EQ(ThreadJournal(), (std::vector<std::string>{"TestThread::BeginThread", "TestThread::EndThread"}));
}

TEST_F(SingleBaseThreadTest, EndThreadFromInsideRunStopsWithoutDeadlock) {
    // Set before BeginThread, because Run reads it on the new thread.
    CTestThread* self = nullptr;
    CTestThread thread([&](int) {
        self->EndThread();
        // Answers true, so it is EndThread, not the return value, that prevents a second call.
        return true;
    });
    self = &thread;
    ASSERT_TRUE(thread.BeginThread(1));
    // The cleared id marks the end of the thread; only then is the call count final.
    ASSERT_TRUE(WaitFor([&] { return thread.GetThreadID() == std::thread::id(); }));
    EXPECT_EQ(thread.Calls(), 1);
    thread.EndThread();  // joins the ended thread
    ASSERT_TRUE(thread.BeginThread(kLongPeriodMs));
    // Call 2 ends its thread from inside as well, leaving the destructor's EndThread to finish up.
    ASSERT_TRUE(WaitFor([&] { return thread.Calls() == 2; }));
}
