#include "WrenBase/RefCountedThreadSafe.h"

namespace Wren {
namespace Base {

// Out of line so that the vtable has one home, in this library.
CRefCountedThreadSafe::~CRefCountedThreadSafe() = default;

}  // namespace Base
}  // namespace Wren
