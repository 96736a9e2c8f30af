// The camera list against the simulated central server over real HTTP:
// pages applied to the element store one at a time with one area-update
// message each, the bodies sent for each kind of request, deletions by
// version, error answers, attributes, and the stream key kept out of logs.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "ElementRequestsFixture.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "central_sim/Faults.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using Inventory::CElementManagerInner;
using Inventory::CmsCameraElementList;
using Inventory::ElementRequest;
using CentralSim::ResourceTypes::kCamera;

class CameraListE2eTest : public ElementServerTest {
protected:
    // The cameras of the root area and every area below it.
    ElementRequest ByArea() {
        ElementRequest request;
        request.workstation_id = 0;
        request.area_id = static_cast<int>(RootArea());
        request.is_depth_traversal = true;
        return request;
    }

    static bool Held(std::uint32_t id) { return static_cast<bool>(CElementManagerInner::Instance().FindCameraElementByID(id)); }

    std::size_t HeldCount() {
        std::size_t held = 0;
        for (std::uint32_t id : LiveIds(kCamera)) {
            held += Held(id) ? 1 : 0;
        }
        return held;
    }

    bool Patch(std::uint32_t id, const std::string& json) {
        rapidjson::Document patch;
        EXPECT_TRUE(CentralSim::ParseJson(json, patch));
        std::string error;
        const bool ok = Model().Modify(kCamera, id, patch, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    CAreaUpdateRecorder updates;
    InventoryTest::LogCapture capture;
    CmsCameraElementList list;
};

TEST_F(CameraListE2eTest, SeveralPagesAreEachAppliedAndAnnouncedOnce) {
    StartServer(2500);  // one area: pages of 1000, 1000 and 500
    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(list, ByArea())) << list.error_code.ToString();

    const auto requests = ElementRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].page, static_cast<int>(i + 1));
    }
    EXPECT_TRUE(list.element_list.empty()) << "every complete page is applied and dropped";
    EXPECT_EQ(list.camera_elements.size(), 2500u);
    EXPECT_EQ(HeldCount(), 2500u);
    EXPECT_TRUE(list.download_performed);

    const auto messages = updates.Messages();
    ASSERT_EQ(messages.size(), 3u) << "one area-update message per page";
    for (const std::string& message : messages) {
        EXPECT_NE(message.find(R"("ID":)" + std::to_string(RootArea())), std::string::npos) << message;
        EXPECT_NE(message.find(R"("SourceType":"1001")"), std::string::npos) << message;
    }
}

// What a request sends, as the server's journal saw it; a null body means
// nothing was sent.
struct BodyCase {
    const char* name;
    void (*setUp)(ElementRequest&);
    const char* body;
};

class CameraRequestBodyTest : public CameraListE2eTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(CameraRequestBodyTest, SendsTheFieldsOfItsRequestOrDeclines) {
    const BodyCase& c = GetParam();
    StartServer(3);
    ElementRequest request;
    c.setUp(request);
    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(list, request)) << list.error_code.ToString();
    const auto requests = ElementRequests();
    if (c.body == nullptr) {
        EXPECT_TRUE(requests.empty());
        EXPECT_FALSE(list.download_performed);
        EXPECT_TRUE(list.camera_elements.empty());
        EXPECT_TRUE(capture.Contains(kError, "Not support all camera download."));
        return;
    }
    EXPECT_TRUE(list.download_performed);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(requests[0].rawBody, c.body)) << requests[0].rawBody;
}

constexpr const char* kFields =
    R"("Field":"DeviceInfo,Ability,Permission,PictureStorageCfg,RsmDevice,RsmChannel,RelatedElement,AbilityExtend,AreaRelation")";

std::string Body(const std::string& members) {
    return R"({"ElementsRequest":{"PageIndex":1,"PageSize":1000,"MiniInfo":0,"Types":"1001",)" + members + "," +
           kFields + "}}";
}

const std::string kVersioned = Body(
    R"("SiteID":-1,"AreaID":-1,"DamSearchCriteria":{"DeviceID":-1},"DepthTraversal":1,"ClientResourceVersion":5)");
const std::string kByArea = Body(R"("SiteID":0,"AreaID":12,"DamSearchCriteria":{"DeviceID":-1},"DepthTraversal":0)");
const std::string kByIds = Body(
    R"("SiteID":-1,"AreaID":-1,"DamSearchCriteria":{"DeviceID":-1},"DepthTraversal":0,
       "ExtraRequest":{"ExtraRequestType":4,"ExtraRequestID":"3,7"})");
const std::string kFiltered = Body(
    R"("SiteID":-1,"AreaID":-1,"DamSearchCriteria":{"DeviceID":9,"DeviceTypes":"2002,2003","ArmingStatus":"1,2,3,-1",
       "ByPassStatus":"0","DeviceAccessProtocolType":"1,4"},"DepthTraversal":0,
       "SearchCriteria":{"Name":"gate","NameFilterCondition":"1"},
       "AbilitySearchCriteria":{"AbilityTypes":"31,5033","LogicalOperator":2},"Online":1,
       "PermissionSearchCriteria":{"PermissionType":"8,9"})");

INSTANTIATE_TEST_SUITE_P(
    Requests, CameraRequestBodyTest,
    ::testing::Values(
        BodyCase{"FullDownloadDeclined", [](ElementRequest&) {}, nullptr},
        BodyCase{"VersionZeroDeclinedToo", [](ElementRequest& r) { r.nVersion = 0; }, nullptr},
        BodyCase{"SiteAndDeviceDoNotCount",
                 [](ElementRequest& r) {
                     r.workstation_id = 3;
                     r.device_id = 8;
                     r.filter_cond_.filter_name_ = "x";
                 },
                 nullptr},
        BodyCase{"VersionAsksForTheWholeSite",
                 [](ElementRequest& r) {
                     r.nVersion = 5;
                     r.area_id = 12;
                 },
                 kVersioned.c_str()},
        BodyCase{"AreaKeepsItsDepth", [](ElementRequest& r) {
                     r.area_id = 12;
                     r.workstation_id = 0;
                 },
                 kByArea.c_str()},
        BodyCase{"IdsAcrossSites",
                 [](ElementRequest& r) {
                     r.extra_request_type = Inventory::EXTRA_REQUEST_ELEMENT_IDS;
                     r.extra_ids = {7, 3};
                     r.workstation_id = 2;
                 },
                 kByIds.c_str()},
        BodyCase{"FilterParameter",
                 [](ElementRequest& r) {
                     r.device_id = 9;
                     r.device_types = {static_cast<comm_method::ResourceType>(2001)};
                     r.filter_cond_.filter_name_ = "gate";
                     r.filter_cond_.name_filter_condition_ = "1";
                     r.filter_cond_.filter_arm_status_ = static_cast<Inventory::FilterArmStatus>(4);
                     r.filter_cond_.filter_bypass_status_ = static_cast<Inventory::FilterByPassStatus>(0);
                     auto f = std::make_shared<Inventory::FilterElementParam>();
                     f->device_types = {static_cast<comm_method::ResourceType>(2002),
                                        static_cast<comm_method::ResourceType>(2003)};
                     f->protocal_type = {static_cast<Inventory::Device::AccessProtocol>(1),
                                         static_cast<Inventory::Device::AccessProtocol>(4)};
                     f->vc_ability = {31, 5033};
                     f->ability_logical_operator = 2;
                     f->vc_permission = {8, 9};
                     f->online_element = Inventory::FILTER_ONLINE_ONLINE_ONLY;
                     r.filter_cond_.filter_element_param_ = f;
                 },
                 kFiltered.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraListE2eTest, AVersionedDownloadDeletesWhatTheServerDeleted) {
    StartServer(3);
    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(list, ByArea()));
    const std::vector<std::uint32_t> ids = LiveIds(kCamera);
    ASSERT_EQ(ids.size(), 3u);
    const int since = Model().Version();
    ASSERT_TRUE(Model().Remove(kCamera, ids[1]));
    ASSERT_TRUE(Patch(ids[2], R"({"Name":"renamed"})"));

    CmsCameraElementList changes;
    ElementRequest request;
    request.nVersion = since;
    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(changes, request)) << changes.error_code.ToString();
    EXPECT_TRUE(Held(ids[0]));
    EXPECT_FALSE(Held(ids[1])) << "a record with Method 2 leaves the store";
    ASSERT_TRUE(Held(ids[2]));
    EXPECT_EQ(CElementManagerInner::Instance().FindCameraElementByID(ids[2])->GetName(), "renamed");
    EXPECT_TRUE(changes.element_list.empty());
    const auto asked = ElementRequests().back();
    ASSERT_TRUE(asked.body);
    EXPECT_EQ(CentralSim::GetInt(*asked.body, "/ElementsRequest/ClientResourceVersion", -99), since);
}

struct ErrorCase {
    const char* name;
    int page;
    std::size_t heldAfter;  // of 1500 cameras, with 3 held before from an earlier download
};

class CameraErrorAnswerTest : public CameraListE2eTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CameraErrorAnswerTest, AnErrorAnswerFailsAndKeepsWhatTheStoreHeld) {
    const ErrorCase& c = GetParam();
    StartServer(1500);
    // An earlier download left three cameras in the store.
    ElementRequest earlier;
    earlier.extra_request_type = Inventory::EXTRA_REQUEST_ELEMENT_IDS;
    const std::vector<std::uint32_t> ids = LiveIds(kCamera);
    earlier.extra_ids = {ids[1497], ids[1498], ids[1499]};
    CmsCameraElementList first;
    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(first, earlier));
    ASSERT_EQ(first.camera_elements.size(), 3u);

    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = kElementsPath;
    fault.page = c.page;
    fault.errorModule = 17;
    fault.errorCode = 216;
    server->Faults().Add(fault);

    EXPECT_FALSE(CmsCameraElementList::GetCmsCameraElementList(list, ByArea()));
    EXPECT_EQ(list.error_code.GetSubError(), 216);
    EXPECT_EQ(list.error_code.GetMainError(), 17);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1) << "reported by the server";
    EXPECT_EQ(HeldCount(), c.heldAfter);
    for (std::size_t i = 1497; i < 1500; ++i) {
        EXPECT_TRUE(Held(ids[i]));
    }
    EXPECT_TRUE(capture.Contains(kError, "[CmsCameraElementList::GetCmsCameraElementList] failed, [MainError: 17],[SubError: 216]"));
}

INSTANTIATE_TEST_SUITE_P(Pages, CameraErrorAnswerTest,
                         ::testing::Values(ErrorCase{"FirstPage", 1, 3}, ErrorCase{"SecondPage", 2, 1000 + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Page N+1 is asked for while page N is applied. When the answer to that
// request ends the paging, failed or stopped, nothing is sent after it.
struct EndingPageCase {
    const char* name;
    CentralSim::FaultKind fault;
    bool result;
};

class CameraPageInFlightTest : public CameraListE2eTest, public ::testing::WithParamInterface<EndingPageCase> {};

TEST_P(CameraPageInFlightTest, NoRequestFollowsThePageThatEndsThePaging) {
    const EndingPageCase& c = GetParam();
    StartServer(3500);  // pages of 1000: four to come
    CentralSim::FaultStruct fault;
    fault.kind = c.fault;
    fault.path = kElementsPath;
    fault.page = 2;
    fault.persistent = true;  // the transport's own retries meet it too
    fault.shortBy = 800;
    server->Faults().Add(fault);

    EXPECT_EQ(CmsCameraElementList::GetCmsCameraElementList(list, ByArea()), c.result);
    std::set<int> pages;
    for (const auto& request : ElementRequests()) {
        pages.insert(request.page);
    }
    EXPECT_EQ(pages, (std::set<int>{1, 2}));
    EXPECT_GE(HeldCount(), 1000u) << "the first page was applied";
    EXPECT_LE(HeldCount(), 2000u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CameraPageInFlightTest,
    ::testing::Values(EndingPageCase{"ErrorAnswer", CentralSim::FaultKind::kErrorEnvelope, false},
                      EndingPageCase{"ConnectionRefused", CentralSim::FaultKind::kRefuse, false},
                      EndingPageCase{"NotJson", CentralSim::FaultKind::kMalformedJson, false},
                      EndingPageCase{"EmptyBody", CentralSim::FaultKind::kEmptyBody, true},
                      EndingPageCase{"ShortPage", CentralSim::FaultKind::kShortPage, true},
                      EndingPageCase{"NothingNewStopsThePaging", CentralSim::FaultKind::kIgnorePageIndex, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Page N+1 is read while page N is applied, but what its reading asks of
// the servers (the attributes of its cameras) still goes out after page N
// was applied and after the in-camera rules page N's cameras were asked for.
TEST_F(CameraListE2eTest, TheAttributesOfAPageReadAheadAreAskedAfterThePageBeforeIsDone) {
    StartServer(1500);  // pages of 1000 and 500
    const std::vector<std::uint32_t> ids = LiveIds(kCamera);
    ASSERT_TRUE(Patch(ids[1200], R"({"AbilitySet":"5033","FaceAttribute":{"AgeGroup":"2"}})"));

    std::mutex mutex;
    std::vector<std::pair<Inventory::ID, std::chrono::steady_clock::time_point>> ruleCalls;
    Inventory::InnerCameraRuleRequests rules = Inventory::InnerCameraRuleRequests::WebService();
    rules.queues = [&](Inventory::CmsQueuesInCamera&, const Inventory::CameraIdsBySite& cameras) {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [site, asked] : cameras) {
            for (const Inventory::ID camera : asked) {
                ruleCalls.emplace_back(camera, std::chrono::steady_clock::now());
            }
        }
        return true;
    };
    Inventory::CInnerCameraManager::Instance().SetRuleRequests(rules);
    ElementRequest request = ByArea();
    request.inner_camera_type = {Inventory::RESOURCE_IN_CAMERA_QUEUE};
    const bool ok = CmsCameraElementList::GetCmsCameraElementList(list, request);
    Inventory::CInnerCameraManager::Instance().SetRuleRequests(Inventory::InnerCameraRuleRequests::WebService());
    Inventory::CInnerCameraManager::Instance().UninitManager();
    ASSERT_TRUE(ok) << list.error_code.ToString();

    const auto face = server->Journal().ForPath(kFacePath);
    ASSERT_EQ(face.size(), 1u);
    const auto pages = ElementRequests();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_LT(pages[1].sequence, face[0].sequence) << "the attributes follow the page that lists the camera";
    ASSERT_EQ(ruleCalls.size(), 1500u);
    const std::set<Inventory::ID> firstPage(ids.begin(), ids.begin() + 1000);
    std::size_t firstPageRules = 0;
    for (const auto& [camera, when] : ruleCalls) {
        if (firstPage.count(camera) != 0) {
            ++firstPageRules;
            EXPECT_LT(when, face[0].arrived) << "camera " << camera << ": page 1 was done before page 2 asked anything";
        }
    }
    EXPECT_EQ(firstPageRules, 1000u);
    EXPECT_EQ(updates.Messages().size(), 2u);
    EXPECT_EQ(HeldCount(), 1500u);
}

TEST_F(CameraListE2eTest, AttributesAreAskedOncePerSiteForTheCamerasThatSupportThem) {
    StartServer(4);
    const std::vector<std::uint32_t> ids = LiveIds(kCamera);
    ASSERT_TRUE(Patch(ids[0], R"({"AbilitySet":"31,5033","FaceAttribute":{"Mask":"0,1","Smile":"1,,2"},
                                  "HumanAttribute":{"JacketColor":"3,4","Hat":"1"}})"));
    ASSERT_TRUE(Patch(ids[2], R"({"AbilitySet":"5033","FaceAttribute":{"AgeGroup":"2"}})"));

    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(list, ByArea()));
    const auto face = server->Journal().ForPath(kFacePath);
    const auto human = server->Journal().ForPath(kHumanPath);
    ASSERT_EQ(face.size(), 1u);
    ASSERT_EQ(human.size(), 1u);
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(
        face[0].rawBody, R"({"FaceCaptureAttributeRequest":{"CameraElementIDs":")" + std::to_string(ids[0]) + "," +
                             std::to_string(ids[2]) + R"("}})"))
        << face[0].rawBody;
    EXPECT_EQ(face[0].module, "intelligencebiz.s");
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(
        human[0].rawBody, R"({"HumanAttributeRequest":{"CameraElementIDs":")" + std::to_string(ids[0]) + R"("}})"));

    const auto camera = CElementManagerInner::Instance().FindCameraElementByID(ids[0]);
    ASSERT_TRUE(camera);
    std::shared_ptr<Inventory::CFaceAttribute> faceAttributes;
    camera->GetFaceAttributes(faceAttributes);
    ASSERT_TRUE(faceAttributes);
    std::vector<std::int32_t> values;
    faceAttributes->GetVal_vs_mask(values);
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1}));
    faceAttributes->GetVal_vc_smile(values);
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2}));
    std::shared_ptr<Inventory::CBodyAttribute> body;
    camera->GetHumanAttributes(body);
    ASSERT_TRUE(body);
    body->GetVal_vs_jacket_color(values);
    EXPECT_EQ(values, (std::vector<std::int32_t>{3, 4}));

    const auto second = CElementManagerInner::Instance().FindCameraElementByID(ids[2]);
    ASSERT_TRUE(second);
    second->GetFaceAttributes(faceAttributes);
    ASSERT_TRUE(faceAttributes);
    faceAttributes->GetVal_vs_age_group(values);
    EXPECT_EQ(values, (std::vector<std::int32_t>{2}));
}

TEST_F(CameraListE2eTest, TheStreamKeyReachesTheRecordButNoLogLine) {
    StartServer(2);
    const std::vector<std::uint32_t> ids = LiveIds(kCamera);
    const std::string secret = "stream-key-e2e-5521";
    std::string cipher;
    ASSERT_TRUE(Keystone::PrivateEncrypt::EncryptForSite(cipher, secret, 0));
    ASSERT_TRUE(Patch(ids[0], R"({"Device":{"DeviceInfo":{"BaseInfo":{"ID":1,"StreamSecretKey":")" + cipher +
                                  R"(","SecureEncryptType":1}},"ChannelInfo":{"No":1}}})"));

    // A page too short for its total stays in the list, so the parsed
    // record can be read back.
    ElementRequest request = ByArea();
    request.page_index = 1;
    request.page_size = 3;
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kShortPage;
    fault.path = kElementsPath;
    fault.shortBy = 1;
    server->Faults().Add(fault);
    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(list, request));
    ASSERT_EQ(list.element_list.size(), 1u);
    EXPECT_EQ(list.element_list[0].device_attribute.stream_secret_key, secret);

    // A whole download logs every element, and never the key.
    CmsCameraElementList all;
    ASSERT_TRUE(CmsCameraElementList::GetCmsCameraElementList(all, ByArea()));
    EXPECT_FALSE(capture.Records().empty());
    EXPECT_TRUE(capture.NoLineContains(secret));
}

}  // namespace
}  // namespace ElementRequestsTest
