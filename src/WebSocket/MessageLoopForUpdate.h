#pragma once
// CMessageLoopForUpdate: the worker loop on which the websocket update tasks
// run, one at a time. Created by its first user (the start-up sequence or the
// first dispatched message); the plug-in starts it at every start and update
// and stops it when it stops working.

#include "WrenBase/MessageLoop.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CMessageLoopForUpdate : public Wren::Base::CMessageLoopWorkThread,
                              public Wren::Base::CSingleton<CMessageLoopForUpdate> {
private:
    friend class Wren::Base::CSingleton<CMessageLoopForUpdate>;
    CMessageLoopForUpdate();
    ~CMessageLoopForUpdate() override;
};

}  // namespace Inventory
