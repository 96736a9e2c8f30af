#pragma once
// CMessageLoopForNotify: the process-wide loop on which observers receive
// their notices (CObserverableWrap::AddToNotifyQueue) and on which removed
// entities are released late (PostDelayTask).
//
// It runs from its creation on, delivers tasks first in, first out whatever
// thread posted them, and is never stopped: Stop() does nothing, so a late
// notice or destroy task always finds it. Flush it in tests with
// WaitUntilIdle() and RunDelayedTasksNow().

#include "WrenBase/MessageLoop.h"
#include "WrenBase/Singleton.h"

namespace Wren {
namespace Base {

class CMessageLoopForNotify : public CMessageLoopWorkThread, public CSingleton<CMessageLoopForNotify> {
public:
    // Lives as long as the process: no Stop.
    void Stop() override;

private:
    friend class CSingleton<CMessageLoopForNotify>;
    CMessageLoopForNotify();
    ~CMessageLoopForNotify() override;
};

// Holds the notification loop's wake-ups for this thread's notices while it
// lives (CMessageLoopBase::CHeldWakes): declared around the application of
// one page of changes, it hands the page's notices over with one wake-up.
// The notices, their order and their observers stay the same.
class CNoticeBatch : public CMessageLoopBase::CHeldWakes {
public:
    CNoticeBatch() : CHeldWakes(CMessageLoopForNotify::Instance()) {}
};

}  // namespace Base
}  // namespace Wren
