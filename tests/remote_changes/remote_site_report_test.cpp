// The resource-change report of a remote site: a snapshot the site answers
// over real HTTP, parsed against what the client holds of the site. What the
// client holds is marked changed, what it lacks new, and what the snapshot
// leaves out deleted.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Download/WebServiceComm/CmsRemoteSiteResourceParse.h"
#include "Keystone/TimeZoneManager.h"
#include "RemoteChangesFixture.h"
#include "central_sim/Model.h"
#include "support/LogCapture.h"

namespace RemoteChangesTest {
namespace {

using CentralSim::ResourceTypes::kArea;
using CentralSim::ResourceTypes::kCamera;
using CentralSim::ResourceTypes::kDoor;
using Inventory::CameraStruct;
using Inventory::CmsArea;
using Inventory::CmsRemoteSiteResourceList;
using Inventory::details::ParseRawRemoteResourceData;

constexpr ID kSite = 1;

const CmsArea* FindArea(const CmsRemoteSiteResourceList& list, ID site, ID id) {
    const auto areas = list.area_list.find(site);
    if (areas == list.area_list.end()) {
        return nullptr;
    }
    const auto it = std::find_if(areas->second.begin(), areas->second.end(),
                                 [id](const CmsArea& area) { return area.id == id; });
    return it == areas->second.end() ? nullptr : &*it;
}

const CameraStruct* FindCamera(const CmsRemoteSiteResourceList& list, ID site, ID id) {
    const auto cameras = list.camera_list.find(site);
    if (cameras == list.camera_list.end()) {
        return nullptr;
    }
    const auto it = std::find_if(cameras->second.begin(), cameras->second.end(),
                                 [id](const CameraStruct& camera) { return camera.element_attribute.element_id == id; });
    return it == cameras->second.end() ? nullptr : &*it;
}

std::map<ID, int> MethodsOf(const std::vector<CameraStruct>& cameras) {
    std::map<ID, int> methods;
    for (const CameraStruct& camera : cameras) {
        methods[camera.element_attribute.element_id] = camera.method;
    }
    return methods;
}

class RemoteSiteReportTest : public RemoteChangesServerTest {
protected:
    void SetUp() override {
        RemoteChangesServerTest::SetUp();
        StartServer(2, 1);
        Keystone::CTimeZoneManager::Instance().Reset();
    }

    bool Parse(CmsRemoteSiteResourceList& list, ID site = kSite) {
        return ParseRawRemoteResourceData(list, FetchReport(site), Site(site));
    }

    // Puts the site's areas and cameras, as the server holds them now, into
    // the client's stores.
    void HoldWhatTheSiteHolds(ID site = kSite) {
        for (const CentralSim::RecordEntryStruct& area : Live(site, kArea)) {
            Inventory::AreaStruct record;
            record.workstation_id = site;
            record.id = area.id;
            record.name = CentralSim::GetString(*area.record, "Name");
            const std::int64_t parent = CentralSim::GetInt(*area.record, "ParentAreaID", -1);
            record.parent_id = parent < 0 ? INVALID_ID : static_cast<ID>(parent);
            ASSERT_TRUE(Inventory::CAreaManager::Instance().CreateArea(record, false));
        }
        for (const CentralSim::RecordEntryStruct& camera : Live(site, kCamera)) {
            CameraStruct record;
            record.element_attribute.element_id = camera.id;
            record.element_attribute.area_id = static_cast<ID>(CentralSim::GetInt(*camera.record, "AreaID", -1));
            record.element_attribute.channel_no =
                static_cast<unsigned int>(CentralSim::GetInt(*camera.record, "RsmChannel/No", -1));
            record.device_attribute.workstation_id = site;
            ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(record, false));
        }
    }
};

TEST_F(RemoteSiteReportTest, TheRequestSendsNothingAndLeavesTheListEmpty) {
    CmsRemoteSiteResourceList list;
    EXPECT_TRUE(CmsRemoteSiteResourceList::GetCmsRemoteSiteResourceList(list));
    EXPECT_TRUE(list.area_list.empty());
    EXPECT_TRUE(list.camera_list.empty());
    EXPECT_TRUE(list.top_area_list.empty());
    EXPECT_TRUE(list.camera_map.empty());
    EXPECT_EQ(list.error_code.GetSubError(), 0);
    EXPECT_EQ(server->Journal().Size(), 0u);
}

TEST_F(RemoteSiteReportTest, AFirstReportMarksEverythingNewAndMatchesTheSite) {
    CmsRemoteSiteResourceList list;
    ASSERT_TRUE(Parse(list));

    const auto areas = Live(kSite, kArea);
    std::map<std::int64_t, int> online;  // area -> online cameras
    for (const CentralSim::RecordEntryStruct& camera : Live(kSite, kCamera)) {
        online[CentralSim::GetInt(*camera.record, "AreaID", -1)] += CentralSim::GetInt(*camera.record, "Online", 0);
    }
    ASSERT_EQ(list.area_list.size(), 1u);
    ASSERT_EQ(list.area_list.at(kSite).size(), areas.size());
    for (const CentralSim::RecordEntryStruct& entry : areas) {
        const CmsArea* area = FindArea(list, kSite, entry.id);
        ASSERT_NE(area, nullptr) << entry.id;
        EXPECT_EQ(area->method, Inventory::RECORD_METHOD_ADD);
        EXPECT_EQ(area->workstation_id, kSite);
        EXPECT_EQ(area->name, CentralSim::GetString(*entry.record, "Name"));
        EXPECT_EQ(area->guid, CentralSim::GetString(*entry.record, "GUID"));
        const std::int64_t parent = CentralSim::GetInt(*entry.record, "ParentAreaID", -1);
        EXPECT_EQ(area->parent_id, parent < 0 ? INVALID_ID : static_cast<ID>(parent));
        EXPECT_EQ(area->area_type, Inventory::AREA_TYPE_NONE);
        // Two cameras and one door in every area.
        ASSERT_EQ(area->element_counts.size(), 2u) << entry.id;
        EXPECT_EQ(area->element_counts.at(comm_method::RESOURCE_CAMERA).total_num, 2);
        EXPECT_EQ(area->element_counts.at(comm_method::RESOURCE_CAMERA).online_num, online[entry.id]);
        EXPECT_EQ(area->element_counts.at(comm_method::RESOURCE_DOOR).total_num, 1);
    }

    const auto cameras = Live(kSite, kCamera);
    ASSERT_EQ(list.camera_list.at(kSite).size(), cameras.size());
    for (const CentralSim::RecordEntryStruct& entry : cameras) {
        const CameraStruct* camera = FindCamera(list, kSite, entry.id);
        ASSERT_NE(camera, nullptr) << entry.id;
        EXPECT_EQ(camera->method, Inventory::RECORD_METHOD_ADD);
        EXPECT_EQ(camera->device_attribute.workstation_id, kSite);
        EXPECT_EQ(camera->element_attribute.channel_no, CentralSim::GetInt(*entry.record, "RsmChannel/No", -1));
        EXPECT_EQ(camera->element_attribute.name, CentralSim::GetString(*entry.record, "Name"));
    }

    ASSERT_EQ(list.top_area_list.at(kSite).size(), 1u);
    const Inventory::TopAreaStruct& top = list.top_area_list.at(kSite).front();
    EXPECT_EQ(top.parent_id, INVALID_ID);
    EXPECT_EQ(top.workstation_id, 0u);
    EXPECT_NE(FindArea(list, kSite, top.id), nullptr);

    // No camera supports attributes: nothing but the report was asked.
    EXPECT_TRUE(list.camera_map.empty());
    EXPECT_TRUE(Requests(kHumanPath).empty());
    EXPECT_TRUE(Requests(kFacePath).empty());
    // One time-zone batch per element, the last over every camera's device.
    Keystone::CTimeZoneManager& zones = Keystone::CTimeZoneManager::Instance();
    EXPECT_EQ(zones.GetBatchRequestCount(), cameras.size());
    std::set<Keystone::MultiResourceKey> devices;
    for (const CameraStruct& camera : list.camera_list.at(kSite)) {
        devices.emplace(kSite, camera.device_attribute.device_id, INVALID_ID, -1,
                        camera.device_attribute.device_category);
    }
    EXPECT_EQ(zones.GetLastBatchRequest(), devices);
}

TEST_F(RemoteSiteReportTest, HeldRecordsAreChangedAndWhatTheSiteDroppedIsDeleted) {
    HoldWhatTheSiteHolds();
    // A root of another site must not be taken for one of this site's.
    ASSERT_TRUE(Inventory::CAreaManager::Instance().CreateArea(
        [] {
            Inventory::AreaStruct other;
            other.workstation_id = 2;
            other.id = 900001;
            other.name = "other site";
            return other;
        }(),
        false));

    const auto areas = Live(kSite, kArea);
    const auto cameras = Live(kSite, kCamera);
    ASSERT_GE(areas.size(), 3u);
    // A leaf area (with its elements) and one camera elsewhere leave the site.
    const CentralSim::RecordEntryStruct& droppedArea = areas.back();
    std::set<ID> droppedCameras;
    for (const CentralSim::RecordEntryStruct& camera : cameras) {
        if (CentralSim::GetInt(*camera.record, "AreaID", -1) == droppedArea.id) {
            droppedCameras.insert(camera.id);
        }
    }
    droppedCameras.insert(cameras.front().id);
    for (ID id : droppedCameras) {
        ASSERT_TRUE(Model(kSite).Remove(kCamera, id));
    }
    for (const CentralSim::RecordEntryStruct& door : Live(kSite, kDoor)) {
        if (CentralSim::GetInt(*door.record, "AreaID", -1) == droppedArea.id) {
            ASSERT_TRUE(Model(kSite).Remove(kDoor, door.id));
        }
    }
    ASSERT_TRUE(Model(kSite).Remove(kArea, droppedArea.id));

    CmsRemoteSiteResourceList list;
    ASSERT_TRUE(Parse(list));

    const std::vector<CmsArea>& reported = list.area_list.at(kSite);
    ASSERT_EQ(reported.size(), areas.size());
    for (const CentralSim::RecordEntryStruct& entry : areas) {
        const CmsArea* area = FindArea(list, kSite, entry.id);
        ASSERT_NE(area, nullptr) << entry.id;
        if (entry.id == droppedArea.id) {
            EXPECT_EQ(area->method, Inventory::RECORD_METHOD_DELETE);
            EXPECT_EQ(area->workstation_id, INVALID_ID);
            EXPECT_EQ(area->parent_id, INVALID_ID);
            EXPECT_TRUE(area->name.empty());
            EXPECT_TRUE(area->element_counts.empty());
        } else {
            EXPECT_EQ(area->method, Inventory::RECORD_METHOD_MODIFY) << entry.id;
        }
    }
    EXPECT_EQ(reported.back().id, droppedArea.id) << "deletions follow the reported areas";
    EXPECT_EQ(FindArea(list, kSite, 900001), nullptr);

    const std::map<ID, int> methods = MethodsOf(list.camera_list.at(kSite));
    ASSERT_EQ(methods.size(), cameras.size());
    for (const CentralSim::RecordEntryStruct& entry : cameras) {
        const int expected =
            droppedCameras.count(entry.id) ? Inventory::RECORD_METHOD_DELETE : Inventory::RECORD_METHOD_MODIFY;
        EXPECT_EQ(methods.at(entry.id), expected) << entry.id;
    }
    const CameraStruct* gone = FindCamera(list, kSite, *droppedCameras.begin());
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->element_attribute.name.empty()) << "a deletion is a default record with the id";
}

TEST_F(RemoteSiteReportTest, CamerasWithBothAbilitiesCarryBothAttributes) {
    const auto cameras = Live(kSite, kCamera);
    ASSERT_GE(cameras.size(), 2u);
    const ID both = cameras[0].id;
    const ID faceOnly = cameras[1].id;
    ASSERT_TRUE(Patch(kSite, kCamera, both, R"({"AbilitySet":"31,5033","FaceAttribute":{"Mask":"0,1"},
                                              "HumanAttribute":{"JacketColor":"3,4"}})"));
    ASSERT_TRUE(Patch(kSite, kCamera, faceOnly, R"({"AbilitySet":"5033","FaceAttribute":{"Gender":"2"}})"));
    const std::int64_t bothNo = CentralSim::GetInt(*Model(kSite).Find(kCamera, both), "RsmChannel/No", -1);
    const std::int64_t faceNo = CentralSim::GetInt(*Model(kSite).Find(kCamera, faceOnly), "RsmChannel/No", -1);

    CmsRemoteSiteResourceList list;
    ASSERT_TRUE(Parse(list));

    EXPECT_EQ(list.human_attribute_ids, std::vector<ID>{static_cast<ID>(bothNo)});
    EXPECT_EQ(list.face_attribute_ids, (std::vector<ID>{static_cast<ID>(bothNo), static_cast<ID>(faceNo)}));
    EXPECT_EQ(list.camera_map.size(), 2u) << "a camera with both abilities is kept once";

    const CameraStruct* withBoth = FindCamera(list, kSite, both);
    ASSERT_NE(withBoth, nullptr);
    EXPECT_EQ(withBoth->camera_attribute.face_attribute.vs_mask, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(withBoth->camera_attribute.human_attribute.vs_jacket_color, (std::vector<std::int32_t>{3, 4}));
    const CameraStruct* withFace = FindCamera(list, kSite, faceOnly);
    ASSERT_NE(withFace, nullptr);
    EXPECT_EQ(withFace->camera_attribute.face_attribute.vs_gender, std::vector<std::int32_t>{2});
    EXPECT_TRUE(withFace->camera_attribute.human_attribute.vs_jacket_color.empty());

    // Each kind asked once, of the site itself, by channel number.
    const auto human = Requests(kHumanPath);
    const auto face = Requests(kFacePath);
    ASSERT_EQ(human.size(), 1u);
    ASSERT_EQ(face.size(), 1u);
    EXPECT_EQ(human[0].listenerSiteId, kSite);
    EXPECT_EQ(face[0].listenerSiteId, kSite);
    EXPECT_TRUE(CentralSim::JsonEquals(*human[0].body,
                                       R"({"HumanAttributeRequest":{"CameraElementIDs":")" + std::to_string(bothNo) +
                                           R"("}})"))
        << human[0].rawBody;
    EXPECT_TRUE(CentralSim::JsonEquals(*face[0].body, R"({"FaceCaptureAttributeRequest":{"CameraElementIDs":")" +
                                                          std::to_string(bothNo) + "," + std::to_string(faceNo) +
                                                          R"("}})"))
        << face[0].rawBody;
}

TEST_F(RemoteSiteReportTest, AFailedAttributeRequestOnlyLeavesThoseAttributesOut) {
    const ID camera = Live(kSite, kCamera).front().id;
    ASSERT_TRUE(Patch(kSite, kCamera, camera, R"({"AbilitySet":"31,5033","FaceAttribute":{"Mask":"1"},
                                                "HumanAttribute":{"Hat":"1"}})"));
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = kFacePath;
    fault.errorCode = 3001;
    server->Faults().Add(fault);

    CmsRemoteSiteResourceList list;
    ASSERT_TRUE(Parse(list));
    const CameraStruct* record = FindCamera(list, kSite, camera);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->camera_attribute.face_attribute.vs_mask.empty());
    EXPECT_EQ(record->camera_attribute.human_attribute.vs_hat, std::vector<std::int32_t>{1});
    EXPECT_EQ(list.error_code.GetSubError(), 0) << "the report itself succeeded";
}

TEST_F(RemoteSiteReportTest, AnotherSiteIsAskedOnlyForItsOwnCameras) {
    const ID first = Live(1, kCamera).front().id;
    const ID second = Live(2, kCamera).front().id;
    ASSERT_TRUE(Patch(1, kCamera, first, R"({"AbilitySet":"31","HumanAttribute":{"Hat":"1"}})"));
    ASSERT_TRUE(Patch(2, kCamera, second, R"({"AbilitySet":"31","HumanAttribute":{"Hat":"2"}})"));
    const std::int64_t secondNo = CentralSim::GetInt(*Model(2).Find(kCamera, second), "RsmChannel/No", -1);

    CmsRemoteSiteResourceList list;
    ASSERT_TRUE(Parse(list, 1));
    ASSERT_TRUE(Parse(list, 2));

    const auto human = Requests(kHumanPath);
    ASSERT_EQ(human.size(), 2u);
    EXPECT_EQ(human[1].listenerSiteId, 2u);
    EXPECT_EQ(BodyString(human[1].rawBody, "/HumanAttributeRequest/CameraElementIDs"), std::to_string(secondNo));
    EXPECT_EQ(FindCamera(list, 1, first)->camera_attribute.human_attribute.vs_hat, std::vector<std::int32_t>{1});
    EXPECT_EQ(FindCamera(list, 2, second)->camera_attribute.human_attribute.vs_hat, std::vector<std::int32_t>{2});
    EXPECT_EQ(list.area_list.size(), 2u);
}

TEST_F(RemoteSiteReportTest, AnErrorAnswerFailsAndKeepsWhatTheListHeld) {
    CmsRemoteSiteResourceList list;
    ASSERT_TRUE(Parse(list));
    const std::size_t areas = list.area_list.at(kSite).size();
    const std::size_t cameras = list.camera_list.at(kSite).size();
    const std::size_t batches = Keystone::CTimeZoneManager::Instance().GetBatchRequestCount();

    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = kReportPath;
    fault.errorModule = 17;
    fault.errorCode = 5;
    fault.cascadingInfo = "site busy";
    server->Faults().Add(fault);
    EXPECT_FALSE(Parse(list));

    EXPECT_EQ(list.error_code.GetMainError(), 17);
    EXPECT_EQ(list.error_code.GetSubError(), 5);
    EXPECT_EQ(list.error_code.GetCasadingErrorInfo(), "site busy");
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
    EXPECT_EQ(list.area_list.at(kSite).size(), areas);
    EXPECT_EQ(list.camera_list.at(kSite).size(), cameras);
    EXPECT_EQ(Keystone::CTimeZoneManager::Instance().GetBatchRequestCount(), batches);
}

// --- Report bodies the simulated site does not produce ----------------------------------

class RemoteReportBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStores();
        Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(kSite));
    }
    void TearDown() override {
        Inventory::CWorkStationManager::Instance().DeleteWorkStation(kSite);
        ResetStores();
    }

    bool Parse(const std::string& data) {
        return ParseRawRemoteResourceData(
            list, R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"ResourceChangeData":)" + data + "}}}",
            Site(kSite));
    }

    static std::string Camera(int id, int type = 1001) {
        return R"({"ID":)" + std::to_string(id) + R"(,"Type":)" + std::to_string(type) + R"(,"SiteID":1,"Name":"c)" +
               std::to_string(id) + R"(","RsmChannel":{"No":)" + std::to_string(id + 100) + "}}";
    }

    CmsRemoteSiteResourceList list;
    InventoryTest::LogCapture capture;
};

TEST_F(RemoteReportBodyTest, AnAreaListedTwiceKeepsItsFirstRecordAndBothElementLists) {
    ASSERT_TRUE(Parse(R"({"AreaList":{"Area":[
        {"ID":7,"Name":"first","ParentAreaID":3,"ElementCount":[{"ElementType":1001,"OnlineNum":1,"TotalNum":4},
                                                                {"ElementType":1001,"OnlineNum":2,"TotalNum":5}],
         "ElementList":{"Element":[)" + Camera(11) + R"(]}},
        {"ID":7,"Name":"second","ElementList":{"Element":[)" + Camera(12) + "," + Camera(11) + R"(]}}]}})"));
    ASSERT_EQ(list.area_list.at(kSite).size(), 1u);
    const CmsArea& area = list.area_list.at(kSite).front();
    EXPECT_EQ(area.name, "first");
    EXPECT_EQ(area.parent_id, 3u);
    EXPECT_EQ(area.element_counts.at(comm_method::RESOURCE_CAMERA).total_num, 5) << "a later count replaces";
    EXPECT_EQ(area.element_counts.at(comm_method::RESOURCE_CAMERA).online_num, 2);
    const std::map<ID, int> methods = MethodsOf(list.camera_list.at(kSite));
    EXPECT_EQ(methods, (std::map<ID, int>{{11, 0}, {12, 0}}));
    EXPECT_EQ(list.camera_list.at(kSite).size(), 2u) << "a camera listed twice is kept once";
    EXPECT_TRUE(list.top_area_list.at(kSite).empty()) << "the site gets an entry, even without top areas";
}

TEST_F(RemoteReportBodyTest, AnElementOfAnotherKindIsNotTakenForACamera) {
    ASSERT_TRUE(Parse(R"({"ElementList":{"Element":[)" + Camera(21, 1002) + "," + Camera(22) + "]}}"));
    EXPECT_EQ(MethodsOf(list.camera_list.at(kSite)), (std::map<ID, int>{{22, 0}}));
    EXPECT_EQ(capture.Texts(kError),
              std::vector<std::string>{
                  "[ParseRawRemoteCameraData]element_type miss match, get type:1001, response type:1002"});
}

TEST_F(RemoteReportBodyTest, AMissingSiteOrANonJsonBodyFailsWithoutTouchingTheList) {
    EXPECT_FALSE(ParseRawRemoteResourceData(list, "{}", nullptr));
    EXPECT_NE(list.error_code.GetSubError(), 0);
    EXPECT_FALSE(ParseRawRemoteResourceData(list, "not json", Site(kSite)));
    EXPECT_EQ(list.error_code.GetSubError(), -1);
    EXPECT_TRUE(list.area_list.empty());
    EXPECT_TRUE(list.camera_list.empty());
    EXPECT_TRUE(list.top_area_list.empty());
}

}  // namespace
}  // namespace RemoteChangesTest
