#include "WebSocket/MessageLoopForUpdate.h"

namespace Inventory {

CMessageLoopForUpdate::CMessageLoopForUpdate() : CMessageLoopWorkThread("CMessageLoopForUpdate") {}

CMessageLoopForUpdate::~CMessageLoopForUpdate() = default;

}  // namespace Inventory
