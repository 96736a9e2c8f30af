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
// A large site holds a few records per element, so a record is one pointer:
// the pointer is read and swapped with the atomic operations of
// std::shared_ptr, and edits take one of a fixed set of edit locks chosen by
// the record's address (f calls out of nothing, so records that share a lock
// never wait on each other for more than one edit).

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

namespace Inventory {
namespace details {

// The edit lock of the record at `record`; one set for the whole library.
std::mutex& GuardedRecordEditMutex(const void* record);

template <typename Record>
class CGuardedRecord {
public:
    explicit CGuardedRecord(Record record = Record()) : m_record(std::make_shared<const Record>(std::move(record))) {}
    // Holds a record that may be shared with other holders: it is never
    // changed in place (an edit publishes a copy).
    explicit CGuardedRecord(std::shared_ptr<const Record> record) : m_record(std::move(record)) {}

    CGuardedRecord(const CGuardedRecord&) = delete;
    CGuardedRecord& operator=(const CGuardedRecord&) = delete;

    std::shared_ptr<const Record> Get() const { return std::atomic_load(&m_record); }

    // A copy of one field of the current record.
    template <typename Field>
    Field Read(Field Record::*field) const {
        return Get().get()->*field;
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
        std::shared_ptr<const Record> fresh = update(*Get());
        if (!fresh) {
            return false;
        }
        Publish(std::move(fresh));
        return true;
    }

private:
    std::mutex& EditMutex() const { return GuardedRecordEditMutex(this); }

    // Called under the edit lock. The record replaced is released here, or by
    // the last snapshot holding it.
    void Publish(std::shared_ptr<const Record> fresh) { fresh = std::atomic_exchange(&m_record, std::move(fresh)); }

    // Read and swapped only through the atomic shared_ptr operations.
    std::shared_ptr<const Record> m_record;
};

}  // namespace details
}  // namespace Inventory
