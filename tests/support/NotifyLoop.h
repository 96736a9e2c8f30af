#pragma once
// Test helpers for the notification loop (Wren::Base::CMessageLoopForNotify).

#include <chrono>

namespace TestSupport {

// Waits until every task queued on the notification loop before the call has
// run (every notice queued so far has been delivered). False on time-out or
// when called from the loop's own thread.
bool FlushNotifyLoop(std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs every delayed task of the notification loop (destroy tasks above all)
// now, in post order, after the notices queued before them, and waits until
// they have run. False on time-out or when called from the loop's own thread.
bool RunDelayedTasksNow(std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace TestSupport
