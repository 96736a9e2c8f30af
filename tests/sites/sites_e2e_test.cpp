// The initial download with remote sites, end to end: the simulated server
// over real HTTP with two remote listeners, the download manager's initial
// download and remote-site phase, the site list and the area trees.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/InitialDownload.h"
#include "support/StoreSetUp.h"

namespace SitesTest {
namespace {

using Inventory::CAreaManager;
using Inventory::CDownloadInventory;
using Inventory::CWorkStationManager;

// Every test starts with a prepared store and a logged-in client, but nothing downloaded yet: each
// test triggers its own download.
class SitesE2eTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = InventoryTest::Part::kAreas | InventoryTest::Part::kSites;
        // The area kind is declared as downloadable from remote sites.
        setUp.remoteKinds = "1010";
        setUp.runsDownloads = true;
        ASSERT_TRUE(SetUpStore(setUp));
        // The bare options turn off cameras, doors and alarm inputs, leaving areas as the content.
        // With two remote sites there are three listeners in all, counting the central one, which
        // is the number of work stations expected below.
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.areaDepth = 2;
        options.generator.areaFanOut = 2;
        options.generator.remoteSites = 2;
        // Only the central server is configured: the remote sites' routes
        // come from the downloaded site list.
        ASSERT_TRUE(StartCentralSim(options, InventoryTest::CCentralSimSession::SiteRoutes::kFromSiteList));
    }

    // Starts the initial download and waits, bounded, for the remote phase.
    static bool DownloadWithRemoteSites() { return InventoryTest::RunInitialDownload(std::chrono::seconds(20)); }

    // The expected count is read from the central server's model, which lists the areas of every
    // site, and not written as a number, so it follows the generator options. A record without a
    // SiteID reads as -1 and is counted for no site.
    std::size_t ServerAreasOf(std::uint32_t site) {
        std::size_t count = 0;
        for (const CentralSim::RecordEntryStruct& entry : server->Model(0)->List(CentralSim::ResourceTypes::kArea)) {
            count += CentralSim::GetInt(*entry.record, "SiteID", -1) == site ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SitesE2eTest, TheInitialDownloadBringsTheSitesTheirRoutesAndTheRemoteAreaTrees) {
    ASSERT_TRUE(DownloadWithRemoteSites());
    Wren::Base::Error::ErrorCode error;
    // An expectation only: if the download reports an error its text is printed, and the checks
    // below still show how far it got.
    EXPECT_TRUE(CDownloadInventory::Instance().GetAsynInitDownloadResult(error)) << error.ToString();

    std::vector<CWorkStationManager::WorkStationRef> sites;
    CWorkStationManager::Instance().GetAllWorkStations(sites);
    ASSERT_EQ(sites.size(), 3u);
    for (const CentralSim::SiteAddressStruct& listener : server->Sites()) {
        ASSERT_TRUE(CWorkStationManager::Instance().FindWorkStationByID(listener.siteId)) << listener.siteId;
        std::vector<CAreaManager::AreaRef> areas;
        ASSERT_TRUE(CAreaManager::Instance().GetAllAreas(areas, listener.siteId));
        EXPECT_EQ(areas.size(), ServerAreasOf(listener.siteId)) << "site " << listener.siteId;
        // Without this, a site with no areas on either side would pass the comparison above as 0
        // equal to 0.
        EXPECT_GT(areas.size(), 0u);
        // The central server's route comes from the configuration and not from the site list, so
        // the route checks cover the remote sites only.
        if (listener.siteId == 0) {
            continue;
        }
        Keystone::SiteEndpointStruct route;
        ASSERT_TRUE(Keystone::CNetCommManager::Instance().GetSiteRouting().Lookup(listener.siteId, route));
        // Site records name no scheme; http here is the central server's, carried over to the
        // remote routes.
        EXPECT_EQ(route.scheme, "http");
        EXPECT_EQ(route.host, listener.address);
        EXPECT_EQ(route.port, listener.port);
    }
}

TEST_F(SitesE2eTest, ARemoteListenerAnswersThroughItsDownloadedRouteWithItsOwnLogin) {
    Wren::Base::Error::ErrorCode error;
    // The fixture configures no remote routes, so the site list has to be downloaded first; until
    // then the client has no address for the remote site.
    ASSERT_TRUE(CWorkStationManager::Instance().DownloadWorkstations(error)) << error.ToString();
    // Uses at(), so a server with fewer than two listeners fails the test with an exception
    // instead of reading past the end.
    const CentralSim::SiteAddressStruct remote = server->Sites().at(1);
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method("GET");
    send->SetVal_URL(Inventory::CmsStationList::kSitesPath);
    send->SetVal_Request_Data(R"({"SiteRequest":{"ClientResourceVersion":-1}})");
    ASSERT_TRUE(Keystone::CNetCommManager::Instance().ClientSynSend(recv, send, remote.siteId));
    // A good answer does not show who gave it, as the central server serves the same path. The
    // journal already holds the central entry from the download above, so the loop looks for one
    // recorded by the remote listener.
    bool remoteAnswered = false;
    for (const CentralSim::JournalEntryStruct& entry : server->Journal().ForPath(Inventory::CmsStationList::kSitesPath)) {
        remoteAnswered = remoteAnswered || entry.listenerSiteId == remote.siteId;
    }
    EXPECT_TRUE(remoteAnswered);
    Inventory::CmsStationList list;
    // The parser accepts only an answer with error code 0, so this also shows that the remote
    // listener did not refuse the request.
    EXPECT_TRUE(Inventory::CmsStationList::ParseRawStationData(list, recv->GetVal_Receive_Data()));
}

}  // namespace
}  // namespace SitesTest
