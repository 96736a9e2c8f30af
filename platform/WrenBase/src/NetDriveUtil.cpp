/*
 * Resolves a host name to its numeric IPv4 and IPv6 addresses as text, in the resolver's order and
 * with repeats kept.
 */
#include "WrenBase/NetDriveUtil.h"

#include <arpa/inet.h>

#include <memory>

#include "krt/Network.h"

namespace Wren {
namespace Base {
namespace NetDriveUtil {

std::vector<std::string> GetAddressByName(const std::string& name) {
    std::vector<std::string> addresses;
    KRT_AddressInfo* list = nullptr;
    if (name.empty() || KRT_GetAddressInfo(name.c_str(), &list) != 0) {
        return addresses;
    }
    // Frees the list on every way out, also when adding a string throws.
    std::unique_ptr<KRT_AddressInfo, decltype(&KRT_FreeAddressInfo)> owner(list, &KRT_FreeAddressInfo);
    for (const KRT_AddressInfo* entry = list; entry != nullptr; entry = entry->next) {
        char text[INET6_ADDRSTRLEN];
        const char* written = nullptr;
        // The length must fit the family, 4 bytes or 16, because inet_ntop reads that many.
        // Entries of other kinds are skipped.
        if (entry->family == KRT_AF_INET && entry->addressLength == 4) {
            written = inet_ntop(AF_INET, entry->address, text, sizeof text);
        } else if (entry->family == KRT_AF_INET6 && entry->addressLength == 16) {
            written = inet_ntop(AF_INET6, entry->address, text, sizeof text);
        }
        if (written != nullptr) {
            addresses.emplace_back(written);
        }
    }
    return addresses;
}

}  // namespace NetDriveUtil
}  // namespace Base
}  // namespace Wren
