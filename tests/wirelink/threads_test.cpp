// Documents share nothing, and the time-out factor may be set while other
// threads compute time-outs.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Wirelink/ClientSendInfo.h"
#include "Wirelink/NetlibWrapper.h"
#include "Wirelink/RapidJsonProto.h"

namespace {

// Checks two kinds of concurrent use: documents built, written out and parsed again on four
// threads at once, and a time-out computed in a loop while the main thread keeps changing its
// factor. The workers only count mismatches in an atomic, and the main thread compares that count
// with zero after joining them.
TEST(WirelinkThreads, DocumentsOnSeparateThreadsAreIndependent) {
    constexpr int kThreads = 4;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 50; ++round) {
                Wirelink::CRapidJsonProto doc;
                for (int i = 1; i <= 20; ++i) {
                    doc.set_v("/L/E[" + std::to_string(i) + "]/ID", t * 1000 + i);
                }
                Wirelink::CRapidJsonProto parsed;
                parsed.parse(doc.get_str(0));
                for (int i = 1; i <= 20; ++i) {
                    if (parsed.get_int("/L/E[" + std::to_string(i) + "]/ID", -1) != t * 1000 + i) {
                        ++wrong;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(WirelinkThreads, TimeoutFactorSetWhileRequestsReadIt) {
    // The factor is shared by the whole process, so it is put back for later tests.
    const int saved = Wirelink::NetlibWrapper::GetTimeoutFactor();
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::thread reader([&] {
        Wirelink::CClientSendInfo send;
        send.SetVal_Timeout(1000);
        while (!stop.load()) {
            const unsigned timeout = send.GetEffectiveTimeoutMs();
            // With 1000 set, factor 3 gives 3000 and -1 leaves 1000; no mixture of the two may
            // appear.
            if (timeout != 1000 && timeout != 3000) {
                ++unexpected;
            }
        }
    });
    for (int i = 0; i < 2000; ++i) {
        Wirelink::NetlibWrapper::SetTimeoutFacotor(i % 2 == 0 ? 3 : -1);
    }
    // The reader ends before the saved factor returns, since it accepts only the results of 3 and
    // -1.
    stop = true;
    reader.join();
    Wirelink::NetlibWrapper::SetTimeoutFacotor(saved);
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
