#pragma once
// CRegisterToFrame: the framework registration object of the plug-in. It
// forwards each pushed message to the websocket message manager. The plug-in
// itself creates and subscribes none: the framework's channel reaches the
// manager directly (WebSocket/WebSockMessMgr.h).

#include <string>

#include "HostDeckBackend/RegisterBase.h"

namespace Inventory {

class CRegisterToFrame : public WrenHostDeck::CRegisterBase {
public:
    ~CRegisterToFrame() override = default;

    void OnWebSocketMessageCallback(const std::string& rawMessage, int msgType, int wsMsgType) override;
};

}  // namespace Inventory
