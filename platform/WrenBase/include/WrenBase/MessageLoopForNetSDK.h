#pragma once
// CMessageLoopForNetSDK: the process-wide loop on which device-SDK exception
// reports are handled. Started at every start and update of the plug-in and
// stopped at every stop (see CMessageLoopWorkThread for what repeats do);
// reports posted while it is stopped are refused and dropped.

#include "WrenBase/MessageLoop.h"
#include "WrenBase/Singleton.h"

namespace Wren {
namespace Base {

class CMessageLoopForNetSDK : public CMessageLoopWorkThread, public CSingleton<CMessageLoopForNetSDK> {
private:
    friend class CSingleton<CMessageLoopForNetSDK>;
    CMessageLoopForNetSDK();
    ~CMessageLoopForNetSDK() override;
};

}  // namespace Base
}  // namespace Wren
