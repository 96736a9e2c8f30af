// The initial download of every element kind, end to end: the simulated
// server over real HTTP with two remote sites, the download manager's plans,
// the framework's workers, the element objects and factories, and the
// store. What the store holds per site and kind equals the server's model.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/InitialDownload.h"
#include "support/StoreSetUp.h"

namespace ElementFactoriesTest {
namespace {

using Inventory::CDownloadInventory;
using Inventory::CElementManagerInner;
using Inventory::ID;

// The one type that stands for the other elements in this test: the server generates it, the
// download list names it and the store is counted by it. The text "1026" in SetUp's remoteKinds
// has to follow when this changes, or the remote sites would no longer be set up for the kind that
// is compared.
constexpr comm_method::ResourceType kOtherType = comm_method::RESOURCE_OTHER_ELEMENT_1026;

// One kind as the store counts it on one site.
struct HeldKindStruct {
    const char* name;
    comm_method::ResourceType type;
    // Takes the site because one table row serves the comparison of the central site and of the
    // remote ones.
    std::function<std::size_t(ID site)> held;
};

// Turns a per-site getter of the store into a counter. Element is deduced from the getter's list
// argument, so a table row names just the getter. The list is local to the call, so a count shows
// the store at that moment and carries nothing over from an earlier site.
template <typename Element>
std::function<std::size_t(ID)> PerSite(void (CElementManagerInner::*list)(ID, CElementManagerInner::RefList<Element>&)
                                           const) {
    return [list](ID site) {
        CElementManagerInner::RefList<Element> elements;
        (CElementManagerInner::Instance().*list)(site, elements);
        return elements.size();
    };
}

std::size_t CamerasOf(ID site) {
    CElementManagerInner::RefList<Inventory::CCameraElement> cameras;
    CElementManagerInner::Instance().GetAllCameraElements(site, cameras);
    return cameras.size();
}

// The getter for other elements selects by type and takes no site, so the elements of all sites
// arrive together and are sorted out here by their workstation id. With three held on site 0 and
// two on site 1, OthersOf(1) sees five and returns 2.
std::size_t OthersOf(ID site) {
    CElementManagerInner::RefList<Inventory::COtherElement> others;
    CElementManagerInner::Instance().GetAllOtherElementByType(others, kOtherType);
    std::size_t count = 0;
    for (const auto& other : others) {
        count += other->GetWorkStationID() == site ? 1 : 0;
    }
    return count;
}

// Built on the first call and kept, so the returned reference stays valid. The type of a row is
// also the key for ServerCount and for the downloaded mark, so it must match what the getter
// beside it returns.
const std::vector<HeldKindStruct>& HeldKinds() {
    using Store = CElementManagerInner;
    static const std::vector<HeldKindStruct> kinds = {
        {"cameras", comm_method::RESOURCE_CAMERA, &CamerasOf},
        {"alarm inputs", comm_method::RESOURCE_ALARM_INPUT, PerSite(&Store::GetAllAlarmInputElements)},
        {"doors", comm_method::RESOURCE_DOOR, PerSite(&Store::GetAllDoorElements)},
        {"elevators", comm_method::RESOURCE_ELEVATOR, PerSite(&Store::GetAllElevatorElements)},
        {"radars", comm_method::RESOURCE_RADAR, PerSite(&Store::GetAllRadarElements)},
        {"third-party elements", comm_method::RESOURCE_THIRD_PARTY_ELEMENT, PerSite(&Store::GetAllThirdPartyElements)},
        {"other elements", kOtherType, &OthersOf},
    };
    return kinds;
}

class ElementDownloadE2eTest : public InventoryTest::CStoreSetUpTest {
protected:
    // The store must stand before the server starts, since StartCentralSim logs in to it through
    // the library set up here.
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.remoteKinds = "1001,1002,1003,1005,1006,1010,1026";
        setUp.runsDownloads = true;
        ASSERT_TRUE(SetUpStore(setUp));
        const auto options = InventoryTest::CCentralSimSession::EveryKindOptions(kOtherType);
        // Only the central server is configured: the remote sites' routes
        // come from the downloaded site list.
        ASSERT_TRUE(StartCentralSim(options, InventoryTest::CCentralSimSession::SiteRoutes::kFromSiteList));
    }

    // The type list sits in a singleton that outlives the test. Left in place it would replace the
    // fixed list that the second test depends on, and the result would vary with the order of the
    // tests.
    void TearDown() override {
        CStoreSetUpTest::TearDown();
        CDownloadInventory::Instance().SetDownloadResourceTypes({});
    }

    // Starts the initial download and waits, bounded, for the remote phase.
    static bool DownloadWithRemoteSites() { return InventoryTest::RunInitialDownload(std::chrono::seconds(30)); }

    // The expected number: records of the type in model 0 whose SiteID is the wanted site. A
    // record without a SiteID counts for site 0.
    std::size_t ServerCount(int type, ID site) {
        std::size_t count = 0;
        for (const CentralSim::RecordEntryStruct& entry : server->Model(0)->List(type)) {
            count += CentralSim::GetInt(*entry.record, "SiteID", 0) == site ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ElementDownloadE2eTest, EveryKindOfEverySiteEqualsTheServersModel) {
    CDownloadInventory::Instance().SetDownloadResourceTypes(
        {comm_method::RESOURCE_AREA, comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_ALARM_INPUT,
         comm_method::RESOURCE_DOOR, comm_method::RESOURCE_ELEVATOR, comm_method::RESOURCE_RADAR,
         comm_method::RESOURCE_THIRD_PARTY_ELEMENT, kOtherType});
    ASSERT_TRUE(DownloadWithRemoteSites());
    Wren::Base::Error::ErrorCode error;
    // Reports the download's own error text next to the count differences that follow from it.
    EXPECT_TRUE(CDownloadInventory::Instance().GetAsynInitDownloadResult(error)) << error.ToString();

    for (const CentralSim::SiteAddressStruct& site : server->Sites()) {
        for (const HeldKindStruct& kind : HeldKinds()) {
            const std::size_t expected = ServerCount(kind.type, site.siteId);
            EXPECT_EQ(kind.held(site.siteId), expected) << kind.name << " of site " << site.siteId;
            // Without this check a generator that made nothing would pass as 0 == 0. The remote
            // sites may lack a kind, so the demand is made for site 0 alone.
            if (site.siteId == 0) {
                EXPECT_GT(expected, 0u) << "the generator makes " << kind.name;
            }
            // External-platform elements are not served by the remote sites.
            if (site.siteId == 0 || kind.type != comm_method::RESOURCE_THIRD_PARTY_ELEMENT) {
                EXPECT_TRUE(Inventory::CAreaManager::Instance().GetSiteResourceIsDown(
                    site.siteId, Inventory::INVALID_ID, kind.type, true))
                    << kind.name << " of site " << site.siteId << " not marked downloaded";
            }
        }
    }
}

TEST_F(ElementDownloadE2eTest, TheFixedListBringsTheHostSitesKindsButAlarmInputs) {
    ASSERT_TRUE(DownloadWithRemoteSites());
    for (const HeldKindStruct& kind : HeldKinds()) {
        // No type list is set here, so the fixed list decides. Alarm inputs are expected to be
        // absent although the server has them.
        const std::size_t expected = kind.type == comm_method::RESOURCE_ALARM_INPUT ? 0 : ServerCount(kind.type, 0);
        EXPECT_EQ(kind.held(0), expected) << kind.name;
    }
    // The missing mark matters as much as the zero count: a marked site would pass for one that
    // has no alarm inputs.
    EXPECT_FALSE(Inventory::CAreaManager::Instance().GetSiteResourceIsDown(0, Inventory::INVALID_ID,
                                                                           comm_method::RESOURCE_ALARM_INPUT, true));
}

}  // namespace
}  // namespace ElementFactoriesTest
