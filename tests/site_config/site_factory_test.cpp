// The site list applied by the site factory after changes on the simulated
// server (added, modified and deleted sites over real HTTP), and the
// remote-site factory applying what remote sites reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/SiteFactory.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "SiteConfigFixture.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Generator.h"
#include "support/LogCapture.h"

namespace SiteConfigTest {
namespace {

using Inventory::CAreaManager;
using Inventory::CmsArea;
using Inventory::CmsRemoteSiteResourceList;
using Inventory::CmsStationList;
using Inventory::CStationFactory;
using Inventory::CWorkStationManager;
using Inventory::ID;

constexpr const char* kInfo = "ClientInventoryInfo";

class SiteChangesTest : public CentralServerTest {
protected:
    static std::vector<ID> HeldSiteIds() {
        std::vector<CWorkStationManager::WorkStationRef> sites;
        CWorkStationManager::Instance().GetAllWorkStations(sites);
        std::vector<ID> ids;
        for (const auto& site : sites) {
            ids.push_back(site->GetID());
        }
        return ids;
    }
    static bool Routed(ID site, Keystone::SiteEndpointStruct* endpoint = nullptr) {
        Keystone::SiteEndpointStruct found;
        const bool routed = Keystone::CNetCommManager::Instance().GetSiteRouting().Lookup(site, found);
        if (endpoint != nullptr) {
            *endpoint = found;
        }
        return routed;
    }
};

TEST_F(SiteChangesTest, AddedModifiedAndDeletedSitesReachTheManagerAndTheRoutes) {
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CWorkStationManager::Instance().DownloadWorkstations(error)) << error.ToString();
    ASSERT_EQ(HeldSiteIds(), (std::vector<ID>{0, 1, 2}));
    ASSERT_TRUE(Routed(2));
    const int version = Central().Version();

    CentralSim::SiteSpecStruct added;
    added.id = 7;
    added.name = "Harbour";
    added.guid = "guid-7";
    added.port = 8443;
    std::string failure;
    ASSERT_TRUE(Central().Add(CentralSim::ResourceTypes::kSite, 7, CentralSim::MakeSiteRecord(added), &failure))
        << failure;
    ASSERT_TRUE(Central().Modify(CentralSim::ResourceTypes::kSite, 1, Json(R"({"Name":"Renamed","SoftVersion":"V9"})"),
                                 &failure))
        << failure;
    ASSERT_TRUE(Central().Remove(CentralSim::ResourceTypes::kSite, 2, &failure)) << failure;

    InventoryTest::LogCapture capture;
    CmsStationList changes;
    ASSERT_TRUE(CmsStationList::GetCmsStationList(changes, version));
    ASSERT_EQ(changes.station_list.size(), 3u) << "only the changed sites";
    ASSERT_TRUE(CStationFactory::CreateStationFromRawData(&changes));

    EXPECT_EQ(HeldSiteIds(), (std::vector<ID>{0, 1, 7}));
    const auto renamed = CWorkStationManager::Instance().FindWorkStationByID(1);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetName(), "Renamed");
    EXPECT_EQ(renamed->GetSoftVersion(), "V9");
    EXPECT_EQ(CWorkStationManager::Instance().FindWorkStationByID(7)->GetName(), "Harbour");

    Keystone::SiteEndpointStruct route;
    ASSERT_TRUE(Routed(7, &route));
    EXPECT_EQ(route.host, "127.0.0.1");
    EXPECT_EQ(route.port, 8443);
    EXPECT_FALSE(Routed(2)) << "a deleted site loses its downloaded route";

    EXPECT_TRUE(
        capture.Contains(kInfo, "[CreateStationFromRawData]Method 1 Station [Workstationid: 1][name: Renamed]"));
    EXPECT_TRUE(capture.Contains(kInfo, "[CreateStationFromRawData]Method 2 Station [Workstationid: 2][name: "));
    EXPECT_TRUE(
        capture.Contains(kInfo, "[CreateStationFromRawData]Method 0 Station [Workstationid: 7][name: Harbour]"));
    EXPECT_TRUE(capture.Contains(kInfo, "[ParseRawStationData]permission type:1,2,3,ID:7"));
    EXPECT_TRUE(capture.Contains(kInfo, "[GetCmsStationList][CmsStationList::GetCmsStationList] success"));
}

TEST_F(SiteChangesTest, ARefusedSiteListIsAFailureThatKeepsTheSitesHeld) {
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CWorkStationManager::Instance().DownloadWorkstations(error));
    FailNext(CentralSim::Paths::kSites, CentralSim::FaultKind::kErrorEnvelope, 12);
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(CWorkStationManager::Instance().DownloadWorkstations(error));
    EXPECT_EQ(error.GetSubError(), 12);
    EXPECT_EQ(HeldSiteIds(), (std::vector<ID>{0, 1, 2}));
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "[CmsStationList::GetCmsStationList] failed, [MainError: 20],[SubError: 12]"));
}

TEST_F(SiteChangesTest, AnUnknownMethodIsIgnored) {
    CmsStationList list;
    ASSERT_TRUE(CmsStationList::ParseRawStationData(
        list, R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"SiteList":{"Site":[)"
              R"({"ID":4,"Name":"Four","Method":3},{"ID":5,"Name":"Five","Method":0}]}}}})"));
    CStationFactory::CreateStationFromRawData(&list);
    EXPECT_FALSE(CWorkStationManager::Instance().FindWorkStationByID(4));
    EXPECT_TRUE(CWorkStationManager::Instance().FindWorkStationByID(5));
}

// --- The remote-site factory --------------------------------------------------

CmsArea RemoteArea(ID id, ID recordSite, ID parent, const std::string& name, int method) {
    CmsArea area;
    area.id = id;
    area.workstation_id = recordSite;
    area.parent_id = parent;
    area.name = name;
    area.method = method;
    return area;
}

Inventory::CameraStruct RemoteCamera(ID id, ID site, ID area, const std::string& name, int method) {
    Inventory::CameraStruct camera;
    camera.element_attribute.element_id = id;
    camera.element_attribute.area_id = area;
    camera.element_attribute.name = name;
    camera.device_attribute.workstation_id = site;
    camera.method = method;
    return camera;
}

class RemoteResourceFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ResetModel(); }

    static void Apply(const CmsRemoteSiteResourceList& list) {
        EXPECT_TRUE(Inventory::CRemoteResourceUpdateFactory::CreateRemoteResourceFromRawData(&list));
    }
    static Inventory::CElementManagerInner& Elements() { return Inventory::CElementManagerInner::Instance(); }
};

TEST_F(RemoteResourceFactoryTest, TheMapKeyDecidesTheSiteAndTheLogShowsTheRecordsOwn) {
    CmsRemoteSiteResourceList list;
    list.area_list[3] = {RemoteArea(300, 9, Inventory::INVALID_ID, "North root", 0),
                         RemoteArea(301, 9, 300, "North gate", 0)};
    InventoryTest::LogCapture capture;
    Apply(list);
    const auto root = CAreaManager::Instance().FindAreaByID(300);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetWorkStationID(), 3u);
    const auto gate = CAreaManager::Instance().FindAreaByID(301);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->GetWorkStationID(), 3u);
    EXPECT_EQ(gate->GetParentID(), 300u);
    EXPECT_TRUE(capture.Contains(
        kInfo,
        "[CreateRemoteResourceFromRawData]Method 0 RemoteResource Area [Workstationid: 9][element_id: 301]"
        "[name: North gate]"));
}

TEST_F(RemoteResourceFactoryTest, AreasAreModifiedDeletedOrIgnoredByMethodWithoutRetryPasses) {
    CmsRemoteSiteResourceList created;
    created.area_list[3] = {RemoteArea(310, 3, Inventory::INVALID_ID, "Old", 0),
                            RemoteArea(311, 3, Inventory::INVALID_ID, "Doomed", 0),
                            RemoteArea(313, 3, 312, "Orphan listed before its parent", 0),
                            RemoteArea(312, 3, Inventory::INVALID_ID, "Parent", 0)};
    Apply(created);
    EXPECT_FALSE(CAreaManager::Instance().FindAreaByID(313)) << "no second pass";
    ASSERT_TRUE(CAreaManager::Instance().FindAreaByID(312));

    CmsRemoteSiteResourceList changed;
    changed.area_list[3] = {RemoteArea(310, 3, Inventory::INVALID_ID, "New", 1),
                            RemoteArea(311, 3, Inventory::INVALID_ID, "Doomed", 2),
                            RemoteArea(314, 3, Inventory::INVALID_ID, "Unknown method", 3)};
    Apply(changed);
    EXPECT_EQ(CAreaManager::Instance().FindAreaByID(310)->GetName(), "New");
    EXPECT_FALSE(CAreaManager::Instance().FindAreaByID(311));
    EXPECT_FALSE(CAreaManager::Instance().FindAreaByID(314));
}

TEST_F(RemoteResourceFactoryTest, TopAreasThenCamerasWithDeletionsInOneBatchOverSites) {
    CmsRemoteSiteResourceList first;
    first.area_list[3] = {RemoteArea(320, 3, Inventory::INVALID_ID, "Three", 0)};
    first.area_list[4] = {RemoteArea(420, 4, Inventory::INVALID_ID, "Four", 0)};
    first.top_area_list[3] = {{320, Inventory::INVALID_ID, 3}};
    first.camera_list[3] = {RemoteCamera(3001, 3, 320, "cam a", 0), RemoteCamera(3002, 3, 320, "cam b", 0)};
    first.camera_list[4] = {RemoteCamera(4001, 4, 420, "cam c", 0)};
    Apply(first);
    std::vector<Inventory::TopAreaStruct> topAreas;
    ASSERT_TRUE(CAreaManager::Instance().GetTopAreas(3, topAreas));
    ASSERT_EQ(topAreas.size(), 1u);
    EXPECT_EQ(topAreas[0].id, 320u);
    for (ID id : {3001u, 3002u, 4001u}) {
        EXPECT_TRUE(Elements().FindCameraElementByID(id)) << id;
    }

    CmsRemoteSiteResourceList second;
    second.camera_list[3] = {RemoteCamera(3001, 3, 320, "cam a renamed", 1), RemoteCamera(3002, 3, 320, "", 2),
                             RemoteCamera(3003, 3, 320, "never", 7)};
    second.camera_list[4] = {RemoteCamera(4001, 4, 420, "", 2)};
    Apply(second);
    const auto renamed = Elements().FindCameraElementByID(3001);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetName(), "cam a renamed");
    EXPECT_FALSE(Elements().FindCameraElementByID(3002));
    EXPECT_FALSE(Elements().FindCameraElementByID(4001));
    EXPECT_FALSE(Elements().FindCameraElementByID(3003));
}

TEST_F(RemoteResourceFactoryTest, AnEmptySiteListStillAppliesItsRemoteChanges) {
    CmsStationList list;
    list.remote_site_resource.area_list[5] = {RemoteArea(500, 5, Inventory::INVALID_ID, "Five", 0)};
    EXPECT_TRUE(CStationFactory::CreateStationFromRawData(&list));
    EXPECT_TRUE(CAreaManager::Instance().FindAreaByID(500));
    EXPECT_TRUE(CStationFactory::CreateStationFromRawData(nullptr));
    EXPECT_TRUE(Inventory::CRemoteResourceUpdateFactory::CreateRemoteResourceFromRawData(nullptr));
}

}  // namespace
}  // namespace SiteConfigTest
