#pragma once
// CMessageLoopForDeviceLogin: the worker loop on which device and storage
// server logins run. The plug-in starts it at every start and update and
// stops it when it stops working.

#include "WrenBase/MessageLoop.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CMessageLoopForDeviceLogin : public Wren::Base::CMessageLoopWorkThread,
                                   public Wren::Base::CSingleton<CMessageLoopForDeviceLogin> {
private:
    friend class Wren::Base::CSingleton<CMessageLoopForDeviceLogin>;
    CMessageLoopForDeviceLogin();
    ~CMessageLoopForDeviceLogin() override;
};

}  // namespace Inventory
