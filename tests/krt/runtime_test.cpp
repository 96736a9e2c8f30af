/*
 * Exercises the krt runtime calls with real threads and a real clock: debug text, sleeping and the
 * mutex. The debug sink captures a local vector by reference, so the test that installs it must
 * remove it before the vector goes away. The mutex is taken both through a scoped guard and
 * through explicit calls, and both must exclude each other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "krt/Mutex.h"
#include "krt/Runtime.h"

namespace {

TEST(OutputDebug, FormatsIntoTheSinkAndCutsLongText) {
    std::vector<std::string> texts;
    krt::SetDebugOutputSink([&](const std::string& text) { texts.push_back(text); });
    KRT_OutputDebug("[Express]SDKExceptionCallBack EXCEPTION_PLAYBACK, Handle id: %d\n", 17);
    KRT_OutputDebug("%s", std::string(3000, 'z').c_str());
    krt::SetDebugOutputSink(nullptr);
    KRT_OutputDebug("after the sink is gone");

    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "[Express]SDKExceptionCallBack EXCEPTION_PLAYBACK, Handle id: 17\n");
    // Of the 3000 characters passed in, the first 1023 arrive.
    EXPECT_EQ(texts[1], std::string(1023, 'z'));
}

TEST(Sleep, WaitsAtLeastTheGivenTime) {
    const auto start = std::chrono::steady_clock::now();
    KRT_Sleep(3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
}

TEST(Mutex, SerialisesThreadsThroughBothSpellings) {
    KRT_Mutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10000; ++i) {
                if (t % 2 == 0) {
                    KRT_AutoLock lock(mutex);
                    ++counter;
                } else {
                    mutex.Lock();
                    ++counter;
                    mutex.Unlock();
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // 4 threads times 10000 increments; a lost update would leave less.
    EXPECT_EQ(counter, 40000);

    ASSERT_TRUE(mutex.TryLock());
    bool otherGotIt = true;
    // Joined at once, so otherGotIt is written before it is read.
    std::thread([&] { otherGotIt = mutex.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    mutex.Unlock();
}

}  // namespace
