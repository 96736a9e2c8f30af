// Many clients at once against live model edits; run under ThreadSanitizer.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "SimFixture.h"

namespace SimTest {
namespace {

using CentralSim::Paths::kAreas;

// Runs six clients against one server with four io threads while an editor thread keeps changing
// the model. The fixture starts the server without logging in, so the session count at the end
// comes from the client threads alone. Clients only raise an atomic counter; the checks run on the
// main thread after the threads are joined. The editor is stopped last, so its edits go on for as
// long as clients are asking.
class ConcurrencyTest : public CSimServerTest {
protected:
    void SetUp() override {
        CentralSim::ServerOptionsStruct options = SmallServerOptions();
        options.ioThreads = 4;
        StartServer(options);
    }
};

TEST_F(ConcurrencyTest, ConcurrentClientsPageWhileTheModelChanges) {
    constexpr int kClients = 6;
    constexpr int kRounds = 15;
    std::atomic<int> failures{0};
    std::atomic<bool> editing{true};

    std::thread editor([&] {
        CentralSim::AreaSpecStruct spec;
        spec.parentId = 1;
        // Ids start at 1000, clear of the 21 areas already there, and each is removed before the
        // next is added, so a reader sees a total of 21 or 22.
        for (std::uint32_t id = 1000; editing.load(); ++id) {
            spec.id = id;
            spec.name = "Extra " + std::to_string(id);
            server_->Model()->Add(CentralSim::ResourceTypes::kArea, id, CentralSim::MakeAreaRecord(spec));
            server_->Model()->Remove(CentralSim::ResourceTypes::kArea, id);
            // No fault is added in this test, so this takes nothing and only keeps the fault list
            // busy from another thread.
            server_->Faults().Take({"GET", "/elsewhere", 1, 0});
        }
    });
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            CSimClient client("127.0.0.1", server_->Port());
            if (!client.Login(kUser, kPassword)) {
                ++failures;
                return;
            }
            for (int round = 0; round < kRounds; ++round) {
                const ResponseStruct answer = client.Send("GET", kAreas, AreaPageBody(1 + round % 3, 8));
                // A missing total reads as -1, which falls below 21 and counts as a failure.
                const std::int64_t total = CentralSim::GetInt(answer.json, "/ResponseStatus/Data/AreaList/TotalNum", -1);
                if (answer.status != 200 || answer.ErrorCode() != 0 || total < 21 || total > 22) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    editing = false;
    editor.join();

    EXPECT_EQ(failures.load(), 0);
    // 6 x (15 + 1) = 96: each client's login is journaled along with its 15 pages.
    EXPECT_EQ(server_->Journal().Size(), static_cast<std::size_t>(kClients * (kRounds + 1)));
    EXPECT_EQ(server_->Sessions()->Count(), static_cast<std::size_t>(kClients));
}

}  // namespace
}  // namespace SimTest
