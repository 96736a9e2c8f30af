/*
 * Exercises the scoped pointer by watching the reference count of the object it holds and a shared
 * tally of destructions. The tests that read the tally zero it first, then compare it with the
 * number of objects that should have died. The single-threaded tests follow the count through
 * copies, moves, upcasts and container keys. The threaded ones let the last reference go on a
 * worker, and check for one destruction or for the pool's in-use figure returning to where it
 * began.
 */
#include <atomic>
#include <map>
#include <thread>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "WrenBase/MemoryPool.h"
#include "WrenBase/ScopedRefptr.h"

using Wren::Base::CRefCountedThreadSafe;
using Wren::Base::CScopedRefptr;

namespace {

// Atomic because the last release, and so the destructor, may run on any worker thread.
std::atomic<int> g_destructions{0};

class CCountedBase : public CRefCountedThreadSafe {
public:
    int payload = 7;

protected:
    // Runs for the derived class too, so destroying a CCountedChild also adds one.
    ~CCountedBase() override { ++g_destructions; }
};

class CCountedChild : public CCountedBase {};

// A pooled class: its last Release must hand the block back to its pool.
class CPooledCounted : public CRefCountedThreadSafe {
    WREN_BASE_POOLED_ALLOCATION(CPooledCounted);

public:
    int payload[8] = {};
};

}  // namespace

TEST(ScopedRefptr, EmptyCopyMoveResetAndEquality) {
    g_destructions = 0;
    CScopedRefptr<CCountedBase> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(empty.get(), nullptr);

    CScopedRefptr<CCountedBase> first(new CCountedBase());
    EXPECT_TRUE(first);
    EXPECT_EQ(first->RefCount(), 1);
    CScopedRefptr<CCountedBase> copy = first;
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(copy, first);
    EXPECT_EQ(copy, first.get());
    EXPECT_EQ(first.get(), copy);
    EXPECT_EQ((*copy).payload, 7);

    // A move passes the reference along without adding one: the count stays 2, now for first and
    // moved.
    CScopedRefptr<CCountedBase> moved = std::move(copy);
    EXPECT_FALSE(copy);  // NOLINT: checking the moved-from state on purpose
    EXPECT_EQ(first->RefCount(), 2);

    CScopedRefptr<CCountedBase> other(new CCountedBase());
    EXPECT_NE(other, first);
    EXPECT_NE(other, first.get());

    moved = moved;  // self-assignment keeps the reference
    EXPECT_EQ(first->RefCount(), 2);
    moved.reset();
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_TRUE(first->HasOneRef());
    first = nullptr;
    EXPECT_EQ(g_destructions, 1);
    other = nullptr;
    EXPECT_EQ(g_destructions, 2);
}

TEST(ScopedRefptr, UpcastsAndKeysContainers) {
    g_destructions = 0;
    {
        CScopedRefptr<CCountedChild> child(new CCountedChild());
        CScopedRefptr<CCountedBase> base = child;
        EXPECT_EQ(base, child);
        EXPECT_EQ(child->RefCount(), 2);

        std::map<CScopedRefptr<CCountedBase>, int> ordered{{base, 1}};
        std::unordered_set<CScopedRefptr<CCountedBase>> hashed{base};
        EXPECT_EQ(ordered.count(base), 1u);
        EXPECT_EQ(hashed.count(base), 1u);
        // Child, base, the map's key and the set's element hold one reference each; the temporary
        // lists' copies are already gone.
        EXPECT_EQ(child->RefCount(), 4);
    }
    EXPECT_EQ(g_destructions, 1);
}

TEST(ScopedRefptr, ReleasesRacingOnManyThreadsDeleteExactlyOnceThread) {
    constexpr int kRounds = 200;
    constexpr int kThreads = 8;
    g_destructions = 0;
    for (int round = 0; round < kRounds; ++round) {
        CScopedRefptr<CCountedBase> shared(new CCountedBase());
        std::vector<CScopedRefptr<CCountedBase>> copies(kThreads, shared);
        // Leaves only the copies as owners, so that the last release happens on a worker.
        shared = nullptr;
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                // Holds the threads back until all are created, so that their releases overlap.
                while (!go.load()) {
                    std::this_thread::yield();
                }
                // Each thread touches only its own slot, so the vector needs no lock.
                CScopedRefptr<CCountedBase> local = copies[t];  // add and release too
                copies[t] = nullptr;
                EXPECT_EQ(local->payload, 7);
            });
        }
        go = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
        // The tally runs on across rounds: 1 after round 0, 200 after the last. A double delete or
        // a leak shows in the round it happens.
        ASSERT_EQ(g_destructions, round + 1);
    }
}

TEST(ScopedRefptr, LastReleaseOfAPooledObjectReturnsItsBlockThread) {
    const std::size_t before = CPooledCounted::memory_pool_.InUseCount();
    CScopedRefptr<CPooledCounted> object(new CPooledCounted());
    EXPECT_EQ(CPooledCounted::memory_pool_.InUseCount(), before + 1);
    std::vector<std::thread> threads;
    std::vector<CScopedRefptr<CPooledCounted>> copies(4, object);
    object = nullptr;
    for (auto& copy : copies) {
        // Refers to the vector's element, which stays in place because the vector no longer grows.
        threads.emplace_back([&copy] { copy = nullptr; });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(CPooledCounted::memory_pool_.InUseCount(), before);
}
