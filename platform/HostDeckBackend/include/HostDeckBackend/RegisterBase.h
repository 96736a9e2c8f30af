#pragma once
// CRegisterBase: the base of a plug-in's registration with the client
// framework, through which the framework hands it pushed websocket messages.
//
// Virtual slots, in order: destructor, OnWebSocketMessageCallback.

#include <string>

namespace WrenHostDeck {

class CRegisterBase {
public:
    virtual ~CRegisterBase() = default;

    // One pushed message: its raw JSON text, its message type (what it is
    // about) and its websocket message type (the transport kind). A
    // registration that does not listen ignores it.
    virtual void OnWebSocketMessageCallback(const std::string& rawMessage, int msgType, int wsMsgType) {
        static_cast<void>(rawMessage);
        static_cast<void>(msgType);
        static_cast<void>(wsMsgType);
    }
};

}  // namespace WrenHostDeck
