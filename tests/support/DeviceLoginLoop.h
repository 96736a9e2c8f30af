#pragma once
// Test helper for the device-login loop (Inventory::CMessageLoopForDeviceLogin).

#include <chrono>
#include <future>
#include <memory>

#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "WrenBase/Task.h"

namespace InventoryTest {

// Waits until every task posted to the device-login loop before the call has
// run; false when the loop refused the task or the bound passed.
inline bool FlushLoginLoop(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    if (!Inventory::CMessageLoopForDeviceLogin::Instance().PostTask(
            Wren::Base::MakeTask([done] { done->set_value(); }))) {
        return false;
    }
    return ran.wait_for(bound) == std::future_status::ready;
}

}  // namespace InventoryTest
