// The person-queue, thermometry and VCA rule requests over HTTP: batches of
// five per site, sites in ascending order, remote cameras asked by number,
// the bodies and transport values, what the answers file, and which answers
// fail the request.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsInnerCameraSession.h"
#include "InCameraFixture.h"

namespace InCameraTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::InCameraRecordTypes::kPointConfig;
using CentralSim::InCameraRecordTypes::kQueueConfig;
using CentralSim::InCameraRecordTypes::kSourceQuery;
using Inventory::CameraIdsBySite;
using Inventory::CmsQueuesInCamera;
using Inventory::CmsThermalImageryInCamera;
using Inventory::INVALID_ID;
using Inventory::PMXVCARuleInCamera;

// Given as the rule kind in the VCA requests, and expected as the event type of points and
// sub-rules in the results.
constexpr int kDefaultKind = 10100;
const Inventory::ResourceSubType kSubType1 = static_cast<Inventory::ResourceSubType>(1);

// Range(101, 7) gives 101 to 107, which is enough to fill one batch of five and start a second.
std::vector<Inventory::ID> Range(Inventory::ID first, int count) {
    std::vector<Inventory::ID> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(first + static_cast<Inventory::ID>(i));
    }
    return ids;
}

// The ids travel as one string with commas between them, not as a JSON array, so the caller passes
// "101,102" ready made.
std::string QueueBody(const std::string& ids) {
    return R"({"QueueConfigRequest":{"CameraElementIDs":")" + ids + R"("}})";
}

class InCameraRequestTest : public InCameraFixture {};

TEST_F(InCameraRequestTest, QueuesAreAskedFiveAtATimeAndFiledPerCameraInAnswerOrder) {
    // The queues are put in the order 4, 2, so a result sorted by id would not match the expected
    // order.
    Put(0, kQueueConfig, 101, QueueRecord(101, {{4, "Entrance"}, {2, "Till 1"}}));
    // Camera 103 has a record with no queues, while 102, 104, 105 and 107 have no record; neither
    // kind may leave an entry in the result.
    Put(0, kQueueConfig, 103, QueueRecord(103, {}));
    Put(0, kQueueConfig, 106, QueueRecord(106, {{9, "Exit"}}));

    CmsQueuesInCamera list;
    ASSERT_TRUE(CmsQueuesInCamera::GetCmsQueuesInCamera(list, {{0, Range(101, 7)}}));

    // Seven cameras make one request of five and one of two, with the ids in the order they were
    // given.
    EXPECT_EQ(Bodies(kQueuePath), (std::vector<std::string>{QueueBody("101,102,103,104,105"), QueueBody("106,107")}));
    for (const CentralSim::JournalEntryStruct& entry : Requests(kQueuePath)) {
        EXPECT_EQ(entry.method, "GET");
        EXPECT_EQ(entry.listenerSiteId, 0u);
        // These values are optional in the journal; the fallback turns a missing one into a plain
        // mismatch.
        EXPECT_EQ(entry.module.value_or("<none>"), "bi.s");
        EXPECT_EQ(entry.timeoutMs.value_or("<none>"), "20000");
        EXPECT_EQ(entry.bodySetter.value_or("<none>"), "request_data");
    }
    // A camera without queues gets no entry.
    const decltype(Filed(list.camera_rules)) expected{
        {{0, 101}, {{4, "Entrance", {}}, {2, "Till 1", {}}}},
        {{0, 106}, {{9, "Exit", {}}}},
    };
    EXPECT_EQ(Filed(list.camera_rules), expected);
    // Filed drops these two parts of the key, so they are checked on the library's own map.
    for (const auto& [key, rules] : list.camera_rules) {
        EXPECT_EQ(key.resource_type, comm_method::RESOURCE_CAMERA);
        EXPECT_TRUE(key.str_info.empty());
    }
}

TEST_F(InCameraRequestTest, SitesGoInAscendingOrderAndRemoteCamerasByTheirNumber) {
    // Camera 11 is held by the client, 12 is known to the server's element list alone, and 10 to
    // neither, which covers the three ways a lookup can end.
    HoldRemoteCamera(kRemoteSite, 11, 3);
    ServeRemoteCamera(kRemoteSite, 12, 4);  // fetched into the store first
    Put(0, kQueueConfig, 101, QueueRecord(101, {{1, "Central"}}));
    Put(kRemoteSite, kQueueConfig, 3, QueueRecord(3, {{5, "Remote three"}}));
    Put(kRemoteSite, kQueueConfig, 4, QueueRecord(4, {{6, "Remote four"}}));

    CmsQueuesInCamera list;
    // Camera 10 is known nowhere: it is left out.
    ASSERT_TRUE(CmsQueuesInCamera::GetCmsQueuesInCamera(list, {{kRemoteSite, {10, 11, 12}}, {0, {101}}}));

    const auto requests = Requests(kQueuePath);
    ASSERT_EQ(requests.size(), 2u);
    // The argument names the remote site first, yet the central site must be asked first.
    EXPECT_EQ(requests[0].listenerSiteId, 0u);
    EXPECT_EQ(requests[1].listenerSiteId, kRemoteSite);
    // The central camera is asked by its id 101, the remote cameras 11 and 12 by their numbers 3
    // and 4.
    EXPECT_EQ(Bodies(kQueuePath), (std::vector<std::string>{QueueBody("101"), QueueBody("3,4")}));
    // The answers for numbers 3 and 4 have to be turned back into camera ids 11 and 12 before they
    // are filed.
    const decltype(Filed(list.camera_rules)) expected{
        {{0, 101}, {{1, "Central", {}}}},
        {{kRemoteSite, 11}, {{5, "Remote three", {}}}},
        {{kRemoteSite, 12}, {{6, "Remote four", {}}}},
    };
    EXPECT_EQ(Filed(list.camera_rules), expected);
}

TEST_F(InCameraRequestTest, ASiteWithoutAHeldCameraAndAnEmptyMapCostNoRequest) {
    CmsQueuesInCamera none;
    // With nothing to ask the request counts as a success, not as a failure.
    EXPECT_TRUE(CmsQueuesInCamera::GetCmsQueuesInCamera(none, {}));
    CmsQueuesInCamera unknown;
    // Two ways to have no camera for a site: a remote id that cannot be turned into a number, and
    // an empty list.
    EXPECT_TRUE(CmsQueuesInCamera::GetCmsQueuesInCamera(unknown, {{kRemoteSite, {10}}, {0, {}}}));

    EXPECT_TRUE(Requests(kQueuePath).empty());
    EXPECT_TRUE(none.camera_rules.empty());
    EXPECT_TRUE(unknown.camera_rules.empty());
}

TEST_F(InCameraRequestTest, ARemoteNumberNoHeldCameraCarriesIsFiledUnderNoCamera) {
    HoldRemoteCamera(kRemoteSite, 11, 3);
    // The client asks for number 3, so the handler has to replace the answer to bring in number 9,
    // which belongs to no held camera.
    Intercept("GET", kQueuePath, [](CentralSim::CCall& call) {
        rapidjson::Document answer = QueueRecord(9, {{1, "Orphan"}});
        rapidjson::Value cameras(rapidjson::kArrayType);
        // Copies the record into the reply's allocator. The local document is destroyed when the
        // handler returns, and the reply would otherwise point into freed memory.
        cameras.PushBack(rapidjson::Value(answer, call.Reply().Allocator()), call.Reply().Allocator());
        CentralSim::SetValue(call.Reply().Data(), "CameraElementList/CameraElement", std::move(cameras),
                             call.Reply().Allocator());
        return true;
    });

    CmsQueuesInCamera list;
    ASSERT_TRUE(CmsQueuesInCamera::GetCmsQueuesInCamera(list, {{kRemoteSite, {11}}}));

    // The rule is kept but filed under INVALID_ID together with its site, so it cannot be taken
    // for a rule of camera 11.
    const decltype(Filed(list.camera_rules)) expected{{{kRemoteSite, INVALID_ID}, {{1, "Orphan", {}}}}};
    EXPECT_EQ(Filed(list.camera_rules), expected);
}

TEST_F(InCameraRequestTest, ThermometryPresetsCarryTheirPoints) {
    // Preset 5 has no points and must still be filed. Camera 102 is asked too but has no record,
    // so it gets no entry.
    Put(0, kPointConfig, 101,
        ThermometryRecord(101, {{2, "Preset 2", {{7, "Point 7"}, {8, "Point 8"}}}, {5, "Preset 5", {}}}));

    CmsThermalImageryInCamera list;
    ASSERT_TRUE(CmsThermalImageryInCamera::GetCmsThermalImageryInCamera(list, {{0, {101, 102}}}));

    // Here the cameras go as a list of objects with an ID each, unlike the comma-separated string
    // of the queue request. Both fit into one batch.
    EXPECT_EQ(Bodies(kPointPath),
              (std::vector<std::string>{
                  R"({"PointConfigRequest":{"CameraElementList":{"CameraElement":[{"ID":101},{"ID":102}]}}})"}));
    const auto requests = Requests(kPointPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].module.value_or("<none>"), "bi.s");
    EXPECT_EQ(requests[0].timeoutMs.value_or("<none>"), "20000");
    // The points come back with event type 10100 although the record put above has none.
    const decltype(Filed(list.camera_rules)) expected{
        {{0, 101},
         {{2, "Preset 2", {{7, "Point 7", kDefaultKind}, {8, "Point 8", kDefaultKind}}}, {5, "Preset 5", {}}}},
    };
    EXPECT_EQ(Filed(list.camera_rules), expected);
}

// One rule kind and sub-type with the request filter and the depth of result they must lead to.
struct VCACase {
    int rule_kind;
    int sub_type;
    std::string filter;  // the expected "Filter" object
    bool sub_nodes;      // whether the rules come with their sub-rules
};

// Prints the two inputs, which are enough to tell the cases apart.
void PrintTo(const VCACase& c, std::ostream* out) { *out << "rule kind " << c.rule_kind << ", sub-type " << c.sub_type; }

class VCARuleTest : public InCameraFixture, public ::testing::WithParamInterface<VCACase> {};

TEST_P(VCARuleTest, TheRuleKindDecidesTheEventFilter) {
    const VCACase& c = GetParam();
    // The record is the same for each case and has two sub-rules, so rules that come back without
    // points do so because of the rule kind and not because of the data.
    Put(0, kSourceQuery, 101, VCARecord(101, {{31, "Line crossing", {{311, "Line A"}, {312, "Line B"}}}}));

    PMXVCARuleInCamera list;
    ASSERT_TRUE(PMXVCARuleInCamera::GetVCARuleInCamera(list, {{0, {101, 102}}}, c.rule_kind,
                                                       static_cast<Inventory::ResourceSubType>(c.sub_type)));

    // The expected text is the filter of the case put into the fixed outer object; the last two
    // braces close that object and the body.
    EXPECT_EQ(Bodies(kVCAPath), (std::vector<std::string>{R"({"RequestSourceQueryList":{"Filter":)" + c.filter + "}}"}));
    const auto requests = Requests(kVCAPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].module.value_or("<none>"), "alarm.s");
    EXPECT_EQ(requests[0].timeoutMs.value_or("<none>"), "30000");
    // Stays empty for the cases without sub-rules; the rule itself is expected either way.
    std::vector<PointView> points;
    if (c.sub_nodes) {
        points = {{311, "Line A", kDefaultKind}, {312, "Line B", kDefaultKind}};
    }
    const decltype(Filed(list.camera_rules)) expected{{{0, 101}, {{31, "Line crossing", points}}}};
    EXPECT_EQ(Filed(list.camera_rules), expected);
}

// Kind 10100 adds ExceptEventType with that kind and the flag that asks for sub-nodes, while 0 and
// -1 leave the block out. The sub-type is passed on in each case: 1 stays 1 and 3 stays 3.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VCARuleTest,
    ::testing::Values(
        VCACase{kDefaultKind, 1,
                R"({"SourceType":[1001],"SourceSubType":1,"IDList":[101,102],"ExceptEventType":{"EventType":10100,)"
                R"("FilterConfigured":0,"EventFlags":["NeedSourceSubNode"]}})",
                true},
        VCACase{0, 1, R"({"SourceType":[1001],"SourceSubType":1,"IDList":[101,102]})", false},
        VCACase{-1, 3, R"({"SourceType":[1001],"SourceSubType":3,"IDList":[101,102]})", false}));

TEST_F(InCameraRequestTest, AFailedBatchEndsTheRequestAndKeepsWhatEarlierBatchesFiled) {
    // One rule is put at the start of each batch: twelve cameras from 101 split into 101 to 105,
    // 106 to 110, and 111 to 112. The result therefore shows which batches were filed.
    Put(0, kQueueConfig, 101, QueueRecord(101, {{1, "First batch"}}));
    Put(0, kQueueConfig, 106, QueueRecord(106, {{2, "Second batch"}}));
    Put(0, kQueueConfig, 111, QueueRecord(111, {{3, "Third batch"}}));
    // Atomic because the handler may run on a thread of the server while the test's thread waits
    // for the answer.
    std::atomic<int> calls{0};
    Intercept("GET", kQueuePath, [&calls](CentralSim::CCall& call) {
        // Returning false leaves the call to the simulator's normal handling, so the first batch
        // gets its real answer and the second is refused.
        if (++calls != 2) {
            return false;
        }
        // The 20 and 77 are the values that must come back as main and sub-error below.
        call.Fail(500, 20, 77, "refused");
        return true;
    });

    CmsQueuesInCamera list;
    EXPECT_FALSE(CmsQueuesInCamera::GetCmsQueuesInCamera(list, {{0, Range(101, 12)}}));

    EXPECT_EQ(Requests(kQueuePath).size(), 2u);  // the third batch is not asked
    EXPECT_EQ(list.error_code.GetMainError(), 20);
    EXPECT_EQ(list.error_code.GetSubError(), 77);
    // The rule from the first batch stays in the list although the request as a whole returned
    // false, so a caller must look at the return value before it takes the list as complete.
    const decltype(Filed(list.camera_rules)) expected{{{0, 101}, {{1, "First batch", {}}}}};
    EXPECT_EQ(Filed(list.camera_rules), expected);
}

// One kind of bad answer, tried on the three rule requests in turn.
struct FailureCase {
    const char* name;
    FaultKind fault;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Runs the same body for each kind of answer, so the three requests are held to the same rule
// about what counts as success.
class InCameraFailureTest : public InCameraFixture, public ::testing::WithParamInterface<FailureCase> {};

// No answer, an empty or unreadable one, or one the server marks as an
// error: never a camera without rules.
TEST_P(InCameraFailureTest, AnAnswerThatIsNoSuccessFailsAndFilesNothing) {
    // Camera 101 really has a rule of each kind, so an empty result below comes from the bad
    // answer and not from missing data.
    Put(0, kQueueConfig, 101, QueueRecord(101, {{1, "Queue"}}));
    Put(0, kPointConfig, 101, ThermometryRecord(101, {{2, "Preset", {{3, "Point"}}}}));
    Put(0, kSourceQuery, 101, VCARecord(101, {{4, "Rule", {}}}));
    const CameraIdsBySite cameras{{0, {101}}};

    // Set just before the request it is meant for and tied to that path, so it cannot affect the
    // other two.
    Fault(GetParam().fault, kQueuePath);
    CmsQueuesInCamera queues;
    EXPECT_FALSE(CmsQueuesInCamera::GetCmsQueuesInCamera(queues, cameras));
    Fault(GetParam().fault, kPointPath);
    CmsThermalImageryInCamera thermal;
    EXPECT_FALSE(CmsThermalImageryInCamera::GetCmsThermalImageryInCamera(thermal, cameras));
    Fault(GetParam().fault, kVCAPath);
    PMXVCARuleInCamera vca;
    EXPECT_FALSE(PMXVCARuleInCamera::GetVCARuleInCamera(vca, cameras, kDefaultKind, kSubType1));

    EXPECT_TRUE(queues.camera_rules.empty());
    EXPECT_TRUE(thermal.camera_rules.empty());
    EXPECT_TRUE(vca.camera_rules.empty());
    // The sub-error must be set even where the server sent no error value, as with an empty body
    // or no answer, so that the caller can tell the failure from a camera without rules.
    EXPECT_NE(queues.error_code.GetSubError(), 0);
    EXPECT_NE(thermal.error_code.GetSubError(), 0);
    EXPECT_NE(vca.error_code.GetSubError(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, InCameraFailureTest,
                         ::testing::Values(FailureCase{"ErrorEnvelope", FaultKind::kErrorEnvelope},
                                           FailureCase{"MissingErrorCode", FaultKind::kMissingErrorCode},
                                           FailureCase{"MalformedJson", FaultKind::kMalformedJson},
                                           FailureCase{"EmptyBody", FaultKind::kEmptyBody},
                                           FailureCase{"NoAnswer", FaultKind::kRefuse}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(InCameraRequestTest, TheErrorEnvelopeIsReported) {
    // The code 321 is passed on as it is, which shows that the client reports the server's number
    // and not a general one of its own.
    Fault(FaultKind::kErrorEnvelope, kQueuePath, false, 321);
    CmsQueuesInCamera list;
    EXPECT_FALSE(CmsQueuesInCamera::GetCmsQueuesInCamera(list, {{0, {101}}}));
    EXPECT_EQ(list.error_code.GetSubError(), 321);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);  // told by the server
}

TEST_F(InCameraRequestTest, ASuccessAnswerWithoutCamerasFilesNothingAndSucceeds) {
    Intercept("GET", kQueuePath, [](CentralSim::CCall&) { return true; });  // success, empty Data
    CmsQueuesInCamera list;
    // A well-formed success without cameras means that there is nothing to file. The empty body in
    // the failure cases above is different, because it carries no success mark at all.
    EXPECT_TRUE(CmsQueuesInCamera::GetCmsQueuesInCamera(list, {{0, {101}}}));
    EXPECT_TRUE(list.camera_rules.empty());
    EXPECT_EQ(list.error_code.GetSubError(), 0);
}

}  // namespace
}  // namespace InCameraTest
