#pragma once
// Random identifiers.

#include <string>

namespace Wren {
namespace Base {
namespace GuidUtil {

// A new random (version 4, RFC 4122) GUID in lower case,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" with y one of 8, 9, a, b.
std::string CreateGuid();

}  // namespace GuidUtil
}  // namespace Base
}  // namespace Wren
