// The store's reader-writer lock: readers share it, a writer has it alone,
// and no reader sees an edit half done, also with more threads than reader
// slots.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "Resource/Entity/Logical/ElementIndexLock.h"

namespace StoreTest {
namespace {

using Inventory::CElementIndexLock;

TEST(CElementIndexLockTest, ReadersShareAndAWriterWaitsForThemThread) {
    CElementIndexLock lock;
    std::shared_lock<CElementIndexLock> first(lock);
    std::thread other([&] {
        // A second reader gets in beside the first; a writer does not.
        EXPECT_TRUE(lock.try_lock_shared());
        lock.unlock_shared();
        EXPECT_FALSE(lock.try_lock());
    });
    other.join();
    first.unlock();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

TEST(CElementIndexLockTest, AWriterKeepsReadersOutUntilItIsDoneThread) {
    CElementIndexLock lock;
    std::unique_lock<CElementIndexLock> writer(lock);
    std::atomic<bool> readerTried{false};
    std::atomic<bool> readerIn{false};
    std::thread reader([&] {
        EXPECT_FALSE(lock.try_lock_shared());
        readerTried.store(true);
        std::shared_lock<CElementIndexLock> shared(lock);  // waits for the writer
        readerIn.store(true);
    });
    // The writer lets go only once the reader has been refused, however late
    // a loaded machine starts its thread.
    while (!readerTried.load()) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(readerIn.load());
    writer.unlock();
    reader.join();
    EXPECT_TRUE(readerIn.load());
}

// Writers keep two counters equal; readers, more threads than the lock has
// slots, must never see them apart, and no write may be lost.
TEST(CElementIndexLockTest, ConcurrentReadersNeverSeeAHalfDoneEditThread) {
    CElementIndexLock lock;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    constexpr int kWriters = 3;
    constexpr int kWritesEach = 2000;
    const int readers = static_cast<int>(CElementIndexLock::kReaderSlots) + 4;
    std::atomic<int> writersLeft{kWriters};
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&] {
            for (int i = 0; i < kWritesEach; ++i) {
                std::unique_lock<CElementIndexLock> exclusive(lock);
                ++a;
                ++b;
            }
            writersLeft.fetch_sub(1);
        });
    }
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&] {
            do {
                std::shared_lock<CElementIndexLock> shared(lock);
                if (a != b) {
                    torn.fetch_add(1);
                }
            } while (writersLeft.load() > 0);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(a, static_cast<std::uint64_t>(kWriters) * kWritesEach);
    EXPECT_EQ(b, a);
}

}  // namespace
}  // namespace StoreTest
