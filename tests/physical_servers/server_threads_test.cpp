// Readers racing the download worker: the server entities and the manager
// are read from other plug-ins' threads while descriptions are applied and
// remote login-only servers come and go. Run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ServersFixture.h"

namespace PhysicalServersTest {
namespace {

constexpr int kRounds = 300;

class ServerThreadsTest : public CServersTest {};

TEST_F(ServerThreadsTest, EntityReadersRaceTheirModificationsConcurrently) {
    const auto storage = Manager().CreateStorageServer(Storage(1));
    const auto media = Manager().CreateStreamMediaServer(StreamMedia(4));
    const auto audit = Manager().CreateAuditSystemServer(Audit(6));
    Manager().CreateIntelligentServer(Intelligent(3, 1, 1));
    const auto intelligent = Manager().FindIntelligentServerByID(3);

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i) {
            const std::string name = "name-" + std::to_string(i);
            storage->ModifyBasicInfo(Storage(1, name));
            storage->SetGuid("guid-" + std::to_string(i));
            storage->SetAbilitySet({i});
            media->ModifyBasicInfo(name, "10.2.0." + std::to_string(i % 250 + 1), 554);
            media->SetNetState(i % 2 == 0);
            audit->ModifyBasicInfo(Audit(6, name, i % 2 == 0));
            intelligent->ModifyBasicInfo(Intelligent(3, 1, 1, name));
            intelligent->SetGroupFaceMatchLibGUID(7, name);
        }
        done = true;
    });
    std::size_t seen = 0;
    while (!done) {
        std::vector<std::int32_t> abilities;
        storage->GetAbilitySet(abilities);
        seen += storage->GetName().size() + storage->GetGuid().size() + storage->GetDescription().str_name.size();
        seen += storage->GetLoginParam()->GetVal_strLoginAddress().size();
        seen += media->GetName().size() + media->GetAddress().size() + (media->GetNetState() ? 1 : 0);
        seen += audit->GetName().size() + audit->GetAddress().size() + (audit->GetNetState() ? 1 : 0);
        seen += intelligent->GetName().size() + intelligent->GetGroupFaceMatchLibGUID(7).size();
    }
    writer.join();
    EXPECT_GT(seen, 0u);
    EXPECT_EQ(storage->GetName(), "name-" + std::to_string(kRounds - 1));
}

TEST_F(ServerThreadsTest, RemoteLoginServersComeAndGoWhileOthersReadThemConcurrently) {
    constexpr Inventory::ID kSite = 5;
    std::atomic<bool> done{false};
    std::thread creator([&] {
        auto login = std::make_shared<Inventory::CLoginParam>();
        login->SetVal_strLoginAddress("172.16.0.1");
        for (int i = 1; i <= 2 * static_cast<int>(Inventory::CServerManager::kRemoteLoginCapacity); ++i) {
            Manager().SetServerLoginParam(login, kSite, static_cast<ID>(i), Inventory::StorageMediaType{1});
        }
        done = true;
    });
    std::thread deleter([&] {
        while (!done) {
            Manager().DeleteStorageServer(kSite, 3);
        }
    });
    while (!done) {
        std::vector<Inventory::CServerManager::StorageServerRef> held;
        Manager().FindStorageServerByWorkStationID(held, kSite, false);
        for (const auto& server : held) {
            server->GetUserID();  // marks it used
            server->GetLoginParam();
        }
    }
    creator.join();
    deleter.join();
    std::vector<Inventory::CServerManager::StorageServerRef> held;
    Manager().FindStorageServerByWorkStationID(held, kSite, false);
    EXPECT_LE(held.size(), Inventory::CServerManager::kRemoteLoginCapacity);
    EXPECT_EQ(Manager().GetRemoteLoginKeys().size(), held.size()) << "the list tracks the map";
}

}  // namespace
}  // namespace PhysicalServersTest
