#pragma once
// CGuardedRecord<Record>: a record that one thread replaces or edits while
// others read it, held copy-on-write.
//
// The element kinds take no lock of their own by contract (their owners keep
// changes from overlapping), yet other plug-ins read them from their own
// threads while the download worker or the update loop changes them. A
// std::string or a shared pointer read during its assignment is undefined
// behaviour, so each replaceable record sits behind one of these:
//
//   Get()       a snapshot: the record as it stands now; later changes publish
//               a new record and never alter one already handed out;
//   Replace()   publishes a new record;
//   Edit(f)     applies f to a copy of the current record and publishes the
//               copy when f returns true. Edits and replacements run one at a
//               time, so none is lost.
//   Update(f)   publishes the record f makes from the current one (nothing
//               when f returns an empty pointer); one at a time, like Edit.
//
// f runs under the edit lock and must not call out of the record (no
// notices, no other component). Readers never wait for an edit's copy.
//
//   Read(m)     a copy of one member of the current record;
//   Peek(f)     what f returns for the current record, read in place: for
//               numbers and flags (f allocates nothing and calls out of
//               nothing; see below).
//
// A large site holds a few records per element, so a record is one pointer.
// The pointer is copied and swapped under one of a fixed set of read locks
// chosen by the record's address: a spin lock on a cache line of its own,
// held only for the copy of a pointer or of a few numbers (a snapshot costs a
// reference count; Read of a number and Peek take none). Edits take one of a
// fixed set of edit locks chosen the same way (f calls out of nothing, so
// records that share a lock never wait on each other for more than one
// edit).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Inventory {
namespace details {

// The edit lock of the record at `record`; one set for the whole library.
std::mutex& GuardedRecordEditMutex(const void* record);

// A spin lock for copies that take a few instructions (Lockable). A waiter
// spins on a plain load and yields the core after a while.
class CRecordReadLock {
public:
    void lock() noexcept {
        while (m_held.exchange(true, std::memory_order_acquire)) {
            WaitUntilFree();
        }
    }
    void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
    void WaitUntilFree() noexcept;

    std::atomic<bool> m_held{false};
};

// The read locks of the guarded records; one set for the whole library.
class CGuardedRecordReadLocks {
public:
    static CRecordReadLock& For(const void* record) noexcept {
        // The top bits of a multiplicative hash of the address, as for the
        // edit locks.
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
        return s_slots[(address * 0x9E3779B97F4A7C15ull) >> (64 - kBits)].lock;
    }

private:
    static constexpr int kBits = 7;
    // One lock a cache line, so that readers of records of different locks
    // never write the same line.
    struct alignas(64) Slot {
        CRecordReadLock lock;
    };
    static Slot s_slots[std::size_t{1} << kBits];
};

template <typename Record>
class CGuardedRecord {
public:
    explicit CGuardedRecord(Record record = Record()) : m_record(std::make_shared<const Record>(std::move(record))) {}
    // Holds a record that may be shared with other holders: it is never
    // changed in place (an edit publishes a copy).
    explicit CGuardedRecord(std::shared_ptr<const Record> record) : m_record(std::move(record)) {}

    CGuardedRecord(const CGuardedRecord&) = delete;
    CGuardedRecord& operator=(const CGuardedRecord&) = delete;

    std::shared_ptr<const Record> Get() const {
        std::lock_guard<CRecordReadLock> read(ReadLock());
        return m_record;
    }

    // A copy of one field of the current record; a field that may allocate
    // (a text, a list) is copied from a snapshot, outside the read lock.
    template <typename Field>
    Field Read(Field Record::*field) const {
        if constexpr (std::is_trivially_copyable<Field>::value) {
            return Peek([field](const Record& record) { return record.*field; });
        } else {
            return Get().get()->*field;
        }
    }

    // What `read` returns for the current record, called under the read lock:
    // `read` copies numbers and flags out of the record and does nothing else
    // (no allocation, no call out of the record), since the readers of every
    // record that shares the lock wait for it.
    template <typename ReadFunction>
    auto Peek(ReadFunction&& read) const {
        std::lock_guard<CRecordReadLock> lock(ReadLock());
        return read(*m_record);
    }

    void Replace(Record record) {
        Replace(std::make_shared<const Record>(std::move(record)));
    }

    // Publishes a record that may be shared with other holders (see above).
    void Replace(std::shared_ptr<const Record> record) {
        std::lock_guard<std::mutex> editLock(EditMutex());
        Publish(std::move(record));
    }

    template <typename EditFunction>
    bool Edit(EditFunction&& edit) {
        return Update([&edit](const Record& current) {
            std::shared_ptr<Record> copy = std::make_shared<Record>(current);
            return edit(*copy) ? std::shared_ptr<const Record>(std::move(copy)) : std::shared_ptr<const Record>();
        });
    }

    // Publishes what `update` makes of the current record, unless it makes
    // nothing (an empty pointer); under the edit lock, like Edit.
    template <typename UpdateFunction>
    bool Update(UpdateFunction&& update) {
        std::lock_guard<std::mutex> editLock(EditMutex());
        // Only a holder of the edit lock publishes, so the record stays.
        std::shared_ptr<const Record> fresh = update(*m_record);
        if (!fresh) {
            return false;
        }
        Publish(std::move(fresh));
        return true;
    }

private:
    std::mutex& EditMutex() const { return GuardedRecordEditMutex(this); }
    CRecordReadLock& ReadLock() const { return CGuardedRecordReadLocks::For(this); }

    // Called under the edit lock. The record replaced is released here,
    // after the read lock, or by the last snapshot holding it.
    void Publish(std::shared_ptr<const Record> fresh) {
        std::lock_guard<CRecordReadLock> read(ReadLock());
        m_record.swap(fresh);
    }

    // Swapped under the edit lock and the read lock; read under either.
    std::shared_ptr<const Record> m_record;
};

}  // namespace details
}  // namespace Inventory
