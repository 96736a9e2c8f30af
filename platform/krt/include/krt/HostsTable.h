#pragma once
// Programmable host-name answers for KRT_GetAddressInfo, and through it for
// every resolver of the platform. A listed name is answered from the table
// (addresses, an empty answer, or a failure); other names go to the system
// resolver unless the fallback is switched off. Tests use it to give IPv4-only,
// IPv6-only, mixed, empty and failing answers without touching the network.
//
// Host names are compared without regard to ASCII case. Thread safe.

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "krt/Network.h"

namespace krt {

struct HostAddress {
    int family = KRT_AF_INET;
    std::vector<unsigned char> bytes;  // 4 bytes for IPv4, 16 for IPv6

    // An IPv4 or IPv6 literal ("10.0.0.1", "fe80::1"); nothing for other text.
    static std::optional<HostAddress> FromText(const std::string& text);

    bool operator==(const HostAddress& other) const {
        return family == other.family && bytes == other.bytes;
    }
};

class CHostsTable {
public:
    enum class Outcome { kNotListed, kAnswered, kFailed };

    static CHostsTable& Instance();

    // Answers name with these literals, in order; an empty list is an empty
    // answer. Returns false, changing nothing, when a text is not a literal.
    bool SetAddresses(const std::string& name, const std::vector<std::string>& addresses);
    // Answers name with entries of any family (for example an unknown one).
    void SetEntries(const std::string& name, std::vector<HostAddress> entries);
    // Makes the lookup of name fail with this KRT_GetLastError() value.
    void SetFailure(const std::string& name, int error);
    void Remove(const std::string& name);
    // Forgets every name and switches the system fallback back on.
    void Clear();

    // Off: names the table does not list fail with KRT_ERR_HOST_NOT_FOUND.
    void SetSystemFallback(bool enabled);
    bool IsSystemFallbackEnabled() const;

    // On kAnswered, entries holds the answer; on kFailed, error the code.
    Outcome Lookup(const std::string& name, std::vector<HostAddress>& entries, int& error) const;

private:
    struct Answer {
        std::vector<HostAddress> entries;
        int error = 0;  // non-zero: the lookup fails
    };

    CHostsTable() = default;

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Answer> m_answers;
    bool m_systemFallback = true;
};

}  // namespace krt
