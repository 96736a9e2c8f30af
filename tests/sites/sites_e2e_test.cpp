// The initial download with remote sites, end to end: the simulated server
// over real HTTP with two remote listeners, the download manager's initial
// download and remote-site phase, the site list and the area trees.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadInventory.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/NotifyLoop.h"

namespace SitesTest {
namespace {

using Inventory::CAreaManager;
using Inventory::CDownloadInventory;
using Inventory::CWorkStationManager;
namespace fs = std::filesystem;

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "sites-e2e-pw";

// Declares the area kind as downloadable from remote sites.
void DeclareRemoteAreas(const fs::path& folder) {
    const fs::path file = folder / "remote.json";
    std::ofstream(file) << R"({"PublishAPI":{"PluginID":"other.plugin","ToPlugin":[{"PluginID":"inventory.c",)"
                           R"("Description":{"ResourceUserDefined":{"ExtendSourceType":{"SupportRemote":"1010"}}}}]}})";
    WrenHostDeck::CFrameworkManagerInterface::Instance().RegisterPublishAPIFile("inventory.c", file.string());
    Inventory::CIndustryConnectManager::Instance().Init();
}

class SitesE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sites_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        DeclareRemoteAreas(m_folder);
        ResetModel();

        CentralSim::ServerOptionsStruct options;
        options.users = {{kUser, kPassword, 7, {"10"}}};
        options.generator.rootAreas = 1;
        options.generator.areaDepth = 2;
        options.generator.areaFanOut = 2;
        options.generator.remoteSites = 2;
        options.generator.camerasPerArea = 0;
        options.generator.doorsPerArea = 0;
        options.generator.alarmInputsPerArea = 0;
        server = std::make_unique<CentralSim::CServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;

        // Only the central server is configured: the remote sites' routes
        // come from the downloaded site list.
        const std::string config = R"({"Server":{"Scheme":"http","Host":"127.0.0.1","Port":)" +
                                   std::to_string(server->Port()) + R"(},"UserName":")" + kUser +
                                   R"(","Password":")" + kPassword + R"("})";
        ASSERT_TRUE(Keystone::InitKeystone(nullptr, config));
        Wren::Base::Error::ErrorCode loginError;
        ASSERT_TRUE(Keystone::CLoginManager::Instance().Login(loginError)) << loginError.ToString();
    }

    void TearDown() override {
        CDownloadInventory::Instance().UninitManager();
        Keystone::CLoginManager::Instance().Logout();
        Keystone::SetKeystoneConfig(nullptr);
        Keystone::CNetCommManager::Instance().Configure(Keystone::CKeystoneConfig());
        if (server) {
            server->Stop();
        }
        ResetModel();
        WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    static void ResetModel() {
        CWorkStationManager::Instance().UninitManager();
        CAreaManager::Instance().UnInit();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    // Starts the initial download and waits, bounded, for the remote phase.
    static bool DownloadWithRemoteSites() {
        CDownloadInventory& manager = CDownloadInventory::Instance();
        manager.InitManager();
        manager.AsynStartInitDownload();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!manager.IsResourceInitDownloadSuccess()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::size_t ServerAreasOf(std::uint32_t site) {
        std::size_t count = 0;
        for (const CentralSim::RecordEntryStruct& entry : server->Model(0)->List(CentralSim::ResourceTypes::kArea)) {
            count += CentralSim::GetInt(*entry.record, "SiteID", -1) == site ? 1 : 0;
        }
        return count;
    }

    fs::path m_folder;
    std::unique_ptr<CentralSim::CServer> server;
};

TEST_F(SitesE2eTest, TheInitialDownloadBringsTheSitesTheirRoutesAndTheRemoteAreaTrees) {
    ASSERT_TRUE(DownloadWithRemoteSites());
    Wren::Base::Error::ErrorCode error;
    EXPECT_TRUE(CDownloadInventory::Instance().GetAsynInitDownloadResult(error)) << error.ToString();

    std::vector<CWorkStationManager::WorkStationRef> sites;
    CWorkStationManager::Instance().GetAllWorkStations(sites);
    ASSERT_EQ(sites.size(), 3u);
    for (const CentralSim::SiteAddressStruct& listener : server->Sites()) {
        ASSERT_TRUE(CWorkStationManager::Instance().FindWorkStationByID(listener.siteId)) << listener.siteId;
        std::vector<CAreaManager::AreaRef> areas;
        ASSERT_TRUE(CAreaManager::Instance().GetAllAreas(areas, listener.siteId));
        EXPECT_EQ(areas.size(), ServerAreasOf(listener.siteId)) << "site " << listener.siteId;
        EXPECT_GT(areas.size(), 0u);
        if (listener.siteId == 0) {
            continue;
        }
        Keystone::SiteEndpointStruct route;
        ASSERT_TRUE(Keystone::CNetCommManager::Instance().GetSiteRouting().Lookup(listener.siteId, route));
        EXPECT_EQ(route.scheme, "http");
        EXPECT_EQ(route.host, listener.address);
        EXPECT_EQ(route.port, listener.port);
    }
}

TEST_F(SitesE2eTest, ARemoteListenerAnswersThroughItsDownloadedRouteWithItsOwnLogin) {
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CWorkStationManager::Instance().DownloadWorkstations(error)) << error.ToString();
    const CentralSim::SiteAddressStruct remote = server->Sites().at(1);
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method("GET");
    send->SetVal_URL(Inventory::CmsStationList::kSitesPath);
    send->SetVal_Request_Data(R"({"SiteRequest":{"ClientResourceVersion":-1}})");
    ASSERT_TRUE(Keystone::CNetCommManager::Instance().ClientSynSend(recv, send, remote.siteId));
    bool remoteAnswered = false;
    for (const CentralSim::JournalEntryStruct& entry : server->Journal().ForPath(Inventory::CmsStationList::kSitesPath)) {
        remoteAnswered = remoteAnswered || entry.listenerSiteId == remote.siteId;
    }
    EXPECT_TRUE(remoteAnswered);
    Inventory::CmsStationList list;
    EXPECT_TRUE(Inventory::CmsStationList::ParseRawStationData(list, recv->GetVal_Receive_Data()));
}

}  // namespace
}  // namespace SitesTest
