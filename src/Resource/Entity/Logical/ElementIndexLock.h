#pragma once
// CElementIndexLock: the reader-writer lock of one element index, built for
// many concurrent finds and few edits.
//
// A shared lock of a boost::shared_mutex (or of a pthread rwlock) writes one
// word that every reader shares, so finds from several cores queue on that
// cache line. Here a reader counts itself in one of kReaderSlots counters,
// each on its own cache line; a thread always uses the same slot, so threads
// with different slots never touch the same line. A writer first shuts
// the door (m_writer), then waits until every slot is empty; a reader that
// arrives while the door is shut steps back and waits on the writers' mutex.
//
// Meets the Lockable and SharedLockable requirements (std::unique_lock,
// std::shared_lock). Writers exclude each other through a std::mutex, so
// edits are served in that mutex's order; readers do not wait for readers.
// Like boost::shared_mutex it is not recursive: a thread holding a shared
// lock must not ask for another one while a writer may be waiting, nor for
// the exclusive lock.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Inventory {

class CElementIndexLock {
public:
    static constexpr std::size_t kReaderSlots = 16;

    CElementIndexLock() = default;
    CElementIndexLock(const CElementIndexLock&) = delete;
    CElementIndexLock& operator=(const CElementIndexLock&) = delete;

    void lock_shared() {
        std::atomic<std::uint32_t>& readers = m_slots[ThisThreadSlot()].readers;
        for (;;) {
            readers.fetch_add(1, std::memory_order_seq_cst);
            if (!m_writer.load(std::memory_order_seq_cst)) {
                return;
            }
            // A writer holds or waits for the lock: step back, and wait
            // until it is done.
            readers.fetch_sub(1, std::memory_order_seq_cst);
            std::lock_guard<std::mutex> wait(m_writers);
        }
    }

    bool try_lock_shared() {
        std::atomic<std::uint32_t>& readers = m_slots[ThisThreadSlot()].readers;
        readers.fetch_add(1, std::memory_order_seq_cst);
        if (!m_writer.load(std::memory_order_seq_cst)) {
            return true;
        }
        readers.fetch_sub(1, std::memory_order_seq_cst);
        return false;
    }

    void unlock_shared() { m_slots[ThisThreadSlot()].readers.fetch_sub(1, std::memory_order_release); }

    void lock() {
        m_writers.lock();
        m_writer.store(true, std::memory_order_seq_cst);
        // Most often no reader is in: one look at every slot.
        if (AnyReaderIn()) {
            WaitUntilReadersLeft();
        }
    }

    bool try_lock() {
        if (!m_writers.try_lock()) {
            return false;
        }
        m_writer.store(true, std::memory_order_seq_cst);
        if (AnyReaderIn()) {
            m_writer.store(false, std::memory_order_seq_cst);
            m_writers.unlock();
            return false;
        }
        return true;
    }

    void unlock() {
        m_writer.store(false, std::memory_order_seq_cst);
        m_writers.unlock();
    }

private:
    static constexpr int kSpinsBeforeYield = 64;
    static constexpr std::size_t kCacheLine = 64;
    static_assert(kReaderSlots % 4 == 0, "the slots are looked at four at a time");

    // Whether a slot counts a reader, every slot read once: four at a time,
    // without a branch a slot (a writer takes this path on every edit).
    bool AnyReaderIn() const {
        std::uint32_t in = 0;
        for (std::size_t i = 0; i < kReaderSlots; i += 4) {
            in |= m_slots[i].readers.load(std::memory_order_seq_cst) |
                  m_slots[i + 1].readers.load(std::memory_order_seq_cst) |
                  m_slots[i + 2].readers.load(std::memory_order_seq_cst) |
                  m_slots[i + 3].readers.load(std::memory_order_seq_cst);
        }
        return in != 0;
    }

    void WaitUntilReadersLeft() const {
        for (const Slot& slot : m_slots) {
            for (int spins = 0; slot.readers.load(std::memory_order_seq_cst) != 0; ++spins) {
                if (spins >= kSpinsBeforeYield) {
                    std::this_thread::yield();
                }
            }
        }
    }

    struct alignas(kCacheLine) Slot {
        std::atomic<std::uint32_t> readers{0};
    };

    // Threads take the slots in turn as they first lock any index, so the
    // first kReaderSlots threads never share one.
    static std::size_t ThisThreadSlot() {
        // Initialised as a constant (a dynamic initialiser would cost a guard
        // check on every read): 0 until the thread first locks, then its slot
        // plus one.
        static thread_local std::size_t slotPlusOne = 0;
        if (slotPlusOne == 0) {
            static std::atomic<std::size_t> nextSlot{0};
            slotPlusOne = nextSlot.fetch_add(1, std::memory_order_relaxed) % kReaderSlots + 1;
        }
        return slotPlusOne - 1;
    }

    std::array<Slot, kReaderSlots> m_slots;
    alignas(kCacheLine) std::atomic<bool> m_writer{false};
    std::mutex m_writers;
};

}  // namespace Inventory
