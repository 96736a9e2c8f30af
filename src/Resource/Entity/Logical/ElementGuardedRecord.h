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
//
// f runs under the edit lock and must not call out of the record (no
// notices, no other component). Readers never wait for an edit's copy.

#include <memory>
#include <mutex>
#include <utility>

namespace Inventory {
namespace details {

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
        std::lock_guard<std::mutex> lock(m_pointerMutex);
        return m_record;
    }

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
        std::lock_guard<std::mutex> editLock(m_editMutex);
        Publish(std::move(record));
    }

    template <typename EditFunction>
    bool Edit(EditFunction&& edit) {
        std::lock_guard<std::mutex> editLock(m_editMutex);
        std::shared_ptr<Record> copy = std::make_shared<Record>(*Get());
        if (!edit(*copy)) {
            return false;
        }
        Publish(std::move(copy));
        return true;
    }

private:
    // Called under the edit lock. The record replaced is released outside the
    // pointer lock (by the last snapshot holding it, or here).
    void Publish(std::shared_ptr<const Record> fresh) {
        {
            std::lock_guard<std::mutex> lock(m_pointerMutex);
            m_record.swap(fresh);
        }
    }

    mutable std::mutex m_pointerMutex;  // guards m_record itself, for a copy or a swap
    std::mutex m_editMutex;             // one edit or replacement at a time
    std::shared_ptr<const Record> m_record;
};

}  // namespace details
}  // namespace Inventory
