#pragma once
// CWebSockMessMgr: receives the messages the management service pushes over
// the framework's websocket channel and turns each into one update task on
// CMessageLoopForUpdate (Resource/ResourceSynchronization/UpdateTasks.h).
//
// It keeps no state, so its start and stop do nothing and messages are
// handled whenever the framework delivers them. The framework's channel
// (WrenHostDeck::CWebSocketSource) reaches the manager from the moment the
// manager exists: every pushed message, whatever its types, comes to
// OnWebSocketMessageCallback on the delivering thread, which only logs,
// copies the text into the task and posts it.

#include <string>
#include <vector>

#include "WrenBase/Singleton.h"

namespace Inventory {

// The plug-in's id, and the message types the framework's subscription list
// names (the dispatcher handles more: see OnWebSocketMessageCallback).
extern const char* const kplugin_id;
extern const std::vector<int> ktype_list;

class CWebSockMessMgr : public Wren::Base::CSingleton<CWebSockMessMgr> {
public:
    // Websocket message type of messages that carry nothing for the plug-in.
    static constexpr int kIgnoredWebsocketType = 2;

    // Does nothing; true.
    bool InitManager();
    // Does nothing.
    void UnInitManager();

    // One pushed message: websocket message type 2 is ignored; otherwise the
    // message type picks the task (3 resource change, queued with priority;
    // 4 status change; 16 and 17 user preferences; 102 wake-up state; 103
    // deletion; 210400 intrusion states; 220003 third-party states; 240003
    // e-map changes); any other type is only logged.
    void OnWebSocketMessageCallback(const std::string& str_raw_msg, int msg_type, int websocket_msg_type);

private:
    friend class Wren::Base::CSingleton<CWebSockMessMgr>;
    CWebSockMessMgr();
    virtual ~CWebSockMessMgr();
};

}  // namespace Inventory
