#include "support/NotifyLoop.h"

#include "WrenBase/MessageLoopForNotify.h"

namespace TestSupport {

bool FlushNotifyLoop(std::chrono::milliseconds timeout) {
    return Wren::Base::CMessageLoopForNotify::Instance().WaitUntilIdle(timeout);
}

bool RunDelayedTasksNow(std::chrono::milliseconds timeout) {
    return Wren::Base::CMessageLoopForNotify::Instance().RunDelayedTasksNow(timeout);
}

}  // namespace TestSupport
