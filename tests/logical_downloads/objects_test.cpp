// The logical download objects one by one: the texts and failure lines of
// each, when each reports compared with its apply step (the view object on
// the framework's work thread), the e-map marks, the versions the text
// kinds hand on, and the changed-views object's kinds applied one by one,
// each with its own area-update message.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Download/WebServiceComm/WebServicePaging.h"
#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadWorkThread.h"
#include "Keystone/KeystoneAuthManager.h"
#include "LogicalTestSupport.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace LogicalDownloadsTest {
namespace {

using namespace Inventory;
using InventoryTest::FakeAnswer;
using ObjectRef = std::shared_ptr<Keystone::CDownloadResourceObject>;

// Failure lines are looked for under this logger, so a line written to another logger does not
// satisfy the test.
constexpr const char* kErrorLogger = "ClientInventoryError";
constexpr const char* kViewsPath = "/OPCAL/Hornbeam/Platform/V0/Views";
constexpr const char* kViewGroupsPath = "/OPCAL/Hornbeam/Platform/V0/ViewGroups";
constexpr const char* kFavoritesPath = "/OPCAL/Hornbeam/Platform/V1/LogicalResource/Favorites";
// Both the station download and the camera serial download request this path. The serial download
// does so first, to learn which sites to ask.
constexpr const char* kSitesPath = "/OPCAL/Hornbeam/Platform/V0/RSM/Sites";

// Waits until the work thread has run every synch object handed to it.
void WaitForWorkThread() { ASSERT_TRUE(Keystone::CDownloadWorkThread::Instance().WaitUntilIdle()); }

// ---- Texts and failure lines ---------------------------------------------------------------

struct ObjectTextCase {
    // This is also the gtest name suffix, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // A factory is kept instead of an object because the table is built when the tests are
    // registered. The object is then made inside the test, with the fake transport and the log
    // capture in place.
    std::function<ObjectRef()> make;
    // The expected "description" detail of the reported result, compared exactly.
    const char* description;
    // The object's own failure line, after "[DownloadEIT]"; empty for the
    // kinds that log nothing of their own.
    std::string failure_line;
    // Answers the request needs before it reaches the failing exchange.
    std::function<void(InventoryTest::FakeTransport&)> arrange = {};
};

// gtest prints a parameter through this operator. Without it a failing case would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const ObjectTextCase& c) { return out << c.name; }

const std::vector<ObjectTextCase>& ObjectTexts() {
    // Every exchange fails with the fake's default answer (sub error 3001).
    static const std::vector<ObjectTextCase> cases = {
        {"CameraSerial", [] { return std::make_shared<CDownloadCameraSerialResource>(nullptr, -1); }, "Camera Serial",
         "Failed , error code: 3001",
         [](InventoryTest::FakeTransport& fake) {  // one site to ask for its serial numbers
             // Once the site list is answered, the request for that site's serial numbers is the
             // one that gets the default failure. Without this answer the run would stop at the
             // site list and the intended step would not be tested.
             fake.On(0, "GET", kSitesPath).Reply(FakeAnswer::Ok(R"({"SiteList":{"Site":[{"ID":0,"Method":0}]}})"));
         }},
        {"View", [] { return std::make_shared<CDownloadViewResource>(nullptr, -1); }, "View",
         "[CDownloadViewResource::DownloadEIT()]Failed to GetCmsViewList, error code: 3001"},
        {"ViewGroup", [] { return std::make_shared<CDownloadViewGroupResource>(nullptr, -1); }, "View Group",
         "[CDownloadViewGroupResource::DownloadEIT()]Failed to GetCmsViewGroupList, error code: 3001"},
        {"Station", [] { return std::make_shared<CDownloadStationResource>(nullptr, -1); }, "Station", ""},
        {"RemoteSite", [] { return std::make_shared<CUpdateRemoteSiteResource>(nullptr); }, "Update Remote Site", ""},
        {"System", [] { return std::make_shared<CUpdateSystemResource>(nullptr); }, "Update System", ""},
        {"ResourceInView", [] { return std::make_shared<CUpdateResourceInView>(nullptr); }, "Update Resource In View",
         ""},
        {"Icon",
         [] { return std::make_shared<CDownloadIconResource>(nullptr, std::vector<std::string>{"door"}, -1); },
         "Material Icon", "[CDownloadIconResource::DownloadEIT()]Failed to GetCmsIconList, error code: 3001"},
        {"Emap", [] { return std::make_shared<CDownloadEmapResource>(nullptr, EmapRequestParam{}); }, "Emap Element",
         "Failed, error code: 3001"},
        {"HotSpots", [] { return std::make_shared<CDownloadHotSpotsResource>(nullptr, 0, -1); }, "Hotspot Element",
         "Failed, error code: 3001"},
        {"Favorites", [] { return std::make_shared<CDownloadFavoritesResource>(nullptr, -1); }, "Favorites", ""},
        {"AreaCustomField", [] { return std::make_shared<CDownloadAreaCustomFieldResource>(nullptr, -1); },
         "AreaCustomField", ""},
    };
    // The table is a function-local static, so it is built on first use and does not depend on the
    // order in which globals are initialised. The reference stays valid for the whole program.
    return cases;
}

class ObjectTextsTest : public LogicalModelTest, public ::testing::WithParamInterface<ObjectTextCase> {
protected:
    void SetUp() override {
        LogicalModelTest::SetUp();
        // The permission items belong to a singleton, so TearDown sets them back to an empty list.
        // Otherwise they would carry over into tests that do not set them.
        Keystone::CKeystoneAuthManager::Instance().SetControlPermissionItems({10});
    }
    void TearDown() override {
        Keystone::CKeystoneAuthManager::Instance().SetControlPermissionItems({});
        LogicalModelTest::TearDown();
    }
};

// For the View row, the reported description must be "View" and the log must hold
// "[DownloadEIT][CDownloadViewResource::DownloadEIT()]Failed to GetCmsViewList, error code: 3001".
// The row passes only if the failure is reported and also counted as a finished object.
TEST_P(ObjectTextsTest, ReportsItsKindLogsItsOwnLineAndEndsTheRun) {
    const ObjectTextCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    if (c.arrange) {
        c.arrange(*fake);
    }
    // The capture must exist before DownloadEIT runs, or the failure line would be written unseen.
    InventoryTest::LogCapture capture;
    const ObjectRef object = c.make();
    object->DownloadEIT();
    // The view object finishes on the work thread, so its outcome may not be there when
    // DownloadEIT returns. For kinds that work in place this wait costs nothing.
    WaitForWorkThread();

    const std::optional<Wren::Base::Error::ErrorCode> reported = object->GetReportedResult();
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(reported->GetDetail("description"), c.description);
    // A failed object must still give exactly one synch result. With none a run would go on
    // waiting for it, and with two it would be counted twice.
    EXPECT_EQ(object->GetSynchResultCount(), 1);
    // An empty failure_line is a check of its own, not a skipped one: no line with the
    // "[DownloadEIT]" prefix may appear at all.
    if (c.failure_line.empty()) {
        EXPECT_TRUE(capture.NoLineContains("[DownloadEIT]"));
    } else {
        EXPECT_TRUE(capture.Contains(kErrorLogger, "[DownloadEIT]" + c.failure_line));
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, ObjectTextsTest, ::testing::ValuesIn(ObjectTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The objects are built and questioned but not run, so this test needs neither the model fixture
// nor a transport.
TEST(ObjectConstructionTest, BaseVersionAndFlagFollowEachKind) {
    EmapRequestParam param;
    // The e-map object takes its base version from the request parameters instead of a separate
    // argument. The value 23 differs from the 5 of the other rows, so a mix-up would show.
    // Likewise the hot spot row passes site 3 and version 5, and expects 5.
    param.nVersion = 23;
    const struct {
        const char* name;
        ObjectRef object;
        int version;
        bool flag;
    } cases[] = {
        {"CameraSerial", std::make_shared<CDownloadCameraSerialResource>(nullptr, 5), 5, false},
        {"View", std::make_shared<CDownloadViewResource>(nullptr, 5), 5, false},
        {"ViewGroup", std::make_shared<CDownloadViewGroupResource>(nullptr, 5), 5, false},
        {"Station", std::make_shared<CDownloadStationResource>(nullptr, 5), 5, true},
        {"RemoteSite", std::make_shared<CUpdateRemoteSiteResource>(nullptr), -1, false},
        {"System", std::make_shared<CUpdateSystemResource>(nullptr), -1, false},
        {"ResourceInView", std::make_shared<CUpdateResourceInView>(nullptr), -1, false},
        {"Icon", std::make_shared<CDownloadIconResource>(nullptr, std::vector<std::string>{"a"}, 5), 5, false},
        {"Emap", std::make_shared<CDownloadEmapResource>(nullptr, param), 23, true},
        {"HotSpots", std::make_shared<CDownloadHotSpotsResource>(nullptr, 3, 5), 5, false},
        {"Favorites", std::make_shared<CDownloadFavoritesResource>(nullptr, 5), 5, false},
        {"AreaCustomField", std::make_shared<CDownloadAreaCustomFieldResource>(nullptr, 5), 5, false},
    };
    for (const auto& c : cases) {
        // All rows share the same two checks, so the trace is what names the failing kind.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object->GetClientVersion(), c.version);
        EXPECT_EQ(c.object->GetFlag(), c.flag);
    }
}

// ---- When each reports ---------------------------------------------------------------------

// A change download of a text kind whose handler records, when the text
// arrives, whether the outcome was already reported and on which thread.
struct ReportOrderCase {
    const char* name;
    const char* path;
    int version;
    // The object is made with a version above 0. Version 0 or lower would replace the held text
    // instead of calling the handler, and the test would record nothing.
    std::function<ObjectRef()> make;
    // Registers `handler` for the kind's change texts (empty: unregisters).
    std::function<void(std::function<void()> handler)> on_change;
    bool reported_before_apply;  // checked only for the kinds applied in place
    // True when the handler runs on the framework's work thread. In that case
    // reported_before_apply is not compared, because the order is not fixed.
    bool on_work_thread;
};

std::ostream& operator<<(std::ostream& out, const ReportOrderCase& c) { return out << c.name; }

const std::vector<ReportOrderCase>& ReportOrders() {
    static const std::vector<ReportOrderCase> cases = {
        {"View", kViewsPath, 12, [] { return std::make_shared<CDownloadViewResource>(nullptr, 12); },
         [](std::function<void()> handler) {
             // An empty handler is turned into an empty callback. Wrapped in the lambda it would
             // look registered, and calling it would throw std::bad_function_call. The other two
             // rows do the same.
             CViewGroupManager::Instance().SetViewsUpdateCallback(
                 handler ? CViewGroupManager::UpdateCallback([handler](const std::string&) { handler(); })
                         : CViewGroupManager::UpdateCallback());
         },
         false, true},
        {"ViewGroup", kViewGroupsPath, 42, [] { return std::make_shared<CDownloadViewGroupResource>(nullptr, 42); },
         [](std::function<void()> handler) {
             // A view-group change is handed on by the request itself as it arrives, so at that
             // moment no outcome has been reported and the row expects false.
             CViewGroupManager::Instance().SetViewGroupsUpdateCallback(
                 handler ? CViewGroupManager::UpdateCallback([handler](const std::string&) { handler(); })
                         : CViewGroupManager::UpdateCallback());
         },
         false, false},
        {"Favorites", kFavoritesPath, 5, [] { return std::make_shared<CDownloadFavoritesResource>(nullptr, 5); },
         [](std::function<void()> handler) {
             // Favourites report first and apply afterwards, so the handler already finds a result
             // and the row expects true.
             CFavoritesMgr::Instance().SetFavoritesUpdateCallback(
                 handler ? CFavoritesMgr::UpdateCallback(
                               [handler](const std::string&, const std::string&) { handler(); })
                         : CFavoritesMgr::UpdateCallback());
         },
         true, false},
    };
    return cases;
}

class ReportOrderTest : public LogicalModelTest, public ::testing::WithParamInterface<ReportOrderCase> {};

TEST_P(ReportOrderTest, ReportsBeforeOrAfterItsApplyStepOnItsThread) {
    const ReportOrderCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    // The answer only has to be a text that the kind passes on; its content is not checked.
    fake->On(0, "GET", c.path).Reply(FakeAnswer::Ok(R"({"changed":true})"));
    const ObjectRef object = c.make();

    std::mutex mutex;
    std::vector<bool> reportedAtApply;
    std::vector<bool> onWorkThread;
    // The handler notes the state at the moment the text arrives, since afterwards the result is
    // there for every kind and the order could no longer be seen. It refers to locals of the test
    // and, for views, runs on another thread, hence the mutex.
    c.on_change([&] {
        std::lock_guard<std::mutex> lock(mutex);
        reportedAtApply.push_back(object->GetReportedResult().has_value());
        onWorkThread.push_back(Keystone::CDownloadWorkThread::Instance().IsWorkThread());
    });
    object->DownloadEIT();
    // The wait comes before the handler is removed. In the other order a view change still queued
    // on the work thread could find no handler, and the vectors would stay empty.
    WaitForWorkThread();
    c.on_change({});

    std::lock_guard<std::mutex> lock(mutex);
    // This check is fatal because back() on an empty vector is undefined.
    ASSERT_FALSE(onWorkThread.empty()) << "the change text never reached the handler";
    EXPECT_EQ(onWorkThread.back(), c.on_work_thread);
    // For view groups and favourites the sequence is fixed, so a change in it fails here: false
    // for the first and true for the second.
    if (!c.on_work_thread) {  // the work thread races the report by design
        EXPECT_EQ(reportedAtApply.back(), c.reported_before_apply);
    }
    ASSERT_TRUE(object->GetReportedResult().has_value());
    EXPECT_EQ(object->GetReportedResult()->GetSubError(), 0);
    EXPECT_EQ(object->GetSynchResultCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(TextKinds, ReportOrderTest, ::testing::ValuesIn(ReportOrders()),
                         [](const auto& info) { return std::string(info.param.name); });

// The view object's hand-over under a download resource: the run waits for
// the work thread, and the list is read by nobody else meanwhile.
TEST_F(LogicalModelTest, ViewHandOverThreadRunEndsAfterTheWorkThreadApplied) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kViewsPath).Reply(FakeAnswer::Ok(R"({"views":"all"})"));
    Keystone::CDownloadResource resource;
    // The hand-over depends on thread timing, so it is repeated; a run that ended too early might
    // pass once by luck.
    for (int run = 0; run < 20; ++run) {
        // Unlike most objects in these tests, this one is given its owning resource, which is
        // declared outside the loop and so outlives each object.
        auto object = std::make_shared<CDownloadViewResource>(&resource, -1);
        // The manager is reset before each run, so the checks below rest on this run's text and
        // not on one stored by an earlier pass.
        CViewGroupManager::Instance().UninitManager();
        resource.AddDownloadResourceObject({object});
        Wren::Base::Error::ErrorCode error;
        ASSERT_TRUE(resource.StartSynDownload(error)) << error.GetSubError();
        // Stored by the work thread before the run ended.
        std::string views;
        // There is deliberately no WaitForWorkThread before this read. That StartSynDownload
        // itself waits is the point being tested.
        CViewGroupManager::Instance().GetViewsData(views);
        EXPECT_NE(views.find("all"), std::string::npos) << "run " << run;
        EXPECT_TRUE(CViewGroupManager::Instance().IsViewDownloadSuccess());
    }
}

// A failed exchange is still reported after the hand-over, and applies
// nothing.
TEST_F(LogicalModelTest, ViewFailureIsReportedAndKeepsTheHeldViews) {
    // A known text is stored first, so the last check can tell "left alone" from "overwritten with
    // an empty text".
    CViewGroupManager::Instance().AddViewsData("held views");
    InventoryTest::ScopedFakeTransport fake;  // every exchange fails
    auto object = std::make_shared<CDownloadViewResource>(nullptr, -1);
    object->DownloadEIT();
    WaitForWorkThread();
    ASSERT_TRUE(object->GetReportedResult().has_value());
    EXPECT_EQ(object->GetReportedResult()->GetSubError(), 3001);
    EXPECT_EQ(object->GetSynchResultCount(), 1);
    std::string views;
    CViewGroupManager::Instance().GetViewsData(views);
    EXPECT_EQ(views, "held views");
}

// A site list that came back empty is a failure: the held sites stay, and
// the failure is reported as one.
TEST_F(LogicalModelTest, StationDownloadWithEmptyAnswerKeepsTheSites) {
    CWorkStationManager::Instance().CreateWorkStation(MakeSite(0, "central"));
    // A remote site is held beside the central one, so the test would notice if applying the empty
    // list dropped either.
    CWorkStationManager::Instance().CreateWorkStation(MakeSite(3, "remote three"));
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kSitesPath).Reply(FakeAnswer::Empty());
    auto object = std::make_shared<CDownloadStationResource>(nullptr, -1);
    object->DownloadEIT();
    // The result is read straight after DownloadEIT, without waiting for the work thread, because
    // this kind reports before the call returns.
    ASSERT_TRUE(object->GetReportedResult().has_value());
    // Any sub error other than 0 will do. What matters is that an empty answer does not pass as
    // success.
    EXPECT_NE(object->GetReportedResult()->GetSubError(), 0);
    EXPECT_EQ(object->GetSynchResultCount(), 1);
    EXPECT_TRUE(CWorkStationManager::Instance().FindWorkStationByID(3));
    EXPECT_TRUE(CWorkStationManager::Instance().FindWorkStationByID(0));
}

// ---- Versions the text kinds hand on ------------------------------------------------------

struct TextVersionCase {
    const char* name;
    int version;
    // The boundary lies between 0 and 1: versions -1 and 0 replace the held text, while 1 and 42
    // leave it alone.
    bool stored;  // replaces the held text (else goes to the registered handler)
};

class TextVersionTest : public LogicalModelTest, public ::testing::WithParamInterface<TextVersionCase> {};

// Views, view groups and favourites, each run through its synch object with
// the version its download object carries.
TEST_P(TextVersionTest, FullDownloadsReplaceChangeDownloadsGoToTheHandler) {
    const TextVersionCase& c = GetParam();
    std::vector<std::string> views, groups, favorites;
    CViewGroupManager::Instance().SetViewsUpdateCallback([&](const std::string& t) { views.push_back(t); });
    CViewGroupManager::Instance().SetViewGroupsUpdateCallback([&](const std::string& t) { groups.push_back(t); });
    CFavoritesMgr::Instance().SetFavoritesUpdateCallback(
        [&](const std::string& mine, const std::string& shared) { favorites.push_back(mine + "|" + shared); });
    // Old texts are stored beforehand, so each outcome has its own visible value: "new views"
    // after a replacement and "old views" when the text went to the handler.
    CViewGroupManager::Instance().AddViewsData("old views");
    CViewGroupManager::Instance().AddViewGroupsData("old groups");
    CFavoritesMgr::Instance().AddFavoritesData("old mine", "old shared");

    // The lists are filled by hand and no transport is used, so only the apply step is tested
    // here, not the request.
    CmsViewList viewList;
    viewList.strRawData = "new views";
    CmsViewGroupList groupList;
    groupList.strRawData = "new groups";
    CmsFavoritesList favoriteList;
    favoriteList.strMyFavoritesData = "new mine";
    favoriteList.strShareFavoritesData = "new shared";
    EXPECT_EQ(RunSynch<CDownloadViewResource>(viewList, {}, c.version), 1);
    EXPECT_EQ(RunSynch<CDownloadViewGroupResource>(groupList, {}, c.version), 1);
    EXPECT_EQ(RunSynch<CDownloadFavoritesResource>(favoriteList, {}, c.version), 1);

    std::string heldViews, heldGroups, heldMine, heldShared;
    CViewGroupManager::Instance().GetViewsData(heldViews);
    CViewGroupManager::Instance().GetViewGroupsData(heldGroups);
    CFavoritesMgr::Instance().GetMyFavoritesData(heldMine);
    CFavoritesMgr::Instance().GetShareFavoritesData(heldShared);
    if (c.stored) {
        EXPECT_EQ(heldViews, "new views");
        EXPECT_EQ(heldGroups, "new groups");
        EXPECT_EQ(heldMine + "|" + heldShared, "new mine|new shared");
        // A full download must not reach the handlers as well, or the plug-ins would take the
        // whole text for a change.
        EXPECT_TRUE(views.empty() && groups.empty() && favorites.empty());
    } else {
        EXPECT_EQ(heldViews, "old views");
        EXPECT_EQ(heldGroups, "old groups");
        EXPECT_EQ(heldMine + "|" + heldShared, "old mine|old shared");
        EXPECT_EQ(views, std::vector<std::string>{"new views"});
        // A view-group change reaches the handler from its request, as it
        // arrives; applying the list does not hand it on a second time.
        EXPECT_TRUE(groups.empty());
        EXPECT_EQ(favorites, std::vector<std::string>{"new mine|new shared"});
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, TextVersionTest,
                         ::testing::Values(TextVersionCase{"Full", -1, true}, TextVersionCase{"Zero", 0, true},
                                           TextVersionCase{"One", 1, false}, TextVersionCase{"Change42", 42, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- E-map marks ----------------------------------------------------------------------------

struct EmapMarkCase {
    const char* name;
    // A keyword narrows the list, so even a full download with one is not complete and must not
    // mark any area.
    std::string keyword;
    int version;
    // Site 0 is the central site. A list from another site, such as 4, leaves the central site's
    // marks alone.
    ID site;
    bool sub_areas;
    bool partial;      // the list was cut short
    bool marks_area;   // area 7 marked for type 7000
    bool marks_child;  // its child area 8 marked too
};

std::ostream& operator<<(std::ostream& out, const EmapMarkCase& c) { return out << c.name; }

class EmapMarkTest : public LogicalModelTest, public ::testing::WithParamInterface<EmapMarkCase> {
protected:
    void SetUp() override {
        LogicalModelTest::SetUp();
        // Area 8 is created as a child of area 7, so the base class's SetUp has to run first. It
        // lets the test tell a mark on the requested area from one that spreads to its sub-areas.
        AreaStruct child;
        child.workstation_id = 0;
        child.id = 8;
        child.parent_id = 7;
        child.name = "area 8";
        ASSERT_TRUE(CAreaManager::Instance().CreateArea(child, false));
    }
};

// With no keyword, version -1, site 0 and a complete list, area 7 is marked, and area 8 too if
// sub-areas were asked for. The four other rows each break one of these conditions while still
// asking for sub-areas, and mark neither area.
TEST_P(EmapMarkTest, MarksOnlyACompleteFullListOfTheCentralSite) {
    const EmapMarkCase& c = GetParam();
    EmapRequestParam param;
    param.keyword = c.keyword;
    param.area_id = 7;
    param.workstation_id = c.site;
    param.is_include_sub_area = c.sub_areas;
    param.nVersion = c.version;
    CmsEmapList list;
    list.emap_list.push_back(MakeEmap(31, {7}, 0, c.site));
    // Every row carries error 217, including those that mark the area. It is thus the partial mark
    // and not the error code alone that holds the marks back.
    list.error_code = ResultError(217);
    if (c.partial) {
        details::MarkPartialList(list.error_code);
    }
    EXPECT_EQ(RunSynch<CDownloadEmapResource>(std::move(list), param, param.nVersion), 1);

    // Site 0 is asked even in the remote row, to show that a list of site 4 leaves no mark on the
    // central site. Areas 7 and 8 are asked one at a time, without sub-areas, so each answer
    // stands for a single area.
    EXPECT_EQ(CAreaManager::Instance().GetSiteResourceIsDown(0, 7, comm_method::RESOURCE_EMAP, false), c.marks_area);
    EXPECT_EQ(CAreaManager::Instance().GetSiteResourceIsDown(0, 8, comm_method::RESOURCE_EMAP, false), c.marks_child);
    // The e-maps are applied in every case.
    if (c.site == 0) {
        EXPECT_TRUE(CElementManagerInner::Instance().FindEmapElementByID(0, 31));
    } else {
        // The remote e-map is looked up by area, and exactly one must stand under area 7.
        CElementManagerInner::RefList<CEmapElement> underArea;
        EXPECT_TRUE(CElementManagerInner::Instance().GetEmapElementsByAreaIDs(underArea, 7, false));
        EXPECT_EQ(underArea.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmapMarkTest,
    ::testing::Values(EmapMarkCase{"FullCentral", "", -1, 0, false, false, true, false},
                      EmapMarkCase{"FullCentralWithSubAreas", "", -1, 0, true, false, true, true},
                      EmapMarkCase{"Keyword", "lobby", -1, 0, true, false, false, false},
                      EmapMarkCase{"ChangeDownload", "", 5, 0, true, false, false, false},
                      EmapMarkCase{"RemoteSite", "", -1, 4, true, false, false, false},
                      EmapMarkCase{"CutShort", "", -1, 0, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Resources of changed views --------------------------------------------------------------

template <typename Record>
Record ViewRecord(ID id, ID area, comm_method::ResourceType type) {
    // The template works for cameras and doors because both records have the same two attribute
    // blocks. The name and guid are built from the ID, so records with different IDs stay
    // distinct, for example "guid-101" and "guid-201".
    Record record;
    record.device_attribute.workstation_id = 0;
    record.element_attribute.element_id = id;
    record.element_attribute.area_id = area;
    record.element_attribute.element_type = type;
    record.element_attribute.name = "element " + std::to_string(id);
    record.element_attribute.guid = "guid-" + std::to_string(id);
    return record;
}

// A camera of area 7 and a door of `doorArea`.
CmsResourceInViewList CameraAndDoor(ID doorArea) {
    CmsResourceInViewList list;
    // The camera stays in area 7, which is held, so its message is expected in each test. Only the
    // door's area varies: 9 is held and 99 is not.
    list.camera_list.element_list.push_back(ViewRecord<CameraStruct>(101, 7, comm_method::RESOURCE_CAMERA));
    list.door_list.element_list.push_back(ViewRecord<DoorStruct>(201, doorArea, comm_method::RESOURCE_DOOR));
    return list;
}

TEST_F(LogicalModelTest, ResourcesInViewSendOneMessagePerKindThatTouchedAnArea) {
    EXPECT_EQ(RunSynch<CUpdateResourceInView>(CameraAndDoor(9)), 1);
    EXPECT_TRUE(CElementManagerInner::Instance().FindCameraElementByID(101));
    EXPECT_TRUE(CElementManagerInner::Instance().FindDoorElementByID(201));
    // Each kind sends its own message, cameras first and then doors, instead of one message for
    // the whole list.
    EXPECT_EQ(SentSourceTypes(), (std::vector<std::string>{"1001", "1002"}));
}

// The door's area is not held: its factory writes nothing, and nothing of
// the camera factory's text may be sent again for it.
TEST_F(LogicalModelTest, ResourcesInViewKindWithoutKnownAreaSendsNoStaleMessage) {
    EXPECT_EQ(RunSynch<CUpdateResourceInView>(CameraAndDoor(99)), 1);
    // Area 99 is unknown, so the door touches no area and only "1001" goes out. A second "1001"
    // would mean that the camera text had been reused for the door.
    EXPECT_EQ(SentSourceTypes(), (std::vector<std::string>{"1001"}));
}

// The door request failed after the camera request succeeded: the cameras
// are applied (their ids have left the changed-views report), the doors not.
TEST_F(LogicalModelTest, ResourcesInViewFailedKindIsLeftOutTheOthersApplied) {
    // The door keeps its record and a held area, 9. If it is missing afterwards, the reason is the
    // failed request and not an empty list or an unknown area.
    CmsResourceInViewList list = CameraAndDoor(9);
    list.door_list.error_code = ResultError(216);
    list.error_code = list.door_list.error_code;
    // The error is copied to the whole list first and the detail is added to that copy, so the
    // door list's own error stays without it. The detail names the kind that failed, here "1002".
    list.error_code.SetDetail(CmsResourceInViewList::kFailedTypesDetail, "1002");
    // This marks the whole request as failed, yet the cameras must still be applied. An apply step
    // that stopped at the overall outcome would lose camera 101.
    details::MarkRequestOutcome(false, list.error_code);

    EXPECT_EQ(RunSynch<CUpdateResourceInView>(std::move(list)), 1);
    EXPECT_TRUE(CElementManagerInner::Instance().FindCameraElementByID(101));
    EXPECT_FALSE(CElementManagerInner::Instance().FindDoorElementByID(201));
    EXPECT_EQ(SentSourceTypes(), (std::vector<std::string>{"1001"}));
}

}  // namespace
}  // namespace LogicalDownloadsTest
