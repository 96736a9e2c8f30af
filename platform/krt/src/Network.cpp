#include "krt/Network.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "krt/HostsTable.h"
#include "krt/Runtime.h"

namespace krt {
namespace {

// Owns a list under construction; the C caller takes it over on success.
struct AddressListDeleter {
    void operator()(KRT_AddressInfo* list) const { KRT_FreeAddressInfo(list); }
};
using AddressList = std::unique_ptr<KRT_AddressInfo, AddressListDeleter>;

class AddressListBuilder {
public:
    // False when out of memory.
    bool Append(int family, const unsigned char* bytes, size_t length) {
        std::unique_ptr<KRT_AddressInfo> node(new (std::nothrow) KRT_AddressInfo());
        if (!node) {
            return false;
        }
        node->family = family;
        node->addressLength = static_cast<unsigned int>(std::min(length, sizeof node->address));
        std::memcpy(node->address, bytes, node->addressLength);
        KRT_AddressInfo* raw = node.release();
        if (m_tail == nullptr) {
            m_head.reset(raw);
        } else {
            m_tail->next = raw;
        }
        m_tail = raw;
        return true;
    }

    KRT_AddressInfo* Release() { return m_head.release(); }

private:
    AddressList m_head;
    KRT_AddressInfo* m_tail = nullptr;
};

int RuntimeErrorOf(int gaiError) {
    switch (gaiError) {
        case EAI_NONAME:
#ifdef EAI_NODATA
        case EAI_NODATA:
#endif
            return KRT_ERR_HOST_NOT_FOUND;
        case EAI_AGAIN:
            return KRT_ERR_TRY_AGAIN;
        case EAI_MEMORY:
            return KRT_ERR_NO_MEMORY;
        default:
            return KRT_ERR_RESOLVER;
    }
}

// 0 and the list, or a runtime error code.
int ResolveWithSystem(const char* name, AddressListBuilder& builder) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    const int status = getaddrinfo(name, nullptr, &hints, &found);
    if (status != 0) {
        return RuntimeErrorOf(status);
    }
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, &freeaddrinfo);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        bool appended = true;
        if (entry->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            appended = builder.Append(KRT_AF_INET, reinterpret_cast<const unsigned char*>(&in->sin_addr), 4);
        } else if (entry->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            appended = builder.Append(KRT_AF_INET6, in6->sin6_addr.s6_addr, 16);
        }
        if (!appended) {
            return KRT_ERR_NO_MEMORY;
        }
    }
    return 0;
}

int ResolveFromTable(const std::vector<HostAddress>& entries, AddressListBuilder& builder) {
    for (const HostAddress& entry : entries) {
        if (!builder.Append(entry.family, entry.bytes.data(), entry.bytes.size())) {
            return KRT_ERR_NO_MEMORY;
        }
    }
    return 0;
}

}  // namespace
}  // namespace krt

extern "C" {

int KRT_InetPton(const char* text, void* out4) {
    if (text == nullptr || out4 == nullptr) {
        return -1;
    }
    // inet_pton says 0 for "not an address"; callers here test against -1.
    unsigned char bytes[4];
    if (inet_pton(AF_INET, text, bytes) != 1) {
        return -1;
    }
    std::memcpy(out4, bytes, sizeof bytes);
    return 1;
}

int KRT_GetAddressInfo(const char* name, KRT_AddressInfo** result) {
    if (result == nullptr) {
        KRT_SetLastError(KRT_ERR_INVALID_ARGUMENT);
        return -1;
    }
    *result = nullptr;
    if (name == nullptr || name[0] == '\0') {
        KRT_SetLastError(KRT_ERR_INVALID_ARGUMENT);
        return -1;
    }

    int error = 0;
    krt::AddressListBuilder builder;
    try {
        std::vector<krt::HostAddress> entries;
        switch (krt::CHostsTable::Instance().Lookup(name, entries, error)) {
            case krt::CHostsTable::Outcome::kFailed:
                break;
            case krt::CHostsTable::Outcome::kAnswered:
                error = krt::ResolveFromTable(entries, builder);
                break;
            case krt::CHostsTable::Outcome::kNotListed:
                error = krt::ResolveWithSystem(name, builder);
                break;
        }
    } catch (const std::bad_alloc&) {
        error = KRT_ERR_NO_MEMORY;
    }
    if (error != 0) {
        KRT_SetLastError(error);
        return -1;
    }
    *result = builder.Release();
    return 0;
}

void KRT_FreeAddressInfo(KRT_AddressInfo* list) {
    while (list != nullptr) {
        std::unique_ptr<KRT_AddressInfo> node(list);
        list = node->next;
    }
}

}  // extern "C"
