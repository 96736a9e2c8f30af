// The element download objects against the simulated server: a complete
// whole-site download applies the list, marks the site and sends the area
// message; a failed, empty or short answer marks nothing and keeps what the
// store held; device marks, page requests and the other kinds' own types.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Download/DownloadElementObjects.h"
#include "Download/DownloadErrors.h"
#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/ElementDownloadPlan.h"
#include "ElementServerFixture.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Resource/DeviceManager.h"

namespace ElementFactoriesTest {
namespace {

using Inventory::CElementManagerInner;
using Inventory::ElementRequest;
using ObjectRef = std::shared_ptr<Keystone::CDownloadResourceObject>;

// One row per element kind. The ElementObjectTest cases run against each row, so a difference
// between kinds belongs in a field here and not in a branch on the type.
struct ObjectCase {
    const char* name;
    comm_method::ResourceType type;  // of the server's records and of the marks
    // Compared word for word with the "description" detail of the reported result.
    const char* description;
    bool sends_message;
    const char* path;  // the list's request path
    // The integration module answers nothing when it has nothing to say:
    // its empty answer is an empty list, not a failure.
    bool empty_answer_fails;
    // Builds a fresh download object for a request, so a test can run several requests of one kind
    // one after another.
    std::function<ObjectRef(const ElementRequest&)> make;
    std::function<std::size_t()> held;  // elements of the kind in the store
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages; without it the parameter would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const ObjectCase& c) { return out << c.name; }

// Postpones construction until a test has its request ready. The lambda's declared result type
// turns the concrete pointer into the common base pointer the tests work with.
template <typename Object>
std::function<ObjectRef(const ElementRequest&)> Making() {
    return [](const ElementRequest& request) { return std::make_shared<Object>(nullptr, request); };
}

// The store's getters are overloaded, once by site with a list and once for everything with a map.
// The parameter type here picks the map form, so the count covers all sites.
template <typename Element>
std::function<std::size_t()> Counting(void (CElementManagerInner::*all)(CElementManagerInner::RefMap<Element>&) const) {
    return [all] {
        CElementManagerInner::RefMap<Element> elements;
        (CElementManagerInner::Instance().*all)(elements);
        return elements.size();
    };
}

// The other kinds share one element class, so the class alone cannot tell them apart and the type
// has to be given.
std::function<std::size_t()> CountingOthers(comm_method::ResourceType type) {
    return [type] {
        CElementManagerInner::RefList<Inventory::COtherElement> elements;
        CElementManagerInner::Instance().GetAllOtherElementByType(elements, type);
        return elements.size();
    };
}

// Looks at site 0 only, which is enough because AddElements puts its records there.
std::size_t CountThirdParty() {
    CElementManagerInner::RefList<Inventory::CThirdPartyElement> elements;
    CElementManagerInner::Instance().GetAllThirdPartyElements(0, elements);
    return elements.size();
}

const std::vector<ObjectCase>& Objects() {
    using namespace Inventory;
    using Store = CElementManagerInner;
    static const std::vector<ObjectCase> objects = {
        {"Camera", comm_method::RESOURCE_CAMERA, "Camera Element", true, CentralSim::Paths::kElements, true,
         Making<CDownloadCameraElementResource>(), Counting(&Store::GetAllCameraElements)},
        {"AlarmInput", comm_method::RESOURCE_ALARM_INPUT, "AlarmInput", false, CentralSim::Paths::kElements, true,
         Making<CDownloadAlarmInputResource>(), Counting(&Store::GetAllAlarmInputElements)},
        {"Door", comm_method::RESOURCE_DOOR, "Door Element", true, CentralSim::Paths::kElements, true,
         Making<CDownloadDoorElementResource>(), Counting(&Store::GetAllDoorElements)},
        {"Elevator", comm_method::RESOURCE_ELEVATOR, "Elevator Element", true, CentralSim::Paths::kElements, true,
         Making<CDownloadElevatorElementResource>(), Counting(&Store::GetAllElevatorElements)},
        {"Radar", comm_method::RESOURCE_RADAR, "Radar Element", true, CentralSim::Paths::kElements, true,
         Making<CDownloadRadarElementResource>(), Counting(&Store::GetAllRadarElements)},
        {"ThirdParty", comm_method::RESOURCE_THIRD_PARTY_ELEMENT, "ThirdParty Element", true,
         CentralSim::Paths::kThirdPartyElements, false, Making<CDownloadThirdPartyElementResource>(), &CountThirdParty},
        {"Other1026", comm_method::RESOURCE_OTHER_ELEMENT_1026, "OtherElement", true, CentralSim::Paths::kElements,
         true, Making<CDownloadOtherElementResource>(), CountingOthers(comm_method::RESOURCE_OTHER_ELEMENT_1026)},
    };
    return objects;
}

// INVALID_ID in place of an area asks about the site as a whole. A download limited to a page or a
// device must leave this false.
bool SiteMarked(comm_method::ResourceType type, Inventory::ID site = 0) {
    return Inventory::CAreaManager::Instance().GetSiteResourceIsDown(site, INVALID_ID, type, true);
}

class ElementObjectsTest : public ElementServerTest {
protected:
    // The resource counts and the devices live in singletons. Left behind, a camera count from one
    // test would decide the download mode of the next, and a device mark would answer for a device
    // that test never loaded. Both are cleared before the base class takes the store down.
    void TearDown() override {
        WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
        Inventory::CDeviceManager::Instance().UninitManager();
        ElementServerTest::TearDown();
    }

    // Sets the download manager's all-download mode the way the initial plan
    // does, from the framework's camera count; returns the planned objects.
    static Keystone::DownloadObjectList PlanWithCameraCount(int cameras) {
        // Clears first so that the camera count is the one count the plan finds.
        WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
        WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_CAMERA, cameras);
        Keystone::DownloadObjectList planned;
        // Called for its side effect: making the plan is what settles the all-download mode. The
        // planned objects are not run, and callers that need just the mode drop them.
        Inventory::CDownloadInventory::Instance().CreateAsynInitDownloadObjects(planned);
        return planned;
    }

    // Runs the download on the calling thread. The tests read the store, the marks and the
    // messages as soon as this returns, so they depend on the answer having been applied by then.
    // The object is handed back for its reported result.
    static ObjectRef Run(const ObjectRef& object) {
        object->DownloadEIT();
        return object;
    }
};

class ElementObjectTest : public ElementObjectsTest, public ::testing::WithParamInterface<ObjectCase> {
protected:
    void SetUp() override {
        ElementObjectsTest::SetUp();
        // Ten is far below the limit of 15000. The camera row depends on this mode, since its
        // object would otherwise ask the server nothing; the step is the same for the other rows.
        PlanWithCameraCount(10);  // all-download mode: whole camera downloads are taken
        ASSERT_TRUE(Inventory::CDownloadInventory::Instance().IsResourceAllDownloadMode());
    }

    const ObjectCase& Kind() const { return GetParam(); }
    // The unrestricted request, the kind that may mark the site. Tests that want a narrower one
    // copy it and change fields, so whatever differs in the outcome comes from those fields.
    ElementRequest WholeSite() const {
        return Inventory::details::WholeSiteElementRequest(0, Kind().type, Inventory::kFullDownloadVersion);
    }
    ObjectRef RunWholeSite() { return Run(Kind().make(WholeSite())); }
};

TEST_P(ElementObjectTest, ACompleteWholeSiteDownloadAppliesMarksAndTells) {
    // Ids 1, 2 and 3, all in area 7 by default; hence the count of three and the single area in
    // the message below.
    AddElements(Kind().type, 1, 3);
    const ObjectRef object = RunWholeSite();

    EXPECT_EQ(Kind().held(), 3u);
    EXPECT_TRUE(SiteMarked(Kind().type));
    // Must be an ASSERT: the lines after it dereference the optional.
    ASSERT_TRUE(object->GetReportedResult().has_value());
    EXPECT_EQ(object->GetReportedResult()->GetSubError(), 0);
    EXPECT_EQ(object->GetReportedResult()->GetDetail("description"), Kind().description);
    // One run reports exactly one result, here as well as in the failing cases below. A second
    // report would count the same download twice for whoever waits on it.
    EXPECT_EQ(object->GetSynchResultCount(), 1);

    const std::vector<AreaMessageStruct> sent = SentMessages();
    // Alarm inputs tell no areas, so for that row silence is the expected result and the checks of
    // the message are left out.
    if (!Kind().sends_message) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    // Three records in one area still give one message, with the area listed once.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].source_type, std::to_string(Kind().type));
    EXPECT_EQ(sent[0].areas, std::set<ID>{7});
}

TEST_P(ElementObjectTest, APageRequestAppliesButNeverMarks) {
    AddElements(Kind().type, 1, 3);
    ElementRequest page = WholeSite();
    // The page would hold 300 records and the server has three, so the whole list does arrive. The
    // site stays unmarked all the same, because the decision rests on what was asked and not on
    // how much came back.
    page.page_index = 1;
    page.page_size = 300;
    Run(Kind().make(page));
    EXPECT_EQ(Kind().held(), 3u);
    EXPECT_FALSE(SiteMarked(Kind().type));
}

TEST_P(ElementObjectTest, AFailingServerLeavesTheSiteUnmarkedAndKeepsWhatWasHeld) {
    AddElements(Kind().type, 1, 3);
    // Fills the store through a page request because that never marks the site. Had a whole-site
    // download done it, the mark would already be set and the check after the failure would say
    // nothing.
    ElementRequest page = WholeSite();
    page.page_index = 1;
    page.page_size = 300;
    Run(Kind().make(page));
    ASSERT_EQ(Kind().held(), 3u);
    // Drops the area message that the page request caused, so that the empty list below speaks for
    // the failed download alone.
    messages.Clear();

    // From here the server lists just 1 and 3 while the store holds three elements, so the two
    // differ when the failing download runs.
    ASSERT_TRUE(Model().Remove(Kind().type, 2));
    AddFault(CentralSim::FaultKind::kErrorEnvelope, 0, Kind().path);
    const ObjectRef object = RunWholeSite();

    EXPECT_EQ(Kind().held(), 3u) << "nothing applied from a failed answer";
    EXPECT_FALSE(SiteMarked(Kind().type));
    EXPECT_TRUE(SentMessages().empty());
    ASSERT_TRUE(object->GetReportedResult().has_value());
    // The error code that the fixture's AddFault puts into the answer. It has to reach the report
    // unchanged, not replaced by a general failure.
    EXPECT_EQ(object->GetReportedResult()->GetSubError(), 216);
    EXPECT_EQ(object->GetSynchResultCount(), 1);
}

// An empty answer is a failure, except for the kinds whose service answers
// nothing when it has nothing; for those it is an empty list. Either way it
// shows nothing of what the site holds, so the site is not marked.
TEST_P(ElementObjectTest, AnEmptyAnswerAppliesNothingAndMarksNothing) {
    // The server does have records, so a count of zero comes from the empty answer and not from an
    // empty site.
    AddElements(Kind().type, 1, 3);
    AddFault(CentralSim::FaultKind::kEmptyBody, 0, Kind().path);
    const ObjectRef object = RunWholeSite();

    EXPECT_EQ(Kind().held(), 0u);
    EXPECT_FALSE(SiteMarked(Kind().type)) << "a later on-demand download must ask again";
    ASSERT_TRUE(object->GetReportedResult().has_value());
    // For the failing kinds the test asks just for some error and leaves the code open.
    if (Kind().empty_answer_fails) {
        EXPECT_NE(object->GetReportedResult()->GetSubError(), 0);
    } else {
        EXPECT_EQ(object->GetReportedResult()->GetSubError(), 0);
    }
    EXPECT_EQ(object->GetSynchResultCount(), 1);
}

TEST_P(ElementObjectTest, AListCutShortIsAppliedButDoesNotMarkTheSite) {
    AddElements(Kind().type, 1, 10);
    // The fixture sets shortBy to 3, so of ten records seven arrive: 10 - 3 = 7. The shortfall has
    // to be noticed even though the answer itself is no error; a mark here would keep the three
    // missing records from being fetched later.
    AddFault(CentralSim::FaultKind::kShortPage, 1, Kind().path);
    RunWholeSite();
    EXPECT_EQ(Kind().held(), 7u) << "what arrived is kept";
    EXPECT_FALSE(SiteMarked(Kind().type)) << "the missing records must be fetched again";
}

// The row's name becomes the last part of the test name, so it must be unique in the table and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ElementObjectTest, ::testing::ValuesIn(Objects()),
                         [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

TEST_F(ElementObjectsTest, ADeviceIsMarkedOnlyWhenTheRequestNamedItAndTheDownloadSucceeded) {
    // Creates devices 0 and 12. Device 0 has to exist, otherwise its missing mark could be put
    // down to the device not being held.
    for (const Inventory::ID id : {0u, 12u}) {
        Inventory::EncodeDeviceStruct device;
        device.site_id = 0;
        device.id = id;
        device.name = "device " + std::to_string(id);
        Inventory::CDeviceManager::Instance().CreateDevice(device);
    }
    Inventory::CDeviceManager& devices = Inventory::CDeviceManager::Instance();
    // Starts from a whole-site door request and sets both device and version, so the runs below
    // differ in nothing else.
    const auto run = [](std::int32_t device, std::int32_t version) {
        ElementRequest request =
            Inventory::details::WholeSiteElementRequest(0, comm_method::RESOURCE_DOOR, Inventory::kFullDownloadVersion);
        request.device_id = device;
        request.nVersion = version;
        Run(std::make_shared<Inventory::CDownloadDoorElementResource>(nullptr, request));
    };

    // An id of 0 does not name a device, so device 0 gets no mark although it is held. Nor may the
    // site be marked, as a site mark would make this lookup true as well.
    run(0, -1);
    EXPECT_FALSE(devices.IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 0));
    // No device is named and a version is given. Neither device 12 nor the site may be marked: the
    // lookup for device 12 would show either one.
    run(-1, 7);
    EXPECT_FALSE(devices.IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 12));

    // The fault has to be spent by the next run, because the run after that one reaches the same
    // path and is expected to succeed.
    AddFault(CentralSim::FaultKind::kErrorEnvelope, 0);
    run(12, -1);
    EXPECT_FALSE(devices.IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 12)) << "a failed download";

    run(12, 5);
    EXPECT_TRUE(devices.IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 12)) << "also with a version";
    // The mark is kept per element type: loading the doors of device 12 says nothing about its
    // radars.
    EXPECT_FALSE(devices.IsElementInDeviceDownload(comm_method::RESOURCE_RADAR, 0, 12));
    EXPECT_FALSE(SiteMarked(comm_method::RESOURCE_DOOR)) << "a device's download says nothing of the site";
    // Device 99 was never created, so there is nothing to put the mark on and the call returns
    // false.
    EXPECT_FALSE(devices.SetElementInDeviceDownloadSucc(comm_method::RESOURCE_DOOR, 0, 99)) << "not held";
}

TEST_F(ElementObjectsTest, AWholeSiteMarkCountsForEveryDeviceOfTheSite) {
    // Checked before the download so that the later true can only come from it. Device 40 is not
    // created anywhere in this test, which leaves the site's mark as the sole source of the
    // answer.
    EXPECT_FALSE(Inventory::CDeviceManager::Instance().IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 40));
    Run(std::make_shared<Inventory::CDownloadDoorElementResource>(
        nullptr, Inventory::details::WholeSiteElementRequest(0, comm_method::RESOURCE_DOOR, -1)));
    EXPECT_TRUE(Inventory::CDeviceManager::Instance().IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 40))
        << "a device not held, of a site whose doors are all downloaded";
}

TEST_F(ElementObjectsTest, EachOtherKindMarksItsOwnType) {
    // One download class serves all the other kinds, so the type to mark and the source type of
    // the message must come from the request. A fixed type would mark 1026 here, or fail to mark
    // 1004.
    AddElements(comm_method::RESOURCE_OTHER_ELEMENT_1004, 1, 2);
    Run(std::make_shared<Inventory::CDownloadOtherElementResource>(
        nullptr, Inventory::details::WholeSiteElementRequest(0, comm_method::RESOURCE_OTHER_ELEMENT_1004, -1)));
    EXPECT_TRUE(SiteMarked(comm_method::RESOURCE_OTHER_ELEMENT_1004));
    EXPECT_FALSE(SiteMarked(comm_method::RESOURCE_OTHER_ELEMENT_1026));
    ASSERT_EQ(SentMessages().size(), 1u);
    EXPECT_EQ(SentMessages()[0].source_type, "1004");
}

TEST_F(ElementObjectsTest, AnEmptySiteMarksButSendsNoMessage) {
    // The server answers with a proper list that has no entries. That is complete knowledge of the
    // site, unlike the empty body tested above, so the site is marked.
    Run(std::make_shared<Inventory::CDownloadDoorElementResource>(
        nullptr, Inventory::details::WholeSiteElementRequest(0, comm_method::RESOURCE_DOOR, -1)));
    EXPECT_TRUE(SiteMarked(comm_method::RESOURCE_DOOR));
    EXPECT_TRUE(SentMessages().empty()) << "the factory wrote no text";
}

TEST_F(ElementObjectsTest, OutsideAllDownloadModeCamerasAreNeitherPlannedNorDownloaded) {
    AddElements(comm_method::RESOURCE_CAMERA, 1, 3);
    // One above the limit: 15000 still counts as all-download mode, as the next test shows, and
    // 15001 does not.
    const Keystone::DownloadObjectList planned = PlanWithCameraCount(15001);
    ASSERT_FALSE(Inventory::CDownloadInventory::Instance().IsResourceAllDownloadMode());
    // The plan must leave the camera object out. The run further down covers the other path, where
    // a camera object is created directly.
    for (const ObjectRef& object : planned) {
        EXPECT_FALSE(std::dynamic_pointer_cast<Inventory::CDownloadCameraElementResource>(object));
    }

    // Cleared right before the run, so an entry found afterwards can only stem from it.
    server->Journal().Clear();
    Run(std::make_shared<Inventory::CDownloadCameraElementResource>(
        nullptr, Inventory::details::WholeSiteElementRequest(0, comm_method::RESOURCE_CAMERA, -1)));
    CElementManagerInner::RefMap<Inventory::CCameraElement> cameras;
    CElementManagerInner::Instance().GetAllCameraElements(cameras);
    EXPECT_TRUE(cameras.empty());
    EXPECT_FALSE(SiteMarked(comm_method::RESOURCE_CAMERA));
    // Shows that the object stops before it asks. An empty store alone would also fit a request
    // whose answer was thrown away.
    EXPECT_TRUE(server->Journal().ForPath(CentralSim::Paths::kElements).empty());
}

TEST_F(ElementObjectsTest, TheFixedPlanListsTheElementKindsAfterTheArea) {
    const Keystone::DownloadObjectList planned = PlanWithCameraCount(15000);
    ASSERT_TRUE(Inventory::CDownloadInventory::Instance().IsResourceAllDownloadMode()) << "15000 is still all";
    std::vector<std::string> kinds;
    for (const ObjectRef& object : planned) {
        // Writes the plan down as text, one word per object, with the type added for the other
        // kinds because they share a class. Objects that match no branch add nothing, so the plan
        // can hold further resources without disturbing this comparison.
        if (auto other = std::dynamic_pointer_cast<Inventory::CDownloadOtherElementResource>(object)) {
            kinds.push_back("other " + std::to_string(other->GetRequest().element_type));
        } else if (std::dynamic_pointer_cast<Inventory::CDownloadAreaResource>(object)) {
            kinds.push_back("area");
        } else if (std::dynamic_pointer_cast<Inventory::CDownloadCameraElementResource>(object)) {
            kinds.push_back("camera");
        } else if (std::dynamic_pointer_cast<Inventory::CDownloadDoorElementResource>(object)) {
            kinds.push_back("door");
        } else if (std::dynamic_pointer_cast<Inventory::CDownloadRadarElementResource>(object)) {
            kinds.push_back("radar");
        } else if (std::dynamic_pointer_cast<Inventory::CDownloadElevatorElementResource>(object)) {
            kinds.push_back("elevator");
        } else if (std::dynamic_pointer_cast<Inventory::CDownloadThirdPartyElementResource>(object)) {
            kinds.push_back("third party");
        }  // the kinds that are no elements follow the elements; their order is tested with the plans
    }
    // Compares the whole sequence, so a missing, doubled or moved element kind fails. Area stands
    // first because the elements are filed under areas.
    EXPECT_EQ(kinds, (std::vector<std::string>{"area", "camera", "door", "radar", "elevator", "third party",
                                               "other 1027", "other 1026", "other 1033", "other 2004"}));
}

// ---- What a request asks for ---------------------------------------------------------

struct RequestCase {
    // A change made to a plain whole-site door request, and the two answers expected for the
    // result.
    const char* name;
    std::function<void(ElementRequest&)> change;
    // Expected from NeedSetAreaDownloaded: whether a success may mark the area or site as
    // downloaded.
    bool marks_area;
    // Expected from IsIncrementalElementRequest. It is not the opposite of marks_area: a page
    // request, for instance, is neither.
    bool incremental;
};

class ElementRequestRulesTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ElementRequestRulesTest, WhatMayBeMarkedAndWhatIsAnnounced) {
    // These are pure functions of the request, so no store or server is set up. Every row starts
    // from this request, and the "WholeSite" row leaves it as it is.
    ElementRequest request = Inventory::details::WholeSiteElementRequest(3, comm_method::RESOURCE_DOOR, -1);
    GetParam().change(request);
    EXPECT_EQ(Inventory::details::NeedSetAreaDownloaded(request), GetParam().marks_area);
    EXPECT_EQ(Inventory::details::IsIncrementalElementRequest(request), GetParam().incremental);
}

// The rows fall into three groups. An unrestricted request marks and is not incremental; one by
// version, device or ids is incremental and does not mark; one narrowed by page, type or filter is
// neither. No row has both answers true. A new request field that narrows the list needs a row
// here, since marking after a partial list would hide the rest.
INSTANTIATE_TEST_SUITE_P(
    Requests, ElementRequestRulesTest,
    ::testing::Values(
        RequestCase{"WholeSite", [](ElementRequest&) {}, true, false},
        RequestCase{"AnAreaWithoutDepth",
                    [](ElementRequest& r) {
                        // Three departures from the plain request at once, none of which stops the
                        // mark: a single area, no descent into its children, and no element type.
                        r.area_id = 7;
                        r.is_depth_traversal = false;
                        r.element_type = comm_method::RESOURCE_NONE;
                    },
                    true, false},
        RequestCase{"Versioned", [](ElementRequest& r) { r.nVersion = 12; }, false, true},
        RequestCase{"OneDevice", [](ElementRequest& r) { r.device_id = 12; }, false, true},
        RequestCase{"ByIds",
                    [](ElementRequest& r) {
                        // Both fields are needed to make the request incremental. The next row
                        // sets the ids alone, which already prevents the mark but does not count
                        // as a request by ids.
                        r.extra_request_type = Inventory::EXTRA_REQUEST_ELEMENT_IDS;
                        r.extra_ids = {4};
                    },
                    false, true},
        RequestCase{"ExtraIdsAlone", [](ElementRequest& r) { r.extra_ids = {4}; }, false, false},
        RequestCase{"FirstPage", [](ElementRequest& r) { r.page_index = 1; }, false, false},
        RequestCase{"PageSize", [](ElementRequest& r) { r.page_size = 50; }, false, false},
        RequestCase{"DeviceTypes", [](ElementRequest& r) { r.device_types = {comm_method::RESOURCE_ENCODE_DEVICE}; },
                    false, false},
        RequestCase{"InCameraTypes",
                    [](ElementRequest& r) { r.inner_camera_type = {Inventory::RESOURCE_IN_CAMERA_QUEUE}; }, false,
                    false},
        RequestCase{"AName", [](ElementRequest& r) { r.filter_cond_.filter_name_ = "gate"; }, false, false},
        RequestCase{"ANameConditionAlone", [](ElementRequest& r) { r.filter_cond_.name_filter_condition_ = "like"; },
                    true, false},
        RequestCase{
            "ArmedOnly",
            [](ElementRequest& r) { r.filter_cond_.filter_arm_status_ = static_cast<Inventory::FilterArmStatus>(1); },
            false, false},
        RequestCase{"BypassedOnly",
                    [](ElementRequest& r) {
                        // Any value other than the default narrows the list to part of the
                        // elements, so the area cannot be marked from it.
                        r.filter_cond_.filter_bypass_status_ = static_cast<Inventory::FilterByPassStatus>(1);
                    },
                    false, false}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ElementFactoriesTest
