#include "WrenBase/MessageLoopForNotify.h"

namespace Wren {
namespace Base {

CMessageLoopForNotify::CMessageLoopForNotify() : CMessageLoopWorkThread("CMessageLoopForNotify", false) { Start(); }

// Never runs: the singleton is leaked at exit.
CMessageLoopForNotify::~CMessageLoopForNotify() = default;

void CMessageLoopForNotify::Stop() {}

}  // namespace Base
}  // namespace Wren
