#include "WebSocket/RegisterToFrame.h"

#include "WebSocket/WebSockMessMgr.h"

namespace Inventory {

void CRegisterToFrame::OnWebSocketMessageCallback(const std::string& rawMessage, int msgType, int wsMsgType) {
    CWebSockMessMgr::Instance().OnWebSocketMessageCallback(rawMessage, msgType, wsMsgType);
}

}  // namespace Inventory
