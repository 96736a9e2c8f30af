#pragma once
// CMemoryPool<T>: a class-wide pool of blocks of one T each.
//
// The pool grows by chunks (the first holds 32 blocks, each later chunk twice
// the one before, up to 1024) and has no upper bound. Allocate() raises
// std::bad_alloc when the pool cannot grow; Free() of a null pointer does
// nothing. All operations are thread safe.
//
// A class routes its operator new and delete to a pool of its own with one
// line in its definition:
//
//   class CArea : public Keystone::CEntity, ... {
//       WREN_BASE_POOLED_ALLOCATION(CArea);
//   public:
//       ...
//   };
//
// which declares `static CMemoryPool<CArea> memory_pool_` and the class's
// operator new and delete. A class derived from a pooled class without a pool
// of its own gets memory from the global heap when it is larger than a block.
//
// Lifetime: the pool is constant-initialised, so it can serve objects created
// during the static initialisation of other files. At destruction it frees its
// chunks only when every block has come back; otherwise it leaves them in
// place, so that objects still held by leaked singletons stay valid and can
// still be freed into it at exit.
//
// Test hook: FailNextAllocations(n) makes the next n allocations raise
// std::bad_alloc, as a pool that cannot grow would.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WREN_BASE_POOL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define WREN_BASE_POOL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define WREN_BASE_POOL_POISON(address, size) ((void)(address), (void)(size))
#define WREN_BASE_POOL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Wren {
namespace Base {
namespace details {

// The pool's allocation policy: where chunks come from and which lock
// guards the free list. "Thread-safe": every pool operation takes the lock.
template <typename T>
struct ThreadSaveAllcate {
    using Mutex = std::mutex;

    static void* AllocateChunk(std::size_t bytes, std::size_t alignment) {
        return ::operator new(bytes, std::align_val_t(alignment));  // throws std::bad_alloc
    }
    static void FreeChunk(void* chunk, std::size_t alignment) noexcept {
        ::operator delete(chunk, std::align_val_t(alignment));
    }
};

}  // namespace details

template <typename T, typename Allocator = details::ThreadSaveAllcate<T>>
class CMemoryPool {
public:
    static constexpr std::size_t kFirstChunkBlocks = 32;
    static constexpr std::size_t kMaxChunkBlocks = 1024;

    constexpr CMemoryPool() noexcept = default;
    CMemoryPool(const CMemoryPool&) = delete;
    CMemoryPool& operator=(const CMemoryPool&) = delete;

    ~CMemoryPool() {
        State* state = m_state.load(std::memory_order_acquire);
        if (state == nullptr) {
            return;
        }
        {
            std::lock_guard<typename Allocator::Mutex> lock(state->mutex);
            if (state->inUse != 0) {
                return;  // blocks still out there: keep everything valid
            }
        }
        for (Chunk* chunk = state->chunks; chunk != nullptr;) {
            Chunk* next = chunk->next;
            WREN_BASE_POOL_UNPOISON(chunk, chunk->bytes);
            Allocator::FreeChunk(chunk, kBlockAlign);
            chunk = next;
        }
        m_state.store(nullptr, std::memory_order_release);
        delete state;
    }

    // One block for one T. Throws std::bad_alloc when the pool cannot grow.
    void* Allocate() {
        if (ConsumeInjectedFailure()) {
            throw std::bad_alloc();
        }
        State& state = GetState();
        std::lock_guard<typename Allocator::Mutex> lock(state.mutex);
        if (state.freeList == nullptr) {
            Grow(state);
        }
        FreeBlock* block = state.freeList;
        WREN_BASE_POOL_UNPOISON(block, kBlockSize);
        state.freeList = block->next;
        ++state.inUse;
        return block;
    }

    // Gives a block from Allocate() back. Null is ignored.
    void Free(void* block) noexcept {
        if (block == nullptr) {
            return;
        }
        State& state = *m_state.load(std::memory_order_acquire);  // exists: it served the block
        std::lock_guard<typename Allocator::Mutex> lock(state.mutex);
        FreeBlock* freed = static_cast<FreeBlock*>(block);
        freed->next = state.freeList;
        WREN_BASE_POOL_POISON(reinterpret_cast<unsigned char*>(freed) + sizeof(FreeBlock),
                              kBlockSize - sizeof(FreeBlock));
        state.freeList = freed;
        --state.inUse;
    }

    // operator new / delete of a pooled class: sizes larger than a block (a
    // derived class without a pool of its own) go to the global heap.
    void* AllocateBytes(std::size_t size) {
        return size <= kBlockSize ? Allocate() : ::operator new(size);
    }
    void FreeBytes(void* block, std::size_t size) noexcept {
        if (size <= kBlockSize) {
            Free(block);
        } else {
            ::operator delete(block);
        }
    }

    // Blocks handed out and not yet freed.
    std::size_t InUseCount() const { return Read(&State::inUse); }
    // Blocks the pool holds, in use or free.
    std::size_t CapacityCount() const { return Read(&State::capacity); }

    // Test hook: the next `count` allocations raise std::bad_alloc.
    void FailNextAllocations(unsigned count) { m_injectedFailures.store(count, std::memory_order_relaxed); }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* next;
        std::size_t bytes;
    };
    struct State {
        typename Allocator::Mutex mutex;
        FreeBlock* freeList = nullptr;
        Chunk* chunks = nullptr;
        std::size_t nextChunkBlocks = kFirstChunkBlocks;
        std::size_t inUse = 0;
        std::size_t capacity = 0;
    };

    static constexpr std::size_t RoundUp(std::size_t value, std::size_t to) {
        return (value + to - 1) / to * to;
    }
    static constexpr std::size_t kBlockAlign = std::max(alignof(T), alignof(FreeBlock));
    static constexpr std::size_t kBlockSize = RoundUp(std::max(sizeof(T), sizeof(FreeBlock)), kBlockAlign);
    static constexpr std::size_t kChunkHeader = RoundUp(sizeof(Chunk), kBlockAlign);

    State& GetState() {
        State* state = m_state.load(std::memory_order_acquire);
        if (state != nullptr) {
            return *state;
        }
        State* fresh = new State();  // std::bad_alloc propagates, like a failed growth
        if (m_state.compare_exchange_strong(state, fresh, std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
            return *fresh;
        }
        delete fresh;  // another thread won the race
        return *state;
    }

    // Called with the lock held.
    void Grow(State& state) {
        const std::size_t blocks = state.nextChunkBlocks;
        const std::size_t bytes = kChunkHeader + blocks * kBlockSize;
        auto* raw = static_cast<unsigned char*>(Allocator::AllocateChunk(bytes, kBlockAlign));
        Chunk* chunk = new (raw) Chunk{state.chunks, bytes};
        state.chunks = chunk;
        unsigned char* first = raw + kChunkHeader;
        for (std::size_t i = blocks; i-- > 0;) {
            auto* block = new (first + i * kBlockSize) FreeBlock{state.freeList};
            state.freeList = block;
        }
        WREN_BASE_POOL_POISON(first, blocks * kBlockSize);
        for (std::size_t i = 0; i < blocks; ++i) {
            // The free-list link stays readable; the rest is off limits until allocated.
            WREN_BASE_POOL_UNPOISON(first + i * kBlockSize, sizeof(FreeBlock));
        }
        state.capacity += blocks;
        state.nextChunkBlocks = std::min(blocks * 2, kMaxChunkBlocks);
    }

    bool ConsumeInjectedFailure() {
        unsigned remaining = m_injectedFailures.load(std::memory_order_relaxed);
        while (remaining != 0) {
            if (m_injectedFailures.compare_exchange_weak(remaining, remaining - 1, std::memory_order_relaxed)) {
                return true;
            }
        }
        return false;
    }

    std::size_t Read(std::size_t State::*field) const {
        State* state = m_state.load(std::memory_order_acquire);
        if (state == nullptr) {
            return 0;
        }
        std::lock_guard<typename Allocator::Mutex> lock(state->mutex);
        return state->*field;
    }

    std::atomic<State*> m_state{nullptr};
    std::atomic<unsigned> m_injectedFailures{0};
};

}  // namespace Base
}  // namespace Wren

// Inside a class definition: a class-wide pool `memory_pool_` and the class's
// operator new and delete served by it. Leaves the access at public.
#define WREN_BASE_POOLED_ALLOCATION(Class)                                                     \
public:                                                                                        \
    inline static ::Wren::Base::CMemoryPool<Class> memory_pool_{};                             \
    static void* operator new(std::size_t size) { return memory_pool_.AllocateBytes(size); }   \
    static void* operator new(std::size_t, void* where) noexcept { return where; }             \
    static void operator delete(void* block, std::size_t size) noexcept {                      \
        memory_pool_.FreeBytes(block, size);                                                   \
    }                                                                                          \
    static void operator delete(void*, void*) noexcept {}                                      \
    static_assert(true, "")
