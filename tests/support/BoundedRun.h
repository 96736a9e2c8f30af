#pragma once
// Runs a body that must not hang (a call that might deadlock) on a thread of
// its own and waits for it, bounded.
//
//   InventoryTest::RunBounded("the nested synchronisation", [&] { ... });
//
// A body still running after the bound is taken for a deadlock: its thread
// can be neither joined nor left behind safely, so the process ends with a
// message naming the test and `what`, and the test run fails instead of
// hanging. Failed expectations inside the body are reported as usual.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>

namespace InventoryTest {

template <typename Body>
void RunBounded(const char* what, Body body, std::chrono::seconds bound = std::chrono::seconds(30)) {
    std::packaged_task<void()> task(std::move(body));
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(bound) != std::future_status::ready) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "%s: %s has not returned after %lld s, deadlock suspected\n",
                     test != nullptr ? test->name() : "?", what, static_cast<long long>(bound.count()));
        std::fflush(stderr);
        std::abort();
    }
    runner.join();
    done.get();
}

}  // namespace InventoryTest
