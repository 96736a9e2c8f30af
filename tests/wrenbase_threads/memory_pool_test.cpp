/*
 * Exercises CMemoryPool directly with WideRecord blocks and through CPooledElement, whose operator
 * new and delete draw on a pool shared by the whole class. Capacity, blocks in use and injected
 * failures are checked on one thread; the last test passes blocks between eight threads and uses
 * stamps in them to detect a block given to two owners. The class-wide pool and the constructed
 * counter outlive each test, so tests compare with an earlier count or reset the counter first.
 */
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "WrenBase/MemoryPool.h"

using Wren::Base::CMemoryPool;

namespace {

// Five doubles take 40 bytes, which the alignment pads to 64. An alignment of 32 is more than
// plain operator new usually guarantees, so the pool has to see to it.
struct alignas(32) WideRecord {
    double values[5];
};

class CPooledElement {
    WREN_BASE_POOLED_ALLOCATION(CPooledElement);

public:
    explicit CPooledElement(int id) : m_id(id) { ++constructed; }
    virtual ~CPooledElement() = default;
    int Id() const { return m_id; }

    static inline std::atomic<int> constructed{0};

private:
    int m_id;
    char m_payload[40] = {};
};

// Derived without a pool of its own and larger than a block: global heap.
class CLargerElement : public CPooledElement {
public:
    CLargerElement() : CPooledElement(0) {}
    char extra[256] = {};
};

}  // namespace

TEST(MemoryPool, GrowsByChunksStartingAt32AndReusesFreedBlocks) {
    CMemoryPool<WideRecord> pool;
    EXPECT_EQ(pool.CapacityCount(), 0u);
    std::vector<void*> blocks;
    for (int i = 0; i < 32; ++i) {
        blocks.push_back(pool.Allocate());
    }
    EXPECT_EQ(pool.CapacityCount(), 32u);
    blocks.push_back(pool.Allocate());
    // The 33rd block does not fit the first chunk, so a second one, twice as large, is added: 96
    // in all.
    EXPECT_EQ(pool.CapacityCount(), 32u + 64u);
    EXPECT_EQ(pool.InUseCount(), 33u);
    for (void* block : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(WideRecord), 0u);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());

    void* last = blocks.back();
    pool.Free(last);
    // The block freed last comes back first. Taking it out again also leaves every entry of blocks
    // in use, so the loop below frees each once.
    EXPECT_EQ(pool.Allocate(), last);
    pool.Free(nullptr);
    for (void* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.InUseCount(), 0u);
}

TEST(MemoryPool, InjectedFailureRaisesBadAllocThenServesAgain) {
    CMemoryPool<WideRecord> pool;
    void* kept = pool.Allocate();
    pool.FailNextAllocations(2);
    EXPECT_THROW(pool.Allocate(), std::bad_alloc);
    EXPECT_THROW(pool.Allocate(), std::bad_alloc);
    void* next = pool.Allocate();
    EXPECT_NE(next, nullptr);
    // These are kept and next; the two failed calls are not counted.
    EXPECT_EQ(pool.InUseCount(), 2u);
    pool.Free(next);
    pool.Free(kept);
}

TEST(MemoryPool, PooledClassNewAndDeleteGoThroughItsPool) {
    const std::size_t before = CPooledElement::memory_pool_.InUseCount();
    auto element = std::make_unique<CPooledElement>(5);  // make_unique uses the class's operator new
    EXPECT_EQ(element->Id(), 5);
    EXPECT_EQ(CPooledElement::memory_pool_.InUseCount(), before + 1);
    element.reset();
    EXPECT_EQ(CPooledElement::memory_pool_.InUseCount(), before);

    std::unique_ptr<CPooledElement> larger(new CLargerElement());
    EXPECT_EQ(CPooledElement::memory_pool_.InUseCount(), before);  // from the heap
    larger.reset();  // through the virtual destructor: the sized delete routes it back
}

TEST(MemoryPool, FailedPooledNewRaisesBadAllocWithoutConstructing) {
    CPooledElement::constructed = 0;
    CPooledElement::memory_pool_.FailNextAllocations(1);
    // operator new throws before the constructor runs, so the counter stays at 0.
    EXPECT_THROW(new CPooledElement(1), std::bad_alloc);
    EXPECT_EQ(CPooledElement::constructed, 0);
    std::unique_ptr<CPooledElement> fine(new CPooledElement(2));
    EXPECT_EQ(CPooledElement::constructed, 1);
}

TEST(MemoryPool, AllocationsAndFreesAcrossThreadsNeverShareABlockThread) {
    CMemoryPool<WideRecord> pool;
    constexpr int kThreads = 8;
    constexpr int kRounds = 500;
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    // Each thread allocates, stamps, hands half of its blocks to the next
    // thread's list (freed there) and checks its stamps survived.
    std::vector<std::vector<WideRecord*>> handedOver(kThreads);
    std::vector<std::mutex> handoverMutex(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<WideRecord*> mine;
            for (int round = 0; round < kRounds; ++round) {
                auto* record = new (pool.Allocate()) WideRecord{{double(t), double(round), 0, 0, 0}};
                mine.push_back(record);
                if (round % 2 == 0) {
                    std::lock_guard<std::mutex> lock(handoverMutex[(t + 1) % kThreads]);
                    handedOver[(t + 1) % kThreads].push_back(record);
                    mine.pop_back();
                }
                std::vector<WideRecord*> received;
                {
                    std::lock_guard<std::mutex> lock(handoverMutex[t]);
                    // Swapped out under the lock and freed outside it, so the neighbour is not
                    // held up meanwhile.
                    received.swap(handedOver[t]);
                }
                for (WideRecord* other : received) {
                    // Only the previous thread fills this list, so its number is the stamp
                    // expected. Adding kThreads keeps the sum from going negative: thread 0
                    // expects 7.
                    if (other->values[0] != double((t + kThreads - 1) % kThreads)) {
                        overlap = true;
                    }
                    pool.Free(other);
                }
            }
            for (std::size_t i = 0; i < mine.size(); ++i) {
                if (mine[i]->values[0] != double(t)) {
                    overlap = true;
                }
                pool.Free(mine[i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // A thread may hand over blocks after its neighbour has emptied the list for the last time;
    // those are freed here, after the joins.
    for (auto& rest : handedOver) {
        for (WideRecord* record : rest) {
            pool.Free(record);
        }
    }
    EXPECT_FALSE(overlap);
    EXPECT_EQ(pool.InUseCount(), 0u);
}
