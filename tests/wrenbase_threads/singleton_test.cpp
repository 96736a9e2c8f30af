/*
 * These tests check that CSingleton builds one instance even when many threads ask for it first,
 * and that a constructor that throws leaves nothing behind. Each test class counts its
 * constructions in an atomic outside the class, so the count can be read whatever happens to the
 * object. The instances last beyond a single test, so the tests allow for being repeated in the
 * same process.
 */
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ThreadTestUtil.h"
#include "WrenBase/Singleton.h"

namespace {

std::atomic<int> g_slowConstructions{0};

class CSlowManager : public Wren::Base::CSingleton<CSlowManager> {
public:
    virtual ~CSlowManager() = default;
    int Value() const { return m_value; }

private:
    friend class Wren::Base::CSingleton<CSlowManager>;
    CSlowManager() {
        ++g_slowConstructions;
        // Widen the window in which racing callers could build a second one.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_value = 42;
    }
    int m_value = 0;
};

std::atomic<int> g_failingAttempts{0};

class CFailsOnce : public Wren::Base::CSingleton<CFailsOnce> {
private:
    friend class Wren::Base::CSingleton<CFailsOnce>;
    CFailsOnce() {
        // The post-increment yields the old value: the first attempt sees 0 and throws, the second
        // sees 1 and succeeds, leaving the counter at 2.
        if (g_failingAttempts++ == 0) {
            throw std::runtime_error("first construction fails");
        }
    }
};

}  // namespace

TEST(Singleton, ConcurrentFirstAccessFromManyThreadsSeesOneInstance) {
    constexpr int kThreads = 16;
    // Each thread writes only its own slot and the vectors never grow, so no lock is needed;
    // join() makes the results visible to the main thread.
    std::vector<const CSlowManager*> seen(kThreads, nullptr);
    std::vector<int> values(kThreads, 0);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            // Threads wait here so that all of them reach Instance() at nearly the same moment.
            while (!go.load()) {
                std::this_thread::yield();
            }
            const CSlowManager& manager = CSlowManager::Instance();
            seen[i] = &manager;
            values[i] = manager.Value();  // fully constructed when seen
        });
    }
    ASSERT_TRUE(WrenBaseTest::WaitFor([&] { return ready.load() == kThreads; }));
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::set<const CSlowManager*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(g_slowConstructions, 1);
    for (int value : values) {
        EXPECT_EQ(value, 42);
    }
    EXPECT_EQ(&CSlowManager::Instance(), seen[0]);
}

TEST(Singleton, FailedConstructionStoresNothingAndTheNextCallTriesAgain) {
    // Once the instance exists, the constructor does not run again, so a repeated run could not
    // see the throw.
    if (g_failingAttempts > 0) {
        GTEST_SKIP() << "the instance was made by an earlier repetition";
    }
    EXPECT_THROW(CFailsOnce::Instance(), std::runtime_error);
    CFailsOnce& instance = CFailsOnce::Instance();
    EXPECT_EQ(&instance, &CFailsOnce::Instance());
    EXPECT_EQ(g_failingAttempts, 2);
}
