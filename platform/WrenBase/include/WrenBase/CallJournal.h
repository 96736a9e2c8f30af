#pragma once
// An ordered record of the platform calls whose order callers depend on
// (lifecycle functions, loop starts and stops, manager initialisation, ...).
// Off by default so that production code pays one atomic load per call;
// tests switch it on and read the entries back.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Wren {
namespace Base {

class CCallJournal {
public:
    static CCallJournal& Instance();

    void Enable(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }
    bool IsEnabled() const { return m_enabled.load(std::memory_order_relaxed); }

    // Appends one entry such as "Keystone::InitKeystone" or
    // "CMessageLoopForUpdate::Start" when the journal is enabled.
    void Record(const std::string& entry);

    std::vector<std::string> Entries() const;
    void Clear();

private:
    CCallJournal() = default;

    std::atomic<bool> m_enabled{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

}  // namespace Base
}  // namespace Wren
