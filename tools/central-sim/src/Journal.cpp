#include "central_sim/Journal.h"

#include <algorithm>

namespace CentralSim {

CRequestJournal::CRequestJournal(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void CRequestJournal::Append(JournalEntryStruct entry) {
    {
        std::lock_guard lock(mutex_);
        entry.sequence = nextSequence_++;
        entries_.push_back(std::move(entry));
        while (entries_.size() > capacity_) {
            entries_.pop_front();
        }
        ++appendedSinceClear_;
    }
    changed_.notify_all();
}

std::vector<JournalEntryStruct> CRequestJournal::Snapshot() const {
    std::lock_guard lock(mutex_);
    return std::vector<JournalEntryStruct>(entries_.begin(), entries_.end());
}

std::vector<JournalEntryStruct> CRequestJournal::ForPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<JournalEntryStruct> matching;
    for (const JournalEntryStruct& entry : entries_) {
        if (entry.path == path) {
            matching.push_back(entry);
        }
    }
    return matching;
}

std::size_t CRequestJournal::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void CRequestJournal::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    appendedSinceClear_ = 0;
}

bool CRequestJournal::WaitForSize(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return appendedSinceClear_ >= count; });
}

}  // namespace CentralSim
