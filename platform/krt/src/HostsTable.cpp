#include "krt/HostsTable.h"

#include <arpa/inet.h>

#include <cctype>
#include <utility>

#include "krt/Runtime.h"

namespace krt {
namespace {

std::string NormalisedName(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

}  // namespace

std::optional<HostAddress> HostAddress::FromText(const std::string& text) {
    unsigned char bytes[16];
    if (inet_pton(AF_INET, text.c_str(), bytes) == 1) {
        return HostAddress{KRT_AF_INET, std::vector<unsigned char>(bytes, bytes + 4)};
    }
    if (inet_pton(AF_INET6, text.c_str(), bytes) == 1) {
        return HostAddress{KRT_AF_INET6, std::vector<unsigned char>(bytes, bytes + 16)};
    }
    return std::nullopt;
}

CHostsTable& CHostsTable::Instance() {
    // Leaked on purpose: platform singletons outlive static destruction.
    static CHostsTable* table = new CHostsTable();
    return *table;
}

bool CHostsTable::SetAddresses(const std::string& name, const std::vector<std::string>& addresses) {
    std::vector<HostAddress> entries;
    entries.reserve(addresses.size());
    for (const std::string& text : addresses) {
        std::optional<HostAddress> address = HostAddress::FromText(text);
        if (!address) {
            return false;
        }
        entries.push_back(std::move(*address));
    }
    SetEntries(name, std::move(entries));
    return true;
}

void CHostsTable::SetEntries(const std::string& name, std::vector<HostAddress> entries) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[NormalisedName(name)] = Answer{std::move(entries), 0};
}

void CHostsTable::SetFailure(const std::string& name, int error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A failure needs a code the caller can tell from "no error".
    m_answers[NormalisedName(name)] = Answer{{}, error != 0 ? error : KRT_ERR_RESOLVER};
}

void CHostsTable::Remove(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.erase(NormalisedName(name));
}

void CHostsTable::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.clear();
    m_systemFallback = true;
}

void CHostsTable::SetSystemFallback(bool enabled) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_systemFallback = enabled;
}

bool CHostsTable::IsSystemFallbackEnabled() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_systemFallback;
}

CHostsTable::Outcome CHostsTable::Lookup(const std::string& name, std::vector<HostAddress>& entries,
                                         int& error) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_answers.find(NormalisedName(name));
    if (found == m_answers.end()) {
        if (m_systemFallback) {
            return Outcome::kNotListed;
        }
        error = KRT_ERR_HOST_NOT_FOUND;
        return Outcome::kFailed;
    }
    if (found->second.error != 0) {
        error = found->second.error;
        return Outcome::kFailed;
    }
    entries = found->second.entries;
    return Outcome::kAnswered;
}

}  // namespace krt
