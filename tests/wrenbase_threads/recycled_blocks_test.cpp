#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "WrenBase/RecycledBlocks.h"

using Wren::Base::CRecycledBlockAllocator;

namespace {

// Each test uses records of a size of its own, so that no other test's (nor
// the library's) blocks are among those it counts.
template <std::size_t Bytes>
struct RecordStruct {
    std::uint64_t owner = 0;
    std::uint64_t sequence = 0;
    std::array<unsigned char, Bytes - 16> fill{};
};

template <typename Record>
std::shared_ptr<Record> Make(std::uint64_t owner, std::uint64_t sequence) {
    auto made = std::allocate_shared<Record>(CRecycledBlockAllocator<Record>());
    made->owner = owner;
    made->sequence = sequence;
    made->fill.fill(static_cast<unsigned char>(sequence));
    return made;
}

template <typename Record>
bool Intact(const Record& record, std::uint64_t owner, std::uint64_t sequence) {
    if (record.owner != owner || record.sequence != sequence) {
        return false;
    }
    for (unsigned char byte : record.fill) {
        if (byte != static_cast<unsigned char>(sequence)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A block freed, on the thread that made it or on another, is what the
// making thread's next allocations get, and a block shared is not handed
// out again until its last share goes.
TEST(RecycledBlocks, ABlockComesBackOnlyOnceItsLastShareIsGone) {
    using Record = RecordStruct<2032>;
    struct CaseStruct {
        const char* name;
        bool freedElsewhere;
    };
    for (const CaseStruct& c : {CaseStruct{"freed here", false}, CaseStruct{"freed on another thread", true}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Record> first = Make<Record>(1, 1);
        Record* const place = first.get();
        std::shared_ptr<Record> kept = first;  // a second share
        if (c.freedElsewhere) {
            std::thread([moved = std::move(first)]() mutable { moved.reset(); }).join();
        } else {
            first.reset();
        }
        std::shared_ptr<Record> second = Make<Record>(1, 2);
        EXPECT_NE(second.get(), place);
        EXPECT_TRUE(Intact(*kept, 1, 1));
        second.reset();
        if (c.freedElsewhere) {
            std::thread([moved = std::move(kept)]() mutable { moved.reset(); }).join();
        } else {
            kept.reset();
        }
        // Both blocks are back; the one freed last comes first.
        std::shared_ptr<Record> third = Make<Record>(1, 3);
        std::shared_ptr<Record> fourth = Make<Record>(1, 4);
        EXPECT_EQ(third.get(), place);
        EXPECT_TRUE(Intact(*third, 1, 3));
        EXPECT_TRUE(Intact(*fourth, 1, 4));
    }
}

// Blocks given back beyond the bound go to the heap: what waits to be taken
// never exceeds it, and the next allocations take what was kept first.
TEST(RecycledBlocks, KeepsAtMostItsBoundOfBlocks) {
    using Record = RecordStruct<4096>;
    using Allocator = CRecycledBlockAllocator<Record>;
    const std::size_t limit = Allocator::KeptLimit();
    ASSERT_GT(limit, 8u);
    ASSERT_LT(limit, 1024u);  // bounded by bytes for large blocks
    Allocator allocator;
    std::vector<Record*> made;
    for (std::size_t i = 0; i < limit + 8; ++i) {
        made.push_back(allocator.allocate(1));
    }
    const std::set<Record*> places(made.begin(), made.end());
    std::thread([&made, allocator]() mutable {
        for (Record* record : made) {
            allocator.deallocate(record, 1);
        }
    }).join();
    EXPECT_EQ(Allocator::GivenCount(), limit);

    for (std::size_t i = 0; i < limit; ++i) {
        made[i] = allocator.allocate(1);
        EXPECT_EQ(places.count(made[i]), 1u) << i;
    }
    EXPECT_EQ(Allocator::GivenCount(), 0u);
    for (std::size_t i = 0; i < limit; ++i) {
        allocator.deallocate(made[i], 1);
    }
}

// Threads that make blocks while others free them (the queuing threads and
// the loop): no block live in two places, no write lost, under
// ThreadSanitizer no race.
TEST(RecycledBlocks, MakersAndFreersOnManyThreadsNeverShareALiveBlockThread) {
    using Record = RecordStruct<112>;
    constexpr int kMakers = 4;
    constexpr std::uint64_t kEach = 20000;
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::shared_ptr<Record>> handed;
    int makersLeft = kMakers;
    std::vector<std::thread> makers;
    for (int m = 0; m < kMakers; ++m) {
        makers.emplace_back([&, m] {
            std::vector<std::shared_ptr<Record>> own;  // some held here a while
            for (std::uint64_t i = 0; i < kEach; ++i) {
                std::shared_ptr<Record> record = Make<Record>(static_cast<std::uint64_t>(m), i);
                if (i % 7 == 0) {
                    own.push_back(record);
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    handed.push_back(std::move(record));
                }
                queued.notify_one();
                if (own.size() == 64) {
                    for (const auto& mine : own) {
                        EXPECT_EQ(mine->owner, static_cast<std::uint64_t>(m));
                        EXPECT_TRUE(Intact(*mine, mine->owner, mine->sequence));
                    }
                    own.clear();
                }
            }
            std::lock_guard<std::mutex> lock(mutex);
            --makersLeft;
            queued.notify_one();
        });
    }
    std::uint64_t freed = 0;
    bool allIntact = true;
    std::thread freer([&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            queued.wait(lock, [&] { return !handed.empty() || makersLeft == 0; });
            if (handed.empty()) {
                return;
            }
            std::shared_ptr<Record> record = std::move(handed.front());
            handed.pop_front();
            lock.unlock();
            allIntact = allIntact && Intact(*record, record->owner, record->sequence);
            record.reset();
            ++freed;
            lock.lock();
        }
    });
    for (std::thread& maker : makers) {
        maker.join();
    }
    freer.join();
    EXPECT_TRUE(allIntact);
    EXPECT_EQ(freed, kMakers * kEach);
}

// A block handed back is taken again at once by a thread that writes it
// whole: nothing the freeing thread does after the hand-back touches it
// (under AddressSanitizer, no part of a block in use reads as freed).
TEST(RecycledBlocks, ABlockTakenTheMomentItIsGivenBackIsWhollyTheTakersThread) {
    using Record = RecordStruct<240>;
    using Allocator = CRecycledBlockAllocator<Record>;
    constexpr int kRounds = 200000;
    std::atomic<Record*> handed{nullptr};
    std::atomic<bool> done{false};
    std::thread freer([&] {
        Allocator allocator;
        while (!done.load(std::memory_order_acquire)) {
            if (Record* const record = handed.exchange(nullptr, std::memory_order_acq_rel)) {
                allocator.deallocate(record, 1);
            }
        }
    });
    Allocator allocator;
    bool allIntact = true;
    for (int round = 0; round < kRounds; ++round) {
        Record* const record = ::new (allocator.allocate(1)) Record;
        record->owner = 7;
        record->sequence = static_cast<std::uint64_t>(round);
        record->fill.fill(static_cast<unsigned char>(round));
        allIntact = allIntact && Intact(*record, 7, static_cast<std::uint64_t>(round));
        record->~Record();
        Record* expected = nullptr;
        while (!handed.compare_exchange_weak(expected, record, std::memory_order_acq_rel)) {
            expected = nullptr;
        }
    }
    done.store(true, std::memory_order_release);
    freer.join();
    if (Record* const last = handed.exchange(nullptr)) {
        allocator.deallocate(last, 1);
    }
    EXPECT_TRUE(allIntact);
}
