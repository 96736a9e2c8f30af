// The work-station manager: sites created, modified and deleted with their
// notices and records, the messages to all plug-ins, the external-platform
// flag, the site download and the download shortcut.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Download/ResourceFactory.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "WorkStationFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace WorkStationTest;
using Inventory::CWorkStationManager;
using Inventory::CWorkStationManagerObserverParma;
using State = CWorkStationManagerObserverParma::State;

class CManagerTest : public CWorkStationTest {
protected:
    void SetUp() override {
        CWorkStationTest::SetUp();
        ASSERT_TRUE(Manager().AddObserver(&managerObserver));
        ListenToSite(recordObserver, "-1");
    }
    void TearDown() override {
        Manager().RemoveObserver(&managerObserver);
        CWorkStationTest::TearDown();
    }

    static CWorkStationManager& Manager() { return CWorkStationManager::Instance(); }

    std::vector<Event> Flushed() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return journal.Events();
    }

    CManagerObserver managerObserver{journal};
    CRecordObserver recordObserver{journal};
};

TEST_F(CManagerTest, ANewSiteIsHeldAndAnnouncedByANoticeAndThenARecord) {
    struct Case {
        Inventory::ID id;
        int childType;
    };
    for (const Case c : {Case{0, 11002}, Case{9, 11001}}) {
        SCOPED_TRACE(c.id);
        journal.Clear();
        Manager().CreateWorkStation(SiteRecord(c.id, "site"));

        auto site = Manager().FindWorkStationByID(c.id);
        ASSERT_TRUE(site);
        EXPECT_EQ(site->GetName(), "site");
        const auto events = Flushed();
        ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"manager notice", "record"}));
        EXPECT_EQ(events[0].managerNotice->GetVal_enum_state(), State::WORKSTATION_ADD);
        EXPECT_EQ(events[0].managerNotice->GetVal_workstation_id(), c.id);
        const Param& record = events[1].record;
        EXPECT_EQ(record.id, "-1");
        EXPECT_EQ(record.enum_state, 3);
        EXPECT_EQ(record.child_id, std::to_string(c.id));
        EXPECT_EQ(record.child_type, c.childType);
        EXPECT_EQ(record.name, "");
        EXPECT_EQ(record.online_state, 1);
    }
}

TEST_F(CManagerTest, CreatingAKnownSiteModifiesItInstead) {
    Manager().CreateWorkStation(SiteRecord(4, "old"));
    auto site = Manager().FindWorkStationByID(4);
    Flushed();
    journal.Clear();

    Manager().CreateWorkStation(SiteRecord(4, "new"));

    EXPECT_EQ(Manager().FindWorkStationByID(4), site);
    EXPECT_EQ(site->GetName(), "new");
    Flushed();
    EXPECT_TRUE(journal.ManagerNotices().empty());
    EXPECT_TRUE(journal.Records().empty()) << "the site's own record goes to its id, not to -1";
}

TEST_F(CManagerTest, ModifyingAnUnknownSiteDoesNothing) {
    Manager().ModifyWorkStation(SiteRecord(4, "nobody"));
    Manager().DeleteWorkStation(4);
    Manager().SetHostWorkstationName("nobody");
    EXPECT_FALSE(Manager().FindWorkStationByID(4));
    EXPECT_TRUE(Flushed().empty());
}

TEST_F(CManagerTest, ADeletedSiteIsAnnouncedAndReleasedAfterTheNoticesQueuedBeforeIt) {
    for (Inventory::ID id : {0u, 9u}) {
        Manager().CreateWorkStation(SiteRecord(id, "site"));
    }
    auto host = Manager().FindWorkStationByID(0);
    Flushed();
    journal.Clear();

    Manager().DeleteWorkStation(0);
    Manager().DeleteWorkStation(9);

    EXPECT_FALSE(Manager().FindWorkStationByID(0));
    EXPECT_FALSE(Manager().FindWorkStationByID(9));
    const auto events = Flushed();
    ASSERT_EQ(journal.Kinds(),
              (std::vector<std::string>{"manager notice", "record", "manager notice", "record"}));
    EXPECT_EQ(events[0].managerNotice->GetVal_enum_state(), State::WORKSTATION_DELETE);
    EXPECT_EQ(events[0].managerNotice->GetVal_workstation_id(), 0u);
    EXPECT_EQ(events[1].record.enum_state, 4);
    EXPECT_EQ(events[1].record.child_id, "0");
    EXPECT_EQ(events[1].record.child_type, 11002);
    EXPECT_EQ(events[3].record.child_id, "9");
    EXPECT_EQ(events[3].record.child_type, 11001);

    EXPECT_TRUE(host->IsAlive()) << "released late, on the notification loop";
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(host->IsAlive());
    EXPECT_TRUE(host->HasOneRef()) << "only the test holds the site now";
}

TEST_F(CManagerTest, SitesAreListedInAscendingIdAndFoundByName) {
    for (Inventory::ID id : {7u, 0u, 3u}) {
        Manager().CreateWorkStation(SiteRecord(id, id == 7 ? "twin" : (id == 3 ? "twin" : "central")));
    }
    std::vector<CWorkStationManager::WorkStationRef> all{nullptr};
    EXPECT_TRUE(Manager().GetAllWorkStations(all));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetID(), 0u);
    EXPECT_EQ(all[1]->GetID(), 3u);
    EXPECT_EQ(all[2]->GetID(), 7u);

    std::vector<CWorkStationManager::WorkStationRef> remote;
    EXPECT_TRUE(Manager().GetRemoteWorkStations(remote));
    ASSERT_EQ(remote.size(), 2u);
    EXPECT_EQ(remote[0]->GetID(), 3u);

    EXPECT_EQ(Manager().GetHostWorkStationID(), 0u);
    EXPECT_EQ(Manager().GetHostWorkStation(), all[0]);
    EXPECT_EQ(Manager().FindSameWorkstationName("twin"), 3u);
    EXPECT_EQ(Manager().FindSameWorkstationName("Twin"), Inventory::INVALID_ID);

    Manager().SetHostWorkstationName("renamed");
    EXPECT_EQ(all[0]->GetName(), "renamed");
}

TEST_F(CManagerTest, WithoutSitesAndWithoutAServerTheListIsEmptyAndTheDownloadFails) {
    std::vector<CWorkStationManager::WorkStationRef> all{nullptr};
    EXPECT_TRUE(Manager().GetAllWorkStations(all));
    EXPECT_TRUE(all.empty());

    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(Manager().DownloadWorkstations(error));
    EXPECT_FALSE(error.IsSuccess());
}

TEST_F(CManagerTest, TheStationFactoryAppliesEachRecordByItsMethod) {
    Manager().CreateWorkStation(SiteRecord(1, "one"));
    Manager().CreateWorkStation(SiteRecord(2, "two"));
    Inventory::CmsStationList list;
    auto station = [](Inventory::ID id, const std::string& name, int method) {
        Inventory::CmsStation record;
        static_cast<Inventory::WorkStationStruct&>(record) = SiteRecord(id, name);
        record.method = method;
        return record;
    };
    list.station_list = {station(3, "three", 0), station(1, "one again", 1), station(2, "two", 2),
                         station(4, "four", 7)};

    EXPECT_TRUE(Inventory::CStationFactory::CreateStationFromRawData(&list));

    EXPECT_TRUE(Manager().FindWorkStationByID(3));
    EXPECT_EQ(Manager().FindWorkStationByID(1)->GetName(), "one again");
    EXPECT_FALSE(Manager().FindWorkStationByID(2));
    EXPECT_FALSE(Manager().FindWorkStationByID(4));
}

TEST_F(CManagerTest, TheAllPluginsMessageSendsItsRecordFirstAndThenTheNotice) {
    Manager().SendAllPluginsUpdateResourceFinish();

    const auto events = Flushed();
    ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"record", "manager notice"}));
    const Param& record = events[0].record;
    EXPECT_EQ(record.id, "-1");
    EXPECT_EQ(record.enum_state, 8);
    EXPECT_EQ(record.child_id, "");
    EXPECT_EQ(record.child_type, 1001);
    EXPECT_TRUE(JsonEquals(record.other_change_info, R"({"AllPluginsUpdateResourceFinish":1})"));
    EXPECT_EQ(events[1].managerNotice->GetVal_enum_state(), State::ALL_PLUGINS_UPDATE_RESOURCE_FINISH);
    EXPECT_EQ(events[1].managerNotice->GetVal_workstation_id(), Inventory::INVALID_ID);
}

TEST_F(CManagerTest, TheAreaUpdateMessageGoesOutUnchangedAsARecordAndThenANotice) {
    const std::string message =
        R"({"AreaUpdateFinish":{"Sites":[{"ID":0,"Areas":[{"ID":5,"AreaLink":"1,5"}]}],"SourceType":"1001"}})";
    Manager().SendAreaUpdateFinish(message);

    const auto events = Flushed();
    ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"record", "manager notice"}));
    EXPECT_EQ(events[0].record.enum_state, 8);
    EXPECT_EQ(events[0].record.other_change_info, message);
    EXPECT_EQ(events[1].managerNotice->GetVal_enum_state(), State::AREA_UPDATE_FINISH);
    EXPECT_EQ(events[1].managerNotice->GetVal_other_info(), message);
}

TEST_F(CManagerTest, ARootAreaReachesItsSiteAndTheAreaUpdateMessageTheOtherPlugins) {
    Manager().CreateWorkStation(SiteRecord(3, "north"));
    auto site = Manager().FindWorkStationByID(3);
    CSiteObserver siteObserver(journal);
    ASSERT_TRUE(site->AddObserver(&siteObserver));
    CRecordObserver siteRecords(journal, "site records");
    ListenToSite(siteRecords, "3");
    Flushed();
    journal.Clear();

    Inventory::AreaStruct root;
    root.workstation_id = 3;
    root.id = 7;
    root.name = "lobby";
    ASSERT_TRUE(Inventory::CAreaManager::Instance().CreateArea(root, true));
    std::string message;
    Inventory::CAreaManager::Instance().GetAreaSendMsg(message, {comm_method::RESOURCE_AREA});
    ASSERT_FALSE(message.empty());
    Manager().SendAreaUpdateFinish(message);

    const auto events = Flushed();
    site->RemoveObserver(&siteObserver);
    ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"site notice", "record", "record", "manager notice"}));
    EXPECT_EQ(events[0].siteNotice->GetVal_enum_state(), Inventory::CWorkStationObserverParam::State::AREA_CREATE);
    EXPECT_EQ(events[0].siteNotice->GetVal_area_id(), 7u);
    EXPECT_EQ(events[1].record.id, "3");
    EXPECT_EQ(events[1].record.child_id, "7");
    EXPECT_EQ(events[2].record.id, "-1");
    EXPECT_EQ(events[2].record.other_change_info, message);
    EXPECT_EQ(events[3].managerNotice->GetVal_other_info(), message);
    Wirelink::CRapidJsonProto json;
    ASSERT_TRUE(json.parse(message));
    EXPECT_EQ(json.get_string("/AreaUpdateFinish/SourceType", ""), "1010");
}

TEST_F(CManagerTest, AnEmptyAreaUpdateMessageSendsNothing) {
    Manager().SendAreaUpdateFinish("");
    EXPECT_TRUE(Flushed().empty());
}

TEST_F(CManagerTest, AnExternalPlatformChangeIsAnnouncedOnlyWhenItChangesAndNotifyingIsAsked) {
    EXPECT_FALSE(Manager().SetThirdPartyConfiged(0, true, true)) << "no host site yet";
    EXPECT_FALSE(Manager().IsThirdPartyConfiged(0));
    Manager().CreateWorkStation(SiteRecord(0, "central"));
    Flushed();
    journal.Clear();

    EXPECT_TRUE(Manager().SetThirdPartyConfiged(0, true, true));
    EXPECT_TRUE(Manager().SetThirdPartyConfiged(0, true, true));  // unchanged: nothing sent
    EXPECT_TRUE(Manager().IsThirdPartyConfiged(0));
    EXPECT_TRUE(Manager().SetThirdPartyConfiged(0, false, false));
    EXPECT_FALSE(Manager().IsThirdPartyConfiged(0));

    const auto events = Flushed();
    ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"manager notice", "record"}));
    const auto& notice = events[0].managerNotice;
    EXPECT_EQ(notice->GetVal_enum_state(), State::THIRD_PARTY_CONFIG_CHANGE);
    EXPECT_EQ(notice->GetVal_workstation_id(), 0u);
    EXPECT_TRUE(notice->GetVal_b_final_config_());
    EXPECT_TRUE(notice->GetVal_b_config_changed_());
    EXPECT_EQ(events[1].record.enum_state, 6);
    EXPECT_EQ(events[1].record.id, "-1");
    EXPECT_TRUE(Manager().FindWorkStationByID(0)->IsThirdPartyConfigChanged());
}

TEST_F(CManagerTest, UninitAnnouncesEverySiteWithoutRecordsAndEmptiesBothMaps) {
    for (Inventory::ID id : {2u, 0u}) {
        Manager().CreateWorkStation(SiteRecord(id, "site", {5}));
    }
    Manager().SetPermission(comm_method::RESOURCE_CAMERA, 8, {1});
    auto site = Manager().FindWorkStationByID(2);
    Flushed();
    journal.Clear();

    Manager().UninitManager();

    Flushed();
    EXPECT_EQ(journal.Kinds(), (std::vector<std::string>{"manager notice", "manager notice"}));
    EXPECT_EQ(journal.ManagerNotices()[0]->GetVal_workstation_id(), 0u);
    EXPECT_EQ(journal.ManagerNotices()[1]->GetVal_workstation_id(), 2u);
    EXPECT_FALSE(Manager().FindWorkStationByID(2));
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 8, 1));
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 2, 5));
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(site->IsAlive());
}

// --- The download shortcut -----------------------------------------------------

std::shared_ptr<Inventory::CDownloadLogicalResource> Request(std::int32_t site, bool force,
                                                             Inventory::ExtraRequestType extra) {
    auto request = std::make_shared<Inventory::CDownloadLogicalResource>();
    request->SetVal_site_id(site);
    request->SetVal_b_force_update(force);
    request->SetVal_extra_request_type(extra);
    return request;
}

TEST_F(CManagerTest, TheDownloadShortcutAnswersTheCasesThatNeedNoStore) {
    InventoryTest::LogCapture capture;
    std::shared_ptr<Inventory::CDownloadLogicalResource> none;
    EXPECT_FALSE(Manager().HostLogicalResourceIsDownload(comm_method::RESOURCE_CAMERA, none));
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo", "[HostLogicalResourceIsDownload]HostLogicalResourceIsDownload "
                                                        "ptr_param is null"));

    struct Case {
        const char* what;
        std::int32_t site;
        bool force;
        Inventory::ExtraRequestType extra;
        bool held;
    };
    const Case cases[] = {
        // No remote site serves any type in this setup: never downloaded there,
        // forced or not.
        {"remote site, unsupported type", 5, true, Inventory::EXTRA_REQUEST_NONE, true},
        {"forced", 0, true, Inventory::EXTRA_REQUEST_NONE, false},
        {"forced, all sites", -1, true, Inventory::EXTRA_REQUEST_NONE, false},
        {"third-party ids", 0, false, Inventory::EXTRA_REQUEST_THIRD_PARTY_IDS, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = Request(c.site, c.force, c.extra);
        EXPECT_EQ(Manager().HostLogicalResourceIsDownload(comm_method::RESOURCE_CAMERA, request), c.held);
    }
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo",
                                 "[HostLogicalResourceIsDownload]HostLogicalResourceIsDownload source_type:1001, "
                                 "extra_request_type:1"));
}

// A camera of site 0 served by encoding device `device`.
Inventory::CameraStruct HeldCamera(Inventory::ID id, std::uint32_t number, Inventory::ID device) {
    Inventory::CameraStruct record;
    record.element_attribute.element_id = id;
    record.element_attribute.name = "camera " + std::to_string(id);
    record.element_attribute.area_id = 70;
    record.element_attribute.channel_no = number;
    record.element_attribute.element_type = comm_method::RESOURCE_CAMERA;
    record.device_attribute.workstation_id = 0;
    record.device_attribute.device_id = device;
    return record;
}

void CacheFreshVcaRules(Inventory::ID camera, int ruleKind) {
    Inventory::CInnerCameraManager::Instance().SetVCARules(camera, {}, ruleKind,
                                                           Inventory::CInnerCameraManager::kDefaultSubType);
}

TEST_F(CManagerTest, TheDownloadShortcutAsksTheElementStoreForTheElementsNamed) {
    auto& store = Inventory::CElementManagerInner::Instance();
    store.InitManager();
    ASSERT_TRUE(store.CreateCameraElement(HeldCamera(5, 3, 40), false));
    CacheFreshVcaRules(5, 2);
    struct Case {
        const char* what;
        comm_method::ResourceType type;
        Inventory::ExtraRequestType extra;
        std::set<Inventory::ID> ids;
        std::vector<Inventory::ResourceTypeInCamera> inCamera;
        bool held;
        std::set<Inventory::ID> stillToFetch;
    };
    const Case cases[] = {
        {"held camera by id", comm_method::RESOURCE_CAMERA, Inventory::EXTRA_REQUEST_ELEMENT_IDS, {5}, {}, true, {}},
        {"one id of two missing", comm_method::RESOURCE_CAMERA, Inventory::EXTRA_REQUEST_ELEMENT_IDS, {5, 6}, {}, false,
         {6}},
        {"held camera with fresh rules", comm_method::RESOURCE_CAMERA, Inventory::EXTRA_REQUEST_ELEMENT_IDS, {5},
         {Inventory::RESOURCE_IN_CAMERA_VCA_RULE}, true, {}},
        {"held camera without queues cached", comm_method::RESOURCE_CAMERA, Inventory::EXTRA_REQUEST_ELEMENT_IDS, {5},
         {Inventory::RESOURCE_IN_CAMERA_QUEUE}, false, {5}},
        {"a door is not a camera", comm_method::RESOURCE_DOOR, Inventory::EXTRA_REQUEST_ELEMENT_IDS, {5}, {}, false,
         {5}},
        {"device elements never downloaded", comm_method::RESOURCE_CAMERA, Inventory::EXTRA_REQUEST_DEVICE_ELEMENTS,
         {5}, {}, false, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = Request(0, false, c.extra);
        request->SetVal_device_id(40);
        request->SetVal_extra_ids(c.ids);
        request->SetVal_inner_camera_type(c.inCamera);
        request->GetDataPtr()->rule_kind = 2;
        EXPECT_EQ(Manager().HostLogicalResourceIsDownload(c.type, request), c.held);
        EXPECT_EQ(request->GetVal_extra_ids(), c.stillToFetch) << "a following download fetches only these";
    }

    // Once the site's cameras are downloaded, every device's are.
    Inventory::CAreaManager::Instance().SetSiteResourceDown(0, Inventory::INVALID_ID, comm_method::RESOURCE_CAMERA,
                                                            true);
    auto request = Request(0, false, Inventory::EXTRA_REQUEST_DEVICE_ELEMENTS);
    request->SetVal_device_id(40);
    request->SetVal_extra_ids({5});
    EXPECT_TRUE(Manager().HostLogicalResourceIsDownload(comm_method::RESOURCE_CAMERA, request));
    Inventory::CInnerCameraManager::Instance().UninitManager();
}

TEST_F(CManagerTest, TheDownloadShortcutAsksTheAreaManagerWhatTheSiteHasDownloaded) {
    Inventory::CAreaManager::Instance().SetSiteResourceDown(0, Inventory::INVALID_ID, comm_method::RESOURCE_AREA,
                                                            false);
    Inventory::CAreaManager::Instance().SetSiteResourceDown(0, Inventory::INVALID_ID, comm_method::RESOURCE_CAMERA,
                                                            false);
    struct Case {
        const char* what;
        comm_method::ResourceType type;
        std::vector<Inventory::ResourceTypeInCamera> inCamera;
        bool held;
    };
    const Case cases[] = {
        {"areas downloaded", comm_method::RESOURCE_AREA, {}, true},
        {"doors never downloaded", comm_method::RESOURCE_DOOR, {}, false},
        {"cameras downloaded", comm_method::RESOURCE_CAMERA, {}, true},
        // Neither device nor area nor a deep walk: no camera to ask about.
        {"no camera found", comm_method::RESOURCE_CAMERA, {Inventory::RESOURCE_IN_CAMERA_VCA_RULE}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = Request(0, false, Inventory::EXTRA_REQUEST_NONE);
        request->SetVal_area_id(-1);
        request->SetVal_inner_camera_type(c.inCamera);
        EXPECT_EQ(Manager().HostLogicalResourceIsDownload(c.type, request), c.held);
    }
    Manager().UninitManager();
    auto request = Request(0, false, Inventory::EXTRA_REQUEST_NONE);
    EXPECT_FALSE(Manager().HostLogicalResourceIsDownload(comm_method::RESOURCE_AREA, request))
        << "the stop forgets what was downloaded";
}

TEST_F(CManagerTest, TheDownloadShortcutWantsFreshInCameraDataOfEveryCameraOfTheDevice) {
    auto& store = Inventory::CElementManagerInner::Instance();
    store.InitManager();
    ASSERT_TRUE(store.CreateCameraElement(HeldCamera(11, 1, 40), false));
    ASSERT_TRUE(store.CreateCameraElement(HeldCamera(12, 2, 40), false));
    Inventory::CAreaManager::Instance().SetSiteResourceDown(0, Inventory::INVALID_ID, comm_method::RESOURCE_CAMERA,
                                                            true);
    CacheFreshVcaRules(11, 2);
    struct Case {
        const char* what;
        Inventory::ID device;
        std::vector<Inventory::ResourceTypeInCamera> inCamera;
        bool held;
    };
    const Case cases[] = {
        {"second camera has no fresh rules", 40, {Inventory::RESOURCE_IN_CAMERA_VCA_RULE}, false},
        {"a kind the cache does not hold", 40, {static_cast<Inventory::ResourceTypeInCamera>(5)}, false},
        {"a device without cameras", 41, {Inventory::RESOURCE_IN_CAMERA_VCA_RULE}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = Request(0, false, Inventory::EXTRA_REQUEST_NONE);
        request->SetVal_device_id(c.device);
        request->SetVal_inner_camera_type(c.inCamera);
        request->GetDataPtr()->rule_kind = 2;
        EXPECT_EQ(Manager().HostLogicalResourceIsDownload(comm_method::RESOURCE_CAMERA, request), c.held);
    }
    CacheFreshVcaRules(12, 2);
    auto request = Request(0, false, Inventory::EXTRA_REQUEST_NONE);
    request->SetVal_device_id(40);
    request->SetVal_inner_camera_type({Inventory::RESOURCE_IN_CAMERA_VCA_RULE});
    request->GetDataPtr()->rule_kind = 2;
    EXPECT_TRUE(Manager().HostLogicalResourceIsDownload(comm_method::RESOURCE_CAMERA, request));
    Inventory::CInnerCameraManager::Instance().UninitManager();
}

// --- Threads -----------------------------------------------------------------------

TEST_F(CManagerTest, ConcurrentLookupsWhileSitesAreCreatedModifiedAndDeleted) {
    Manager().RemoveObserver(&managerObserver);
    Inventory::CResourceUpdateManager::Instance().UninitManager();
    std::atomic_bool stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                std::vector<CWorkStationManager::WorkStationRef> sites;
                Manager().GetRemoteWorkStations(sites);
                for (const auto& site : sites) {
                    EXPECT_FALSE(site->GetName().empty());
                }
                if (auto site = Manager().FindWorkStationByID(2)) {
                    site->GetLoginParam();
                }
                Manager().FindSameWorkstationName("site-2");
                Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 2, 5);
                Manager().IsThirdPartyConfiged(2);
            }
        });
    }
    {
        InventoryTest::LogCapture quiet;  // CheckPermission logs every call
        for (int round = 0; round < 200; ++round) {
            const Inventory::ID id = 1 + round % 3;
            Manager().CreateWorkStation(SiteRecord(id, "site-" + std::to_string(round), {5}));
            Manager().ModifyWorkStation(SiteRecord(id, "site-" + std::to_string(round + 1), {}, round % 2 == 0));
            Manager().SetThirdPartyConfiged(id, round % 2 == 0, true);
            if (round % 4 == 0) {
                Manager().DeleteWorkStation(id);
            }
        }
        stop = true;
        for (auto& reader : readers) {
            reader.join();
        }
    }
    ASSERT_TRUE(Manager().AddObserver(&managerObserver));
}

}  // namespace
