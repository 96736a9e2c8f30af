#include "WrenBase/CallJournal.h"

namespace Wren {
namespace Base {

CCallJournal& CCallJournal::Instance() {
    // Leaked on purpose: platform singletons outlive static destruction.
    static CCallJournal* journal = new CCallJournal();
    return *journal;
}

void CCallJournal::Record(const std::string& entry) {
    if (!IsEnabled()) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
}

std::vector<std::string> CCallJournal::Entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

void CCallJournal::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

}  // namespace Base
}  // namespace Wren
