#pragma once
// CWebSockMessMgr: receives the messages the management service pushes over
// the framework's websocket channel. It keeps no state, so its start and stop
// do nothing and messages are handled whenever the framework delivers them.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CWebSockMessMgr : public Wren::Base::CSingleton<CWebSockMessMgr> {
public:
    // Does nothing; true.
    bool InitManager();
    // Does nothing.
    void UnInitManager();

private:
    friend class Wren::Base::CSingleton<CWebSockMessMgr>;
    CWebSockMessMgr() = default;
    virtual ~CWebSockMessMgr() = default;
};

}  // namespace Inventory
