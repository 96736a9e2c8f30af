#pragma once
// Host-name resolution for the library's logins.

#include <string>
#include <vector>

namespace Wren {
namespace Base {
namespace NetDriveUtil {

// The addresses of a host name as texts ("10.0.0.5", "fe80::1"), in the
// resolver's order; empty when the name is empty or cannot be resolved.
// Answers come from krt's hosts table when it lists the name (krt/HostsTable.h).
std::vector<std::string> GetAddressByName(const std::string& name);

}  // namespace NetDriveUtil
}  // namespace Base
}  // namespace Wren
