#pragma once
// CSharedRecordCache<Record, Equal>: hands out one immutable copy for records
// that are equal, so that the many elements of a download whose record part
// is the same (most cameras carry the same empty attribute lists and the same
// stream settings) hold one record between them instead of one each.
//
// A shared record is never changed: the elements hold it as a const record
// behind their copy-on-write guard (ElementGuardedRecord.h), whose edits copy
// the record before changing it, so a change to one element never reaches
// another. The cache remembers only the last few records it handed out
// (downloads list alike records together) and keeps nothing else alive.
//
// Not thread-safe: elements are created on the download workers and the
// update loop at once, so each thread that creates them keeps a cache of its
// own (thread_local at the place of use). A thread's runs of alike records
// share as before, and sharing takes no lock: a lock and unlock cost more
// than the look at the cache, four looks an element made.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace Inventory {
namespace details {

template <typename Record, typename Equal, std::size_t Remembered = 8>
class CSharedRecordCache {
public:
    // A shared copy of `record`: one handed out before when it is equal and
    // still remembered, else a new one, remembered from now on.
    std::shared_ptr<const Record> Share(const Record& record) {
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            if (m_records[i] && Equal()(*m_records[i], record)) {
                // Most recent first: the next record is most likely alike.
                std::rotate(m_records.begin(), m_records.begin() + i, m_records.begin() + i + 1);
                return m_records.front();
            }
        }
        std::shared_ptr<const Record> fresh = std::make_shared<const Record>(record);
        std::move_backward(m_records.begin(), m_records.end() - 1, m_records.end());
        m_records.front() = fresh;
        return fresh;
    }

private:
    std::array<std::shared_ptr<const Record>, Remembered> m_records;
};

}  // namespace details
}  // namespace Inventory
