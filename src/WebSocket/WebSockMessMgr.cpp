#include "WebSocket/WebSockMessMgr.h"

namespace Inventory {

bool CWebSockMessMgr::InitManager() { return true; }

void CWebSockMessMgr::UnInitManager() {}

}  // namespace Inventory
