#pragma once
// Numeric address test and host-name resolution.
//
// Address families are the runtime's own codes, not the host system's:
// IPv6 is 30 whatever AF_INET6 is on the machine.

#include <cstddef>

constexpr int KRT_AF_INET = 2;
constexpr int KRT_AF_INET6 = 30;

struct KRT_AddressInfo {
    int family = 0;               // KRT_AF_INET, KRT_AF_INET6, or another code callers skip
    unsigned int addressLength = 0;  // bytes used in address: 4 for IPv4, 16 for IPv6
    unsigned char address[16] = {};  // network byte order
    KRT_AddressInfo* next = nullptr;
};

extern "C" {

// Parses a numeric IPv4 address ("192.168.1.10") into the 4 bytes at out4.
// Returns 1 on success and -1 for anything else: host names, "", IPv6
// literals, null arguments. out4 is left untouched on failure.
int KRT_InetPton(const char* text, void* out4);

// Resolves name through the hosts table (see HostsTable.h) and, for names it
// does not list, the system resolver. Returns 0 with *result holding the list
// (null for an empty answer), to be released with KRT_FreeAddressInfo; or -1
// with *result null and KRT_GetLastError() telling why.
int KRT_GetAddressInfo(const char* name, KRT_AddressInfo** result);

// Releases a list from KRT_GetAddressInfo; null is accepted.
void KRT_FreeAddressInfo(KRT_AddressInfo* list);

}  // extern "C"
