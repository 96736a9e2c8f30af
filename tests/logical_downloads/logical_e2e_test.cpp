// The logical download objects over real HTTP against the simulated central
// server: views, view groups and favourites (full, then changes), icons,
// e-maps with their placements and marks, hot spots, area custom fields,
// sites with the system name, and camera serial numbers; and a refused
// e-map change that leaves the held e-maps alone.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Download/DownloadInventory.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Keystone/DownloadResource.h"
#include "LogicalTestSupport.h"
#include "central_sim/ConfigRecords.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"

namespace LogicalDownloadsTest {
namespace {

using namespace Inventory;
namespace Sim = CentralSim;

// The fault in the refused-change test is keyed to this path. It has to be the path the e-map
// download requests, because a fault on another path would not fire and the run would succeed.
constexpr const char* kEmapsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps";
constexpr int kHotSpotType = 7002;

// A parse error is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a function
// that returns a value. The document is handed back even then, so a malformed literal may cause
// further failures after the one reported here.
rapidjson::Document Json(const std::string& text) {
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(Sim::ParseJson(text, doc, &error)) << error << ": " << text;
    return doc;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test fills the simulated server's model, runs download objects against it and then looks at
// the process-wide managers. Those managers outlive the test, so whatever a test registers or sets
// there has to be undone again.
class LogicalE2ETest : public LogicalModelTest {
protected:
    void SetUp() override {
        LogicalModelTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // server. TearDown still runs in that case.
        ASSERT_TRUE(StartCentralSim(InventoryTest::CCentralSimSession::BareOptions()));
    }
    void TearDown() override {
        // The view handlers capture locals of the test by reference, so they must not stay
        // registered for the next test. The resource counts go for a similar reason: the next test
        // would otherwise begin with the ten cameras of EnterAllDownloadMode.
        CViewGroupManager::Instance().SetViewsUpdateCallback({});
        CViewGroupManager::Instance().SetViewGroupsUpdateCallback({});
        WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
        LogicalModelTest::TearDown();
    }

    void Add(int type, std::uint32_t id, const std::string& record) {
        std::string error;
        // ASSERT leaves only this helper, not the calling test, which carries on without the
        // record.
        ASSERT_TRUE(Model().Add(type, id, Json(record), &error)) << error;
    }

    // Runs the objects as the download plans do; false when one reported an
    // error, which lands in `error`.
    static bool Run(const Keystone::DownloadObjectList& objects, Wren::Base::Error::ErrorCode& error) {
        Keystone::CDownloadResource resource;
        resource.AddDownloadResourceObject(objects);
        // The start is synchronous. When it returns the lists have been applied, including the
        // view text that the work thread stores, so callers can check the managers without
        // waiting.
        return resource.StartSynDownload(error);
    }
    static void RunOk(const Keystone::DownloadObjectList& objects) {
        Wren::Base::Error::ErrorCode error;
        // A failed run is recorded but does not stop the test. The description detail names the
        // kind of object that failed, for example "Emap Element", which tells the objects of a
        // combined run apart.
        EXPECT_TRUE(Run(objects, error)) << "sub error " << error.GetSubError() << " "
                                         << error.GetDetail("description");
    }

    // Hot spots are held for all resources in all-download mode only.
    static void EnterAllDownloadMode() {
        WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
        WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_CAMERA, 10);
        Keystone::DownloadObjectList planned;
        // The planned objects are dropped without being run. The call matters for the download
        // mode it settles from the camera count, which the next line confirms.
        CDownloadInventory::Instance().CreateAsynInitDownloadObjects(planned);
        ASSERT_TRUE(CDownloadInventory::Instance().IsResourceAllDownloadMode());
    }

    static EmapRequestParam WholeCentralSite(int version) {
        EmapRequestParam param;
        // With no area named and sub-areas included, the request covers the whole of site 0.
        // Version -1 asks for the full list, while a version read from the model asks for the
        // changes since then.
        param.area_id = INVALID_ID;
        param.workstation_id = 0;
        param.is_include_sub_area = true;
        param.nVersion = version;
        return param;
    }
};

TEST_F(LogicalE2ETest, ViewsViewGroupsAndFavouritesFullThenChanges) {
    namespace Codes = Sim::UserViewRecordTypes;
    Add(Codes::kView, 1, R"({"ID":1,"Name":"lobby wall"})");
    Add(Codes::kViewGroup, 2, R"({"ID":2,"Name":"night shift"})");
    Add(Codes::kFavorite, 3, R"({"ID":3,"Name":"my cameras","Type":0})");
    Add(Codes::kFavorite, 4, R"({"ID":4,"Name":"shared doors","Type":1})");
    RunOk({std::make_shared<CDownloadViewResource>(nullptr, -1),
           std::make_shared<CDownloadViewGroupResource>(nullptr, -1),
           std::make_shared<CDownloadFavoritesResource>(nullptr, -1)});

    std::string views, groups, mine, shared;
    CViewGroupManager::Instance().GetViewsData(views);
    CViewGroupManager::Instance().GetViewGroupsData(groups);
    CFavoritesMgr::Instance().GetMyFavoritesData(mine);
    CFavoritesMgr::Instance().GetShareFavoritesData(shared);
    EXPECT_TRUE(Contains(views, "lobby wall")) << views;
    EXPECT_TRUE(Contains(groups, "night shift")) << groups;
    // Favourite 3 has Type 0 and favourite 4 has Type 1. Both texts are checked for the other's
    // name too, so a download that put everything in both lists would fail.
    EXPECT_TRUE(Contains(mine, "my cameras") && !Contains(mine, "shared doors")) << mine;
    EXPECT_TRUE(Contains(shared, "shared doors") && !Contains(shared, "my cameras")) << shared;
    EXPECT_TRUE(CViewGroupManager::Instance().IsViewDownloadSuccess());
    EXPECT_TRUE(CFavoritesMgr::Instance().IsFavoriteDownloadSuccess());

    // Changes since the version held go to the plug-ins' handlers.
    const int version = Model().Version();
    // These records are added after the version was read, so they count as changes: 5, 6 and 7 are
    // reported and 1 to 4 are not. Reading the version after the additions would leave nothing to
    // report.
    Add(Codes::kView, 5, R"({"ID":5,"Name":"entrance"})");
    Add(Codes::kViewGroup, 6, R"({"ID":6,"Name":"day shift"})");
    Add(Codes::kFavorite, 7, R"({"ID":7,"Name":"new favourite","Type":0})");
    std::mutex mutex;
    std::vector<std::string> viewChanges, groupChanges, favoriteChanges;
    // The view handler runs on the framework's work thread, so the vectors shared with the test
    // are written under the mutex.
    CViewGroupManager::Instance().SetViewsUpdateCallback([&](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        viewChanges.push_back(text);
    });
    CViewGroupManager::Instance().SetViewGroupsUpdateCallback([&](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        groupChanges.push_back(text);
    });
    CFavoritesMgr::Instance().SetFavoritesUpdateCallback([&](const std::string& m, const std::string&) {
        std::lock_guard<std::mutex> lock(mutex);
        favoriteChanges.push_back(m);
    });
    RunOk({std::make_shared<CDownloadViewResource>(nullptr, version),
           std::make_shared<CDownloadViewGroupResource>(nullptr, version),
           std::make_shared<CDownloadFavoritesResource>(nullptr, version)});
    // The favourites handler is removed here because TearDown clears only the two view handlers,
    // and this one refers to locals of the test.
    CFavoritesMgr::Instance().SetFavoritesUpdateCallback({});

    std::lock_guard<std::mutex> lock(mutex);
    // The size checks are fatal because the lines after them index element 0.
    ASSERT_EQ(viewChanges.size(), 1u);
    EXPECT_TRUE(Contains(viewChanges[0], "entrance") && !Contains(viewChanges[0], "lobby wall")) << viewChanges[0];
    // Exactly once: the request hands a change on as it arrives.
    ASSERT_EQ(groupChanges.size(), 1u);
    EXPECT_TRUE(Contains(groupChanges[0], "day shift") && !Contains(groupChanges[0], "night shift"))
        << groupChanges[0];
    ASSERT_EQ(favoriteChanges.size(), 1u);
    EXPECT_TRUE(Contains(favoriteChanges[0], "new favourite")) << favoriteChanges[0];
    // The held texts stay those of the full download.
    CViewGroupManager::Instance().GetViewsData(views);
    EXPECT_FALSE(Contains(views, "entrance"));
}

TEST_F(LogicalE2ETest, IconsOfTheTypeNamesAsked) {
    Add(Sim::ResourceTypes::kIcon, 61, R"({"ID":61,"TypeName":"door","CustomIcon":1,"FilePath":"icons/door.png"})");
    Add(Sim::ResourceTypes::kIcon, 62, R"({"ID":62,"TypeName":"radar","CustomIcon":0,"FilePath":"icons/radar.png"})");
    // Both icons are on the server, but only "door" is asked for. The missing "radar" shows that
    // the names limit what is held.
    RunOk({std::make_shared<CDownloadIconResource>(nullptr, std::vector<std::string>{"door"}, -1)});
    const auto door = CMaterialManager::Instance().FindIconByTypeName("door");
    ASSERT_TRUE(door);
    EXPECT_FALSE(CMaterialManager::Instance().FindIconByTypeName("radar"));
}

TEST_F(LogicalE2ETest, EmapsPlacedMarkedAndChangedWithTheirHotSpots) {
    // This has to come before the download: outside all-download mode the hot spot of camera 555
    // would not be held.
    EnterAllDownloadMode();
    std::string error;
    ASSERT_TRUE(Model().Add(Sim::ResourceTypes::kEmap, 31, Sim::MakeEmapRecord(31, 0, "lobby map", "7"), &error));
    ASSERT_TRUE(Model().Add(Sim::ResourceTypes::kEmap, 32, Sim::MakeEmapRecord(32, 0, "yard map", "9"), &error));
    // Hot spot 71 puts camera 555 on e-map 31. No camera record is added, so the on-map answer
    // further down comes from the hot spot alone, and 556, which no hot spot names, gives the
    // opposite answer.
    Add(kHotSpotType, 71, R"({"ID":71,"SiteID":0,"EmapID":31,"ResourceType":1001,"ResourceID":555,"AreaID":7})");

    RunOk({std::make_shared<CDownloadEmapResource>(nullptr, WholeCentralSite(-1)),
           std::make_shared<CDownloadHotSpotsResource>(nullptr, 0, -1)});
    CElementManagerInner& store = CElementManagerInner::Instance();
    EXPECT_TRUE(store.FindEmapElementByID(0, 31));
    EXPECT_TRUE(store.FindEmapElementByID(0, 32));
    EXPECT_EQ(CAreaManager::Instance().GetCustomResourceCounts(7, comm_method::RESOURCE_EMAP, false), 1u);
    EXPECT_EQ(CAreaManager::Instance().GetCustomResourceCounts(9, comm_method::RESOURCE_EMAP, false), 1u);
    EXPECT_TRUE(CAreaManager::Instance().GetSiteResourceIsDown(0, INVALID_ID, comm_method::RESOURCE_EMAP, true));
    EXPECT_TRUE(store.IsResourceOnMap(comm_method::RESOURCE_CAMERA, 555));
    EXPECT_FALSE(store.IsResourceOnMap(comm_method::RESOURCE_CAMERA, 556));
    const std::vector<std::string> sent = SentSourceTypes();
    // Two e-maps arrive in one list but yield a single "7000" message. The count is used instead
    // of comparing the whole list, so messages of other kinds do not matter here.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "7000"), 1) << ::testing::PrintToString(sent);

    // A change: 31 moves to area 9, 32 is deleted.
    const int version = Model().Version();
    ASSERT_TRUE(Model().Modify(Sim::ResourceTypes::kEmap, 31, Json(R"({"AreaIDs":"9"})"), &error)) << error;
    ASSERT_TRUE(Model().Remove(Sim::ResourceTypes::kEmap, 32, &error)) << error;
    RunOk({std::make_shared<CDownloadEmapResource>(nullptr, WholeCentralSite(version))});
    // Area 7 goes from 1 to 0. Area 9 loses e-map 32 and gains 31, so its count is 1 before and
    // after; the two lookups by ID show that it is now a different e-map.
    EXPECT_TRUE(store.FindEmapElementByID(0, 31));
    EXPECT_FALSE(store.FindEmapElementByID(0, 32));
    EXPECT_EQ(CAreaManager::Instance().GetCustomResourceCounts(7, comm_method::RESOURCE_EMAP, false), 0u);
    EXPECT_EQ(CAreaManager::Instance().GetCustomResourceCounts(9, comm_method::RESOURCE_EMAP, false), 1u);
}

// The server refuses the change download with an error that would pass the
// rectified test: the request failed, so nothing of it is applied.
TEST_F(LogicalE2ETest, RefusedEmapChangeKeepsTheHeldEmaps) {
    std::string error;
    ASSERT_TRUE(Model().Add(Sim::ResourceTypes::kEmap, 31, Sim::MakeEmapRecord(31, 0, "lobby map", "7"), &error));
    RunOk({std::make_shared<CDownloadEmapResource>(nullptr, WholeCentralSite(-1))});
    ASSERT_TRUE(CElementManagerInner::Instance().FindEmapElementByID(0, 31));

    // The version is read before the removal, so the removal is a change the next download would
    // fetch if the server answered it.
    const int version = Model().Version();
    ASSERT_TRUE(Model().Remove(Sim::ResourceTypes::kEmap, 31, &error)) << error;
    Sim::FaultStruct fault;
    fault.kind = Sim::FaultKind::kErrorEnvelope;
    fault.path = kEmapsPath;
    fault.errorCode = 217;
    // The fault is added after the first full download, which therefore succeeds. It hits the
    // change request alone.
    session.Server().Faults().Add(fault);
    Wren::Base::Error::ErrorCode reported;
    EXPECT_FALSE(Run({std::make_shared<CDownloadEmapResource>(nullptr, WholeCentralSite(version))}, reported));
    EXPECT_EQ(reported.GetDetail("description"), "Emap Element");
    // On the server e-map 31 is gone, yet it is still held here along with its placement under
    // area 7. Applying an empty or partial answer could have lost either one.
    EXPECT_TRUE(CElementManagerInner::Instance().FindEmapElementByID(0, 31));
    EXPECT_EQ(CAreaManager::Instance().GetCustomResourceCounts(7, comm_method::RESOURCE_EMAP, false), 1u)
        << "the held placement stays";
}

TEST_F(LogicalE2ETest, AreaCustomFieldDefinitions) {
    std::string error;
    ASSERT_TRUE(Model().Add(Sim::ResourceTypes::kAreaCustomField, 5, Sim::MakeAreaCustomFieldRecord(5, "floor", 1),
                            &error));
    RunOk({std::make_shared<CDownloadAreaCustomFieldResource>(nullptr, -1)});
    std::map<ID, std::shared_ptr<CAreaCustomField>> fields;
    CAreaManager::Instance().GetAreaCustomFields(fields);
    // The count is checked first and fatally, because fields[5] on a missing key would insert a
    // null pointer that the next line dereferences.
    ASSERT_EQ(fields.count(5), 1u);
    EXPECT_EQ(fields[5]->GetVal_name(), "floor");
}

TEST_F(LogicalE2ETest, SitesSystemNameAndCameraSerialNumbers) {
    std::string error;
    Sim::ElementSpecStruct spec;
    spec.type = comm_method::RESOURCE_CAMERA;
    spec.id = 41;
    spec.areaId = 7;
    spec.name = "camera 41";
    spec.guid = "guid-41";
    rapidjson::Document camera = Sim::MakeElementRecord(spec);
    // The serial number is set on the finished record. It must use the record's own allocator,
    // since rapidjson keeps a value's memory in the document it belongs to.
    Sim::SetInt(camera, "SerialNumber", 9001, camera.GetAllocator());
    ASSERT_TRUE(Model().Add(Sim::ResourceTypes::kCamera, 41, std::move(camera), &error)) << error;
    ASSERT_TRUE(Model().Add(Sim::ConfigRecords::kSystemConfig, Sim::ConfigRecords::kSystemProperties,
                            Json(R"({"SystemProperties":{"SystemName":"North campus"}})"), &error))
        << error;

    RunOk({std::make_shared<CDownloadStationResource>(nullptr, -1), std::make_shared<CUpdateSystemResource>(nullptr),
           std::make_shared<CDownloadCameraSerialResource>(nullptr, -1)});
    const auto host = CWorkStationManager::Instance().GetHostWorkStation();
    ASSERT_TRUE(host);
    // The system name is read from the host station, so the sites and the system name have to come
    // together in this run.
    EXPECT_EQ(host->GetName(), "North campus");
    // The camera itself is not downloaded in this run. The link from 9001 to camera 41 therefore
    // comes from the serial number object alone.
    EXPECT_EQ(CElementManagerInner::Instance().GetCameraIDBySerialNumber(9001), 41u);
}

}  // namespace
}  // namespace LogicalDownloadsTest
