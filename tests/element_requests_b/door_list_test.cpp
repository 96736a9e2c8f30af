// The door list over HTTP: what it sends page by page, how it reads a door
// of either site layout, the related cameras it fetches in one request after
// paging, what it keeps when a page fails, and the lines it logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "ElementRequestsFixture.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "central_sim/Faults.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::ResourceTypes::kCamera;
using CentralSim::ResourceTypes::kDoor;
using Inventory::CmsDoorElementList;

// Each test loads doors, and cameras where it needs them, into the simulated server's model, runs
// the whole exchange with one Fetch, and then checks both ends: the requests in the server's
// journal and the list that was filled. Faults, intercepts and log captures must therefore be in
// place before Fetch. The door pages come first; one request for related cameras follows only if
// paging succeeded and some of those cameras are not yet in the element store. The parametrised
// suites derive from this class and run the same exchange once per failure or log text.
class DoorListTest : public ElementRequestsFixture {
protected:
    // An empty request asks for the whole list, starting at page 1. The answer goes into the
    // member `list`, which is not cleared here, so a test that needs a second result uses a list
    // of its own.
    bool Fetch(const Inventory::ElementRequest& request = {}) {
        return CmsDoorElementList::GetCmsDoorElementList(list, request);
    }

    // Keeps the order of the list, so a comparison with Range also proves that the pages were
    // appended in order.
    std::vector<Inventory::ID> DoorIds() const {
        std::vector<Inventory::ID> ids;
        for (const Inventory::DoorStruct& door : list.element_list) {
            ids.push_back(door.element_attribute.element_id);
        }
        return ids;
    }

    // A camera the element store holds before the request.
    static void HoldCamera(Inventory::ID id) {
        // The camera goes into the client's element store only, not into the server's model. That
        // is what makes it "held" when the request decides which related cameras are missing.
        Inventory::CameraStruct camera;
        camera.element_attribute.element_id = id;
        camera.element_attribute.area_id = kArea;
        camera.element_attribute.element_type = comm_method::RESOURCE_CAMERA;
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and is still reported as failed.
        ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(camera, false));
    }

    // The ids that AddMany(type, first, count) creates, in the same order: Range(1001, 1000) is
    // 1001 to 2000.
    static std::vector<Inventory::ID> Range(Inventory::ID first, int count) {
        std::vector<Inventory::ID> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(first + static_cast<Inventory::ID>(i));
        }
        return ids;
    }

    CmsDoorElementList list;
};

TEST_F(DoorListTest, PagesTheWholeListAndSendsTheElementBodyOfEachPage) {
    // At 1000 doors a page, 2300 doors make two full pages and a last one of 300, so exactly three
    // requests are expected.
    AddMany(kDoor, 1, 2300);
    ASSERT_TRUE(Fetch()) << list.error_code.ToString();

    const auto requests = ElementRequestsFor("1002");
    ASSERT_EQ(Pages(requests), (std::vector<int>{1, 2, 3}));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Stops the test before the body is dereferenced in the next check.
        ASSERT_TRUE(requests[i].body);
        // Pages count from 1 while i counts from 0. The bodies are compared as JSON, so the whole
        // content has to match and not just a few chosen keys.
        EXPECT_TRUE(CentralSim::JsonEquals(*requests[i].body, FullListBody(kDoor, static_cast<int>(i) + 1)))
            << requests[i].rawBody;
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].pattern.value_or(""), "2");
        EXPECT_EQ(requests[i].timeoutMs.value_or(""), "60000");
        EXPECT_FALSE(requests[i].module.has_value());
    }
    EXPECT_EQ(DoorIds(), Range(1, 2300));
    EXPECT_EQ(list.total_num, 2300u);
    EXPECT_TRUE(list.camera_list.empty());
    // A list that received every page must not carry the mark of a partial one.
    EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));
}

TEST_F(DoorListTest, ReadsTheDoorPartFromTheLayoutOfItsSite) {
    // Site 0 gives door 10 the central layout, whose state lies under Device; site 7 gives door 11
    // the remote layout, whose state lies under RsmChannel and RsmDevice.
    rapidjson::Document central = ElementRecord(kDoor, 10, 0);
    rapidjson::Document remote = ElementRecord(kDoor, 11, 7);
    auto& ca = central.GetAllocator();
    CentralSim::SetInt(central, "Device/ChannelInfo/Status/LockState", 1, ca);
    CentralSim::SetInt(central, "Device/ChannelInfo/Status/MagnetState", 2, ca);
    // Removes the key altogether, so that the check below can tell a missing value (-1) from a
    // reported 0.
    CentralSim::RemovePath(central, "Device/ChannelInfo/Status/PolicyState");
    CentralSim::SetInt(central, "Device/DeviceInfo/BaseInfo/DeviceSubCategory", 101, ca);
    // The empty items between and after the commas must be dropped, not read as 0: "1,,3," becomes
    // {1, 3}.
    CentralSim::SetString(central, "Device/ChannelInfo/SupportPreviewCardReaderList", "1,,3,", ca);
    CentralSim::SetString(central, "AbilityExtend/DoorControl", "1,2,3", ca);
    CentralSim::SetString(central, "AbilityExtend/DoorStatusDiaplay", "", ca);
    auto& ra = remote.GetAllocator();
    CentralSim::SetInt(remote, "RsmChannel/Status/LockState", 1, ra);
    CentralSim::SetInt(remote, "RsmChannel/Status/MagnetState", 1, ra);
    CentralSim::SetInt(remote, "RsmChannel/Status/PolicyStateIn", 4, ra);
    CentralSim::SetInt(remote, "RsmChannel/Status/PolicyStateOut", 5, ra);
    CentralSim::SetInt(remote, "RsmDevice/DeviceSubCategory", 105, ra);
    // Keys of the central layout must not be read for a remote door.
    CentralSim::SetInt(remote, "Device/ChannelInfo/Status/LockState", 0, ra);
    Add(kDoor, 10, std::move(central));
    Add(kDoor, 11, std::move(remote));

    ASSERT_TRUE(Fetch()) << list.error_code.ToString();
    // Guards the indexing below, which also relies on door 10 coming before door 11.
    ASSERT_EQ(list.element_list.size(), 2u);
    const Inventory::DoorAttributeStruct& c = list.element_list[0].door_attribute;
    EXPECT_TRUE(c.b_lock_state);
    EXPECT_FALSE(c.b_magnet_state) << "magnet state 2 is not 1";
    EXPECT_EQ(c.policy_state, -1) << "a missing key reads -1, not the record's 0";
    EXPECT_EQ(c.access_control_device_type, 101);
    EXPECT_EQ(c.support_preview_card_reader, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(c.access_point_ability, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(c.door_status_show_type.empty());
    EXPECT_FALSE(c.b_alarm_state);
    EXPECT_EQ(c.alarm_event_type, -1);

    const Inventory::DoorStruct& r = list.element_list[1];
    EXPECT_EQ(r.device_attribute.workstation_id, 7u);
    EXPECT_TRUE(r.door_attribute.b_lock_state);
    EXPECT_TRUE(r.door_attribute.b_magnet_state);
    EXPECT_EQ(r.door_attribute.policy_state_in, 4);
    EXPECT_EQ(r.door_attribute.policy_state_out, 5);
    EXPECT_EQ(r.door_attribute.access_control_device_type, Inventory::ACCESS_CONTROL_DEVICE_WITHOUT_DOOR_CONTROL);
}

TEST_F(DoorListTest, FetchesTheMissingRelatedCamerasOfAllPagesInOneRequestAfterPaging) {
    // Camera 4 is in the store, while 12 and 13 exist only on the server. Door 1 is on the first
    // page and door 1200 on the second, so the wanted ids have to be collected across pages.
    HoldCamera(4);
    AddMany(kDoor, 1, 1200);
    rapidjson::Document first = ElementRecord(kDoor, 1);
    RelateCameras(first, {4, 12});
    // Replace exchanges the record under the same id, so the server still has 1200 doors and the
    // list still takes two pages.
    ASSERT_TRUE(Model().Replace(kDoor, 1, std::move(first)));
    rapidjson::Document last = ElementRecord(kDoor, 1200);
    RelateCameras(last, {12, 13});
    ASSERT_TRUE(Model().Replace(kDoor, 1200, std::move(last)));
    Add(kCamera, 12, ElementRecord(kCamera, 12));
    Add(kCamera, 13, ElementRecord(kCamera, 13));

    ASSERT_TRUE(Fetch()) << list.error_code.ToString();
    EXPECT_EQ(list.element_list.size(), 1200u);

    const auto all = Requests(kElementsPath);
    ASSERT_EQ(all.size(), 3u) << "two door pages, then one camera request";
    EXPECT_EQ(CentralSim::GetString(*all[0].body, "ElementsRequest/Types"), "1002");
    EXPECT_EQ(CentralSim::GetString(*all[1].body, "ElementsRequest/Types"), "1002");
    const rapidjson::Value& cameras = *all[2].body;
    EXPECT_EQ(CentralSim::GetString(cameras, "ElementsRequest/Types"), "1001");
    // Doors 1 and 1200 relate {4, 12} and {12, 13}. Together that is 4, 12 and 13; without the
    // held camera 4, "12,13" remains.
    EXPECT_EQ(BodyInt(cameras, "ElementsRequest/ExtraRequest/ExtraRequestType"), 4);
    EXPECT_EQ(CentralSim::GetString(cameras, "ElementsRequest/ExtraRequest/ExtraRequestID"), "12,13")
        << "the held camera 4 is not asked for, camera 12 only once";
    EXPECT_EQ(BodyInt(cameras, "ElementsRequest/SiteID"), -1);
}

TEST_F(DoorListTest, NoCameraRequestWhenEveryRelatedCameraIsHeld) {
    // The server has no camera 4. The store alone decides that nothing is missing.
    HoldCamera(4);
    rapidjson::Document door = ElementRecord(kDoor, 1);
    RelateCameras(door, {4});
    Add(kDoor, 1, std::move(door));
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(ElementRequestsFor("1001").size(), 0u);
    EXPECT_TRUE(list.camera_list.empty());
}

TEST_F(DoorListTest, AFailedCameraRequestLeavesCameraListEmptyAndTheResultTrue) {
    rapidjson::Document door = ElementRecord(kDoor, 1);
    RelateCameras(door, {12});
    Add(kDoor, 1, std::move(door));
    Add(kCamera, 12, ElementRecord(kCamera, 12));
    // The door pages use the same path, so the intercept has to tell the requests apart by type.
    // Returning false leaves the door page to the server; returning true means the camera request
    // has been answered here.
    InterceptElements([](CentralSim::CCall& call) {
        if (CentralSim::GetString(call.Body(), "ElementsRequest/Types") != "1001") {
            return false;
        }
        call.Fail(200, 20, 9, "cameras refused");
        return true;
    });
    ASSERT_TRUE(Fetch()) << list.error_code.ToString();
    EXPECT_EQ(ElementRequestsFor("1001").size(), 1u);
    // The related cameras are an addition to the list: losing them costs neither the doors nor the
    // result.
    EXPECT_EQ(list.element_list.size(), 1u);
    EXPECT_TRUE(list.camera_list.empty());
}

TEST_F(DoorListTest, AnElementOfAnotherTypeIsSkippedUnlessItIsADeletion) {
    AddMany(kDoor, 1, 3);
    rapidjson::Document stranger = ElementRecord(kDoor, 2);
    // Only the Type inside the record changes. The model still files it as door 2, so the server
    // still delivers it when doors are asked for.
    CentralSim::SetInt(stranger, "Type", 1003, stranger.GetAllocator());
    ASSERT_TRUE(Model().Replace(kDoor, 2, std::move(stranger)));
    InventoryTest::LogCapture capture;
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(DoorIds(), (std::vector<Inventory::ID>{1, 3}));
    EXPECT_TRUE(capture.Contains(kError, "[ParseRawDoorElementData]element_type miss match, get type:1002, "
                                         "response type:1003"));

    // As a deletion of a changes download it is kept, whatever its type.
    const int version = Model().Version();
    // The version was read before the removal, so the changes since then consist of this one
    // deletion.
    ASSERT_TRUE(Model().Remove(kDoor, 2));
    // A fresh list, because `list` still holds doors 1 and 3 from the full download.
    CmsDoorElementList changes;
    Inventory::ElementRequest request;
    request.nVersion = version;
    ASSERT_TRUE(CmsDoorElementList::GetCmsDoorElementList(changes, request));
    ASSERT_EQ(changes.element_list.size(), 1u);
    EXPECT_EQ(changes.element_list[0].element_attribute.element_id, 2u);
    EXPECT_EQ(changes.element_list[0].method, 2);
}

// How a failing page ends the request, and what the list keeps.
struct DoorFailureCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters and digits.
    const char* name;
    FaultKind fault;
    int page;
    bool result;
    // Counts the pages before the failing one plus whatever the failing page itself delivered.
    std::size_t doorsKept;
    // Whether the request for camera 12 is expected to follow the paging.
    bool cameraRequest;
    int subError;  // -99: not checked
};

class DoorFailureTest : public DoorListTest, public ::testing::WithParamInterface<DoorFailureCase> {};

TEST_P(DoorFailureTest, KeepsThePagesBeforeAndFetchesCamerasOnlyAfterSuccess) {
    const DoorFailureCase& c = GetParam();
    // 1200 doors make a page of 1000 and one of 200. Door 1 relates a camera the store does not
    // hold, so a camera request is due in every case and its absence shows that the failure
    // stopped it.
    AddMany(kDoor, 1, 1200);
    rapidjson::Document first = ElementRecord(kDoor, 1);
    RelateCameras(first, {12});
    ASSERT_TRUE(Model().Replace(kDoor, 1, std::move(first)));
    // The error code 3 set here is what the error envelope case expects back as sub error.
    Fault(c.fault, kElementsPath, c.page, false, 3);

    EXPECT_EQ(Fetch(), c.result);
    EXPECT_EQ(list.element_list.size(), c.doorsKept);
    EXPECT_EQ(ElementRequestsFor("1001").size(), c.cameraRequest ? 1u : 0u);
    if (c.subError != -99) {
        EXPECT_EQ(list.error_code.GetSubError(), c.subError);
    }
}

// An empty body is a failure on page 1 but only ends the paging on page 2, where the 1000 doors
// already read count as a success. A short second page delivers 199 of its 200 doors, which gives
// 1199 and still a true result.
INSTANTIATE_TEST_SUITE_P(
    Pages, DoorFailureTest,
    ::testing::Values(DoorFailureCase{"SecondPageErrorEnvelope", FaultKind::kErrorEnvelope, 2, false, 1000, false, 3},
                      DoorFailureCase{"SecondPageWithoutErrorCode", FaultKind::kMissingErrorCode, 2, false, 1000,
                                      false, -1},
                      DoorFailureCase{"SecondPageEmpty", FaultKind::kEmptyBody, 2, true, 1000, true, -99},
                      DoorFailureCase{"FirstPageEmpty", FaultKind::kEmptyBody, 1, false, 0, false, -99},
                      DoorFailureCase{"FirstPageRefused", FaultKind::kRefuse, 1, false, 0, false, -99},
                      DoorFailureCase{"SecondPageShort", FaultKind::kShortPage, 2, true, 1199, true, -99}),
    [](const ::testing::TestParamInfo<DoorFailureCase>& info) { return std::string(info.param.name); });

// The family's texts for doors, exactly as they are logged.
struct DoorLogCase {
    const char* name;
    FaultKind fault;
    int page;  // 0: no fault
    const char* logger;
    const char* line;  // a whole line, or with a trailing '*' its beginning
};

class DoorLogTest : public DoorListTest, public ::testing::WithParamInterface<DoorLogCase> {};

TEST_P(DoorLogTest, LogsTheFamilyTextOfTheOutcome) {
    const DoorLogCase& c = GetParam();
    AddMany(kDoor, 1, 1200);
    if (c.page != 0) {
        Fault(c.fault, kElementsPath, c.page, false, 3);
    }
    InventoryTest::LogCapture capture;
    // The result is ignored on purpose: the cases include successes and failures, and only the
    // logged text matters here.
    Fetch();
    const std::string line = c.line;
    const std::vector<std::string> texts = capture.Texts(c.logger);
    bool found = false;
    for (const std::string& text : texts) {
        // rfind with position 0 matches only at the start of the text, which makes it a prefix
        // test once the '*' is cut off. The prefix form serves lines whose end depends on the
        // error met.
        found = found || (line.back() == '*' ? text.rfind(line.substr(0, line.size() - 1), 0) == 0 : text == line);
    }
    EXPECT_TRUE(found) << "no line " << line << " on " << c.logger << "; got:\n"
                       << ::testing::PrintToString(texts);
}

// Shared by both instantiations below, so their cases are named in the same way.
const auto kDoorLogName = [](const ::testing::TestParamInfo<DoorLogCase>& info) {
    return std::string(info.param.name);
};

INSTANTIATE_TEST_SUITE_P(
    Texts, DoorLogTest,
    ::testing::Values(DoorLogCase{"ShortPage", FaultKind::kShortPage, 2, kError,
                                  "[GetCmsDoorElementList]failed, door total: 1200, door list size: 1199"}),
    kDoorLogName);

// The door request's own texts for these outcomes carry no class name (the
// alarm-input request's do).
INSTANTIATE_TEST_SUITE_P(
    OwnTexts, DoorLogTest,
    ::testing::Values(
        DoorLogCase{"Success", FaultKind::kEmptyBody, 0, kInfo, "[GetCmsDoorElementList] success"},
        DoorLogCase{"SendFailed", FaultKind::kRefuse, 1, kError, "[GetCmsDoorElementList]failed, [MainError: *"},
        DoorLogCase{"EmptyBody", FaultKind::kEmptyBody, 2, kError, "[GetCmsDoorElementList] failed, strRawData empty"},
        DoorLogCase{"ErrorEnvelope", FaultKind::kErrorEnvelope, 2, kError,
                    "[GetCmsDoorElementList]failed, [MainError: 20],[SubError: 3]"}),
    kDoorLogName);

TEST_F(DoorListTest, ASinglePageRequestFetchesThatPageAlone) {
    AddMany(kDoor, 1, 2300);
    Inventory::ElementRequest request;
    // Naming a page turns the request into a single fetch: page 2 of 2300 doors holds 1001 to
    // 2000, and page 3 is not asked for although the total says there is more.
    request.page_index = 2;
    request.page_size = -1;
    ASSERT_TRUE(Fetch(request));
    const auto requests = ElementRequestsFor("1002");
    ASSERT_EQ(Pages(requests), std::vector<int>{2});
    EXPECT_EQ(BodyInt(*requests[0].body, "ElementsRequest/PageSize"), 1000) << "the body always asks 1000";
    EXPECT_EQ(DoorIds(), Range(1001, 1000));
}

}  // namespace
}  // namespace ElementRequestsTest
