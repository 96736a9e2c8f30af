// The resources of changed views: the report other plug-ins leave with the
// view-group manager is taken over and its elements fetched by id from the
// simulated central server, one element-list request per type.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Download/WebServiceComm/CmsResourceInViewList.h"
#include "Resource/ViewGroupManager.h"
#include "RemoteChangesFixture.h"
#include "central_sim/Model.h"

namespace RemoteChangesTest {
namespace {

using CentralSim::ResourceTypes::kCamera;
using CentralSim::ResourceTypes::kDoor;
using CentralSim::ResourceTypes::kElevator;
using CentralSim::ResourceTypes::kRadar;
using Inventory::ChangedViewsMap;
using Inventory::CmsResourceInViewList;

// Part of the expected body and compared as one string value, so the order of the names counts as
// well as their spelling.
constexpr const char* kElementFields =
    "DeviceInfo,Ability,Permission,PictureStorageCfg,RsmDevice,RsmChannel,RelatedElement,AbilityExtend,AreaRelation";

// The whole body expected of a fetch by id. The ids go in as one comma-separated string and the
// type as a string too: ByIdBody(1001, "3,7") expects "Types":"1001" and "ExtraRequestID":"3,7".
std::string ByIdBody(int type, const std::string& ids) {
    return R"({"ElementsRequest":{"PageIndex":1,"PageSize":1000,"MiniInfo":0,"Types":")" + std::to_string(type) +
           R"(","SiteID":-1,"AreaID":-1,"DamSearchCriteria":{"DeviceID":-1},"DepthTraversal":0,
              "ExtraRequest":{"ExtraRequestType":1,"ExtraRequestID":")" +
           ids + R"("},"Field":")" + kElementFields + R"("}})";
}

// Works for any list whose records carry element_attribute.element_id. The ids are sorted so that
// they compare equal to the ascending ids of Central, whatever order the list holds them in.
template <typename Records>
std::vector<ID> IdsOf(const Records& records) {
    std::vector<ID> ids;
    for (const auto& record : records) {
        ids.push_back(record.element_attribute.element_id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A test takes real ids from the server's model with Central, leaves them as a report, runs the
// fetch and then reads the server's journal. Report and Left go through the one process-wide
// view-group manager, the same one the fetch takes its report from.
class ResourceInViewTest : public RemoteChangesServerTest {
protected:
    void SetUp() override {
        RemoteChangesServerTest::SetUp();
        StartServer(2, 1, 1, 1);
    }

    // The first `count` central records of `type`, ascending.
    std::vector<ID> Central(int type, std::size_t count) {
        std::vector<ID> ids;
        for (const CentralSim::RecordEntryStruct& entry : Live(0, type)) {
            // The model lists its records in ascending id, so keeping the first ones met gives the
            // lowest ids. If there are fewer than count, the check below fails the test but the
            // shorter vector is still returned.
            if (ids.size() < count) {
                ids.push_back(entry.id);
            }
        }
        EXPECT_EQ(ids.size(), count) << "type " << type;
        return ids;
    }

    static void Report(const ChangedViewsMap& report) {
        Inventory::CViewGroupManager::Instance().SetResourceChangedViews(report);
    }

    static ChangedViewsMap Left() {
        ChangedViewsMap left;
        Inventory::CViewGroupManager::Instance().GetResourceChangedViews(left);
        return left;
    }

    // The element-list requests made, as their "Types".
    std::vector<std::string> TypesAsked() const {
        // One entry per request in the order of the journal, so a type that was asked for twice
        // appears twice.
        std::vector<std::string> types;
        for (const CentralSim::JournalEntryStruct& entry : Requests(kElementsPath)) {
            types.push_back(BodyString(entry.rawBody, "/ElementsRequest/Types"));
        }
        return types;
    }

    // Faults match by path and page, not by type: this one answers the next
    // element-list request, whatever its type, with an error envelope.
    void FailNextElementRequest(int errorCode) {
        CentralSim::FaultStruct fault;
        fault.kind = CentralSim::FaultKind::kErrorEnvelope;
        fault.path = kElementsPath;
        // The same number comes back to the test as GetSubError() of the list whose request met
        // the fault.
        fault.errorCode = errorCode;
        server->Faults().Add(fault);
    }
};

TEST_F(ResourceInViewTest, ChangedCamerasAreFetchedOnceByIdAndOtherKindsPassedOver) {
    const std::vector<ID> cameras = Central(kCamera, 2);
    // The ids are given in descending order with one repeated, and the expected body has them
    // ascending and once each. With ids 3 and 7 the report is 7, 3, 7 and the request must ask for
    // "3,7". The alarm input must cause no request, which the count of one below checks.
    Report({{comm_method::RESOURCE_CAMERA, {cameras[1], cameras[0], cameras[1]}},
            {comm_method::RESOURCE_ALARM_INPUT, {9}}});

    CmsResourceInViewList list;
    EXPECT_TRUE(CmsResourceInViewList::GetCmsResourceInViewList(list));

    const auto requests = Requests(kElementsPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].listenerSiteId, 0u);
    EXPECT_TRUE(CentralSim::JsonEquals(*requests[0].body,
                                       ByIdBody(1001, std::to_string(cameras[0]) + "," + std::to_string(cameras[1]))))
        << requests[0].rawBody;
    // The camera request applies its pages to the element store itself.
    ASSERT_EQ(list.camera_list.camera_elements.size(), 2u);
    for (ID id : cameras) {
        EXPECT_TRUE(Inventory::CElementManagerInner::Instance().FindCameraElementByID(id)) << id;
    }
    EXPECT_EQ(list.error_code.GetSubError(), 0);
    EXPECT_TRUE(Left().empty()) << "the report was taken over";
}

TEST_F(ResourceInViewTest, EveryKindIsFetchedInAscendingTypeIntoItsOwnList) {
    const std::vector<ID> doors = Central(kDoor, 1);
    const std::vector<ID> elevators = Central(kElevator, 1);
    const std::vector<ID> radars = Central(kRadar, 2);
    const std::vector<ID> cameras = Central(kCamera, 1);
    // The kinds are listed out of order on purpose of the check below: the requests must follow
    // the type codes, not the order in which the report was written.
    Report({{comm_method::RESOURCE_RADAR, radars},
            {comm_method::RESOURCE_ELEVATOR, elevators},
            {comm_method::RESOURCE_DOOR, doors},
            {comm_method::RESOURCE_CAMERA, cameras}});

    CmsResourceInViewList list;
    EXPECT_TRUE(CmsResourceInViewList::GetCmsResourceInViewList(list));

    // Doors, elevators and radars may fetch related cameras after their
    // pages; the first request of each type comes in ascending type.
    std::vector<std::string> firsts;
    // Keeps the first occurrence of each type. Requests for 1001, 1002, 1001, 1005, 1006 reduce to
    // 1001, 1002, 1005, 1006: cameras come first anyway, so a later fetch of related cameras
    // cannot change the result.
    for (const std::string& types : TypesAsked()) {
        if (std::find(firsts.begin(), firsts.end(), types) == firsts.end()) {
            firsts.push_back(types);
        }
    }
    EXPECT_EQ(firsts, (std::vector<std::string>{"1001", "1002", "1005", "1006"}));
    const auto requests = Requests(kElementsPath);
    // Searched for by type, because related-camera requests in between leave its position in the
    // journal open.
    const auto radarRequest = std::find_if(requests.begin(), requests.end(), [](const auto& entry) {
        return BodyString(entry.rawBody, "/ElementsRequest/Types") == "1006";
    });
    ASSERT_NE(radarRequest, requests.end());
    EXPECT_TRUE(CentralSim::JsonEquals(*radarRequest->body,
                                       ByIdBody(1006, std::to_string(radars[0]) + "," + std::to_string(radars[1]))))
        << radarRequest->rawBody;

    // Stays at the one reported camera: related cameras fetched for the other kinds do not land in
    // this list.
    EXPECT_EQ(list.camera_list.camera_elements.size(), 1u);
    EXPECT_EQ(IdsOf(list.door_list.element_list), doors);
    EXPECT_EQ(IdsOf(list.elevator_list.element_list), elevators);
    EXPECT_EQ(IdsOf(list.radar_list.element_list), radars);
    EXPECT_EQ(list.error_code.GetSubError(), 0);
}

// No report is set here, so the test relies on the view-group manager holding none when it starts.
TEST_F(ResourceInViewTest, AnEmptyReportSucceedsWithoutARequest) {
    CmsResourceInViewList list;
    EXPECT_TRUE(CmsResourceInViewList::GetCmsResourceInViewList(list));
    EXPECT_TRUE(Requests(kElementsPath).empty());
    EXPECT_EQ(list.error_code.GetSubError(), 0);
}

TEST_F(ResourceInViewTest, AFailedEarlierTypeIsAFailureButTheLaterListsStay) {
    const std::vector<ID> cameras = Central(kCamera, 1);
    const std::vector<ID> doors = Central(kDoor, 2);
    Report({{comm_method::RESOURCE_CAMERA, cameras}, {comm_method::RESOURCE_DOOR, doors}});
    // The fault is used up by one request. Cameras (1001) are asked for before doors (1002), so it
    // hits the cameras and the doors are answered normally.
    FailNextElementRequest(216);  // the first request: the cameras

    CmsResourceInViewList list;
    EXPECT_FALSE(CmsResourceInViewList::GetCmsResourceInViewList(list)) << "a failure is not reported as success";
    EXPECT_EQ(list.camera_list.error_code.GetSubError(), 216);
    EXPECT_TRUE(list.camera_list.camera_elements.empty());
    // The error code is the last request's, so that the doors are applied.
    EXPECT_EQ(list.error_code.GetSubError(), 0);
    // With the overall code at 0, the failure shows only in the return value, in the camera list's
    // own code and in this detail, which names the type that failed. A caller that looks at the
    // overall code alone would miss it.
    EXPECT_EQ(list.error_code.GetDetail(CmsResourceInViewList::kFailedTypesDetail), "1001");
    EXPECT_EQ(IdsOf(list.door_list.element_list), doors);
    EXPECT_EQ(TypesAsked(), (std::vector<std::string>{"1001", "1002"})) << "a failure does not stop the next type";

    // The cameras that could not be fetched are reported again; the doors are not.
    Inventory::ChangedViewsMap again;
    // Read straight from the manager: the failed ids must have been put back under their type,
    // ready for the next call, while the doors already delivered must not cause a second fetch.
    Inventory::CViewGroupManager::Instance().GetResourceChangedViews(again);
    EXPECT_EQ(again, (Inventory::ChangedViewsMap{{comm_method::RESOURCE_CAMERA, cameras}}));
}

// With a single type in the report the failing request is also the last one, so here the overall
// code carries the error itself, unlike in the test above.
TEST_F(ResourceInViewTest, AFailedLastTypeGivesItsErrorCode) {
    const std::vector<ID> doors = Central(kDoor, 1);
    Report({{comm_method::RESOURCE_DOOR, doors}});
    FailNextElementRequest(5);

    CmsResourceInViewList list;
    EXPECT_FALSE(CmsResourceInViewList::GetCmsResourceInViewList(list));
    EXPECT_EQ(list.error_code.GetSubError(), 5);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
    EXPECT_TRUE(list.door_list.element_list.empty());
}

TEST_F(ResourceInViewTest, ConcurrentCallersShareOneReportThread) {
    const std::vector<ID> cameras = Central(kCamera, 2);
    Report({{comm_method::RESOURCE_CAMERA, cameras}});

    CmsResourceInViewList first;
    CmsResourceInViewList second;
    // Either thread may win the report, so the checks hold for both outcomes: the winner gets two
    // cameras, the other an empty list and still success, and the sizes add up to 2 + 0 or 0 + 2.
    std::atomic_bool firstResult{false};
    std::atomic_bool secondResult{false};
    std::thread a([&] { firstResult = CmsResourceInViewList::GetCmsResourceInViewList(first); });
    std::thread b([&] { secondResult = CmsResourceInViewList::GetCmsResourceInViewList(second); });
    a.join();
    b.join();

    EXPECT_TRUE(firstResult);
    EXPECT_TRUE(secondResult);
    EXPECT_EQ(Requests(kElementsPath).size(), 1u) << "the second caller finds the report empty";
    EXPECT_EQ(first.camera_list.camera_elements.size() + second.camera_list.camera_elements.size(), 2u);
}

TEST_F(ResourceInViewTest, ReportsSetWhileFetchingAreNeitherTornNorFetchedTwiceConcurrently) {
    const std::vector<ID> cameras = Central(kCamera, 4);
    constexpr int kRounds = 20;
    std::atomic_bool done{false};
    std::thread reporter([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Goes round the four cameras, so neighbouring reports always differ: round 0 names
            // the first, round 5 the second.
            Report({{comm_method::RESOURCE_CAMERA, {cameras[static_cast<std::size_t>(i) % cameras.size()]}}});
            std::this_thread::yield();
        }
        done = true;
    });
    std::size_t fetched = 0;
    // Fetches as fast as it can against the reporter. A pass that finds no new report succeeds
    // without a request and adds 0, and a report replaced before it was taken is never fetched, so
    // the number of requests may fall below the 20 rounds.
    while (!done) {
        CmsResourceInViewList list;
        EXPECT_TRUE(CmsResourceInViewList::GetCmsResourceInViewList(list));
        fetched += list.camera_list.camera_elements.size();
    }
    reporter.join();
    // The final report may arrive after the loop's last pass, or the loop may not run at all. This
    // call, made once the reporter has ended, picks it up and so guarantees at least one request.
    CmsResourceInViewList last;
    EXPECT_TRUE(CmsResourceInViewList::GetCmsResourceInViewList(last));
    fetched += last.camera_list.camera_elements.size();

    // Each report names one camera and replaces the one before: every
    // request asks for exactly one id, and no report is fetched twice.
    const auto requests = Requests(kElementsPath);
    EXPECT_GE(requests.size(), 1u);
    EXPECT_LE(requests.size(), static_cast<std::size_t>(kRounds));
    EXPECT_EQ(fetched, requests.size());
    for (const CentralSim::JournalEntryStruct& entry : requests) {
        // A comma would mean that two reports had been mixed into one request.
        EXPECT_EQ(BodyString(entry.rawBody, "/ElementsRequest/ExtraRequest/ExtraRequestID").find(','),
                  std::string::npos);
    }
    EXPECT_TRUE(Left().empty());
}

}  // namespace
}  // namespace RemoteChangesTest
