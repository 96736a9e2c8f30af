#pragma once
// CRecycledBlockAllocator<T>: an allocator of single T-sized blocks for
// std::allocate_shared that keeps the blocks freed, on any thread, for the
// next allocations.
//
// Made for blocks made on one thread and freed on another, one after the
// other: a task made by the thread that queues it and freed by the loop
// that ran it. Through the heap, each such free goes into the arena of the
// thread that made the block (under that arena's lock, which the making
// thread takes too), and each making takes a fresh block. Here a freed block
// goes onto a list of blocks given back (a push without a lock), and the
// making thread takes that whole list at once when its own blocks run out.
//
//   using Allocator = CRecycledBlockAllocator<CMyTask>;
//   std::shared_ptr<CTask> task = std::allocate_shared<CMyTask>(Allocator(), ...);
//
// Bounds: the blocks given back and not yet taken are at most about
// KeptLimit() (4 096 blocks, 1 MB at most); a block freed beyond it goes to
// the heap. A thread keeps the
// blocks it took (at most that many) for its own next allocations and hands
// them to the heap when it ends. Blocks still kept when the process ends
// stay reachable from the list (no leak to report).
//
// An allocation of more than one T goes to the heap as usual.

#include <atomic>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WREN_BASE_RECYCLED_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define WREN_BASE_RECYCLED_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define WREN_BASE_RECYCLED_POISON(address, size) ((void)(address), (void)(size))
#define WREN_BASE_RECYCLED_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Wren {
namespace Base {
namespace details {

// The blocks of one size: those given back, and each thread's own.
template <std::size_t Size>
class CBlockRecycler {
public:
    static_assert(Size >= sizeof(void*), "a kept block holds the link to the next one");

    // At most this many blocks wait to be taken (at most 1 MB of them): a
    // notice task's block is 256 bytes, and the loop may run a few pages'
    // notices (1 000 each) behind the thread that queues them.
    static constexpr std::size_t kKeptBytes = std::size_t{1} << 20;
    static constexpr std::size_t kKeptLimit = Size * 4096 <= kKeptBytes ? 4096 : kKeptBytes / Size;

    static void* Take() {
        OwnBlocks& blocks = Own();
        if (blocks.ended) {
            return ::operator new(Size);  // the thread is ending: its list is gone
        }
        Node*& own = blocks.first;
        if (own == nullptr) {
            // Everything given back since the last time: one exchange for
            // as many blocks as the other threads freed.
            own = s_given.exchange(nullptr, std::memory_order_acquire);
            if (own != nullptr) {
                s_givenCount.store(0, std::memory_order_relaxed);
            }
        }
        if (own == nullptr) {
            return ::operator new(Size);
        }
        Node* const block = own;
        WREN_BASE_RECYCLED_UNPOISON(block, Size);
        own = block->next;
        return block;
    }

    static void Give(void* block) noexcept {
        // The count runs a little behind the list while blocks are taken and
        // given at once; it only bounds what is kept.
        if (s_givenCount.fetch_add(1, std::memory_order_relaxed) >= kKeptLimit) {
            s_givenCount.fetch_sub(1, std::memory_order_relaxed);
            ::operator delete(block);
            return;
        }
        Node* const node = ::new (block) Node;
        // Before the push: once pushed, the block may already be another
        // thread's, taken and in use.
        WREN_BASE_RECYCLED_POISON(reinterpret_cast<unsigned char*>(node) + sizeof(Node), Size - sizeof(Node));
        node->next = s_given.load(std::memory_order_relaxed);
        // A push needs no guard against a node taken and given back meanwhile:
        // whatever the head is when the exchange succeeds, `next` is it.
        while (!s_given.compare_exchange_weak(node->next, node, std::memory_order_release,
                                              std::memory_order_relaxed)) {
        }
    }

    // Blocks given back and not yet taken (approximate while others run).
    static std::size_t GivenCount() { return s_givenCount.load(std::memory_order_relaxed); }

private:
    struct Node {
        Node* next;
    };

    // The calling thread's blocks, freed to the heap when the thread ends.
    struct OwnBlocks {
        Node* first = nullptr;
        bool ended = false;
        ~OwnBlocks() {
            ended = true;
            while (first != nullptr) {
                Node* const next = first->next;
                WREN_BASE_RECYCLED_UNPOISON(first, Size);
                ::operator delete(first);
                first = next;
            }
        }
    };
    static OwnBlocks& Own() {
        thread_local OwnBlocks own;
        return own;
    }

    // Constant-initialised and trivially destroyed: usable by any static's
    // destructor, and what is left stays reachable.
    inline static std::atomic<Node*> s_given{nullptr};
    inline static std::atomic<std::size_t> s_givenCount{0};
};

}  // namespace details

template <typename T>
class CRecycledBlockAllocator {
public:
    using value_type = T;

    CRecycledBlockAllocator() noexcept = default;
    template <typename U>
    CRecycledBlockAllocator(const CRecycledBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come with the heap's alignment");
        if (count != 1) {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(Recycler::Take());
    }

    void deallocate(T* block, std::size_t count) noexcept {
        if (count != 1) {
            ::operator delete(block);
            return;
        }
        Recycler::Give(block);
    }

    // Blocks of this type's size given back and waiting to be taken.
    static std::size_t GivenCount() { return Recycler::GivenCount(); }
    static constexpr std::size_t KeptLimit() { return Recycler::kKeptLimit; }

    template <typename U>
    bool operator==(const CRecycledBlockAllocator<U>&) const noexcept {
        return true;
    }
    template <typename U>
    bool operator!=(const CRecycledBlockAllocator<U>&) const noexcept {
        return false;
    }

private:
    // Blocks of one size serve every type of that size.
    using Recycler = details::CBlockRecycler<(sizeof(T) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                             alignof(std::max_align_t)>;
};

}  // namespace Base
}  // namespace Wren
