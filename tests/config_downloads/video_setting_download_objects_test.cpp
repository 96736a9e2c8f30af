// The record-setting and deploy-control download objects against the
// simulated server: what they ask for, what they apply, and that a failed
// request leaves what was held.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ConfigDownloadsFixture.h"
#include "Download/DownloadVideoSettingObjects.h"
#include "central_sim/Json.h"

namespace ConfigDownloadsTest {
namespace {

using CentralSim::FaultKind;
using Inventory::CDeployControlGroupManage;
using Inventory::CRecordSettingManage;
using Inventory::CmsDeployControlGroupList;
using Inventory::CmsRecordSettingList;
namespace Types = CentralSim::ResourceTypes;

// One record setting as the server keeps it.
std::string SettingRecord(ID recordSet, ID camera, ID site) {
    // Only the three ids vary; the storage part is the same in each record. SettingRecord(2, 102,
    // 0) gives setting 2 for camera 102 at site 0, and the site is what decides below whether the
    // central site's download should bring it in. Neighbouring raw literals are joined before the
    // + is applied.
    return R"({"ID":)" + std::to_string(recordSet) + R"(,"CameraElementID":)" + std::to_string(camera) +
           R"(,"SiteID":)" + std::to_string(site) +
           R"(,"EnableMainStorage":1,"MainStorage":{"EnableRecordPassback":0,"RecordSettingParam":)"
           R"({"StorageLocationType":1,"RecordServerID":9,"RecordServerName":"rs"}}})";
}

// One deploy-control group as the server keeps it.
std::string GroupRecord(ID id, ID camera) {
    // The quote around the name opens in one literal and closes in the next, so the number lands
    // inside it: GroupRecord(2, 20) gives the name "group 2" and a camera list with the single
    // ElementID 20. That camera is what FindDeployControlGroupByCameraID looks for later.
    return R"({"ID":)" + std::to_string(id) + R"(,"Name":"group )" + std::to_string(id) +
           R"(","GroupType":2,"Status":1,"CameraElementList":{"Element":[{"ElementID":)" + std::to_string(camera) +
           "}]}}";
}

using VideoSettingDownloadTest = CentralServerTest;

// One pass of the version test: the version handed to the download object and whether the request
// body should show it.
struct VersionCase {
    int version;
    bool sendsVersion;  // the body carries ClientResourceVersion only above 0
};

// Settings 1 and 2 belong to site 0 and setting 3 to site 4, so a full download must end with two
// settings held. The same records serve all three versions; what changes between the passes is the
// version and with it the body of the request.
TEST_F(VideoSettingDownloadTest, RecordSettingsAreAskedForEveryCameraOfTheCentralSite) {
    AddRecords(Types::kRecordSetting, {SettingRecord(1, 101, 0), SettingRecord(2, 102, 0), SettingRecord(3, 103, 4)});
    for (const VersionCase& c : {VersionCase{-1, false}, VersionCase{0, false}, VersionCase{5, true}}) {
        SCOPED_TRACE(c.version);
        // The manager and the journal outlive a pass. Without these two resets the count of 2
        // could come from the pass before, and asked[0] would be the first pass's request instead
        // of this one's.
        CRecordSettingManage::Instance().UninitManager();
        server->Journal().Clear();
        auto object = std::make_shared<Inventory::CDownloadRecordSettingResource>(nullptr, c.version);
        const RunOutcome outcome = RunDownload(object);
        // The result is checked for -1 and 0, the passes without a version in the body. The pass
        // with version 5 looks at its request alone.
        if (c.version <= 0) {
            EXPECT_TRUE(outcome.succeeded) << outcome.error.GetSubError();
            EXPECT_EQ(outcome.reported.GetDetail("description"), "Record Setting");
            // Another site's setting is not the central site's.
            EXPECT_EQ(CRecordSettingManage::Instance().Count(), 2u);
            // Stops the test before the next line dereferences a setting that was not found.
            ASSERT_TRUE(CRecordSettingManage::Instance().FindRecordSettingByCameraID(102));
            EXPECT_EQ(CRecordSettingManage::Instance().FindRecordSettingByCameraID(102)->GetVal_id_record_set(), 2u);
        }
        const auto asked = Asked(CmsRecordSettingList::kRecordConfigPath);
        // Both assertions guard what follows: the first the access to asked[0], the second the
        // dereference of its body.
        ASSERT_FALSE(asked.empty());
        ASSERT_TRUE(asked[0].body);
        const rapidjson::Document& body = *asked[0].body;
        // Asking for all cameras is expressed by leaving the camera list out, so the field has to
        // be absent and not merely empty.
        EXPECT_FALSE(CentralSim::FindPath(body, "/CameraRecordSettingRequest/CameraElementIDs"));
        EXPECT_EQ(CentralSim::GetInt(body, "/CameraRecordSettingRequest/IsGetCentral", 0), 1);
        // The default of 0 lets an absent IsRSM pass as well as any value but 1.
        EXPECT_NE(CentralSim::GetInt(body, "/CameraRecordSettingRequest/IsRSM", 0), 1);
        // Presence is compared here instead of a value, because GetInt with its default of 0 could
        // not tell an absent version from one sent as 0.
        EXPECT_EQ(CentralSim::FindPath(body, "/CameraRecordSettingRequest/ClientResourceVersion") != nullptr,
                  c.sendsVersion);
        if (c.sendsVersion) {
            EXPECT_EQ(CentralSim::GetInt(body, "/CameraRecordSettingRequest/ClientResourceVersion", 0), c.version);
        }
    }
}

// The record-setting request is false for a site without settings; that is
// an empty list, not a failed download (an empty answer still is, below).
TEST_F(VideoSettingDownloadTest, ASiteWithoutRecordSettingsDownloadsAsAnEmptyList) {
    // The one setting on the server is for site 4, so the central site has nothing to receive
    // although the server's table is not empty.
    AddRecords(Types::kRecordSetting, {SettingRecord(3, 103, 4)});
    const RunOutcome outcome = RunDownload(std::make_shared<Inventory::CDownloadRecordSettingResource>(nullptr, -1));
    EXPECT_TRUE(outcome.succeeded) << outcome.error.GetSubError();
    EXPECT_EQ(outcome.reported.GetSubError(), 0);
    EXPECT_EQ(outcome.synchCallbacks, 1);
    EXPECT_EQ(CRecordSettingManage::Instance().Count(), 0u);
}

// 1000 settings on the server, and the list cut short after its first page
// of 600: what came is applied, but the download is not a success, so that
// a change synchronisation keeps its version and asks for the rest again.
struct CutShortCase {
    // Shown by SCOPED_TRACE, so that a failure inside the loop names its case.
    const char* name;
    CentralSim::FaultKind kind;
    // Settings held after both pages. Page one brings 600 and leaves 400 for page two: an empty
    // second page gives 600 + 0 = 600, a short one 600 + 399 = 999.
    std::size_t applied;
};

TEST_F(VideoSettingDownloadTest, ARecordSettingListCutShortIsAppliedButReportedIncomplete) {
    std::vector<std::string> settings;
    // Settings 1 to 1000 sit on cameras 1001 to 2000, all at site 0, so none is left out for its
    // site and no camera has two settings.
    for (ID id = 1; id <= 1000; ++id) {
        settings.push_back(SettingRecord(id, 1000 + id, 0));
    }
    AddRecords(Types::kRecordSetting, settings);
    for (const CutShortCase& c : {CutShortCase{"second page empty", FaultKind::kEmptyBody, 600},
                                  CutShortCase{"second page short", FaultKind::kShortPage, 999}}) {
        SCOPED_TRACE(c.name);
        CRecordSettingManage::Instance().UninitManager();
        server->Journal().Clear();
        CentralSim::FaultStruct fault;
        fault.kind = c.kind;
        fault.path = CmsRecordSettingList::kRecordConfigPath;
        // The fault is tied to the second page of this path, so the first 600 settings arrive
        // whole in both cases.
        fault.page = 2;
        server->Faults().Add(fault);
        const RunOutcome outcome = RunDownload(std::make_shared<Inventory::CDownloadRecordSettingResource>(nullptr, -1));
        EXPECT_FALSE(outcome.succeeded);
        // The three parts of the reported code are checked one by one: 2, 20 and 2001. A plain
        // failure check would not tell an incomplete list from a refused request.
        EXPECT_EQ(outcome.reported.GetSubSystemErrorCode(), 2);
        EXPECT_EQ(outcome.reported.GetMainError(), 20);
        EXPECT_EQ(outcome.reported.GetSubError(), 2001) << "reported incomplete";
        EXPECT_EQ(CRecordSettingManage::Instance().Count(), c.applied) << "what came is applied";
        // One request for each page. The download does not ask again for the records it did not
        // get; that is left to a later run.
        EXPECT_EQ(Asked(CmsRecordSettingList::kRecordConfigPath).size(), 2u);
    }
}

// Two downloads in a row: a full one with version -1 that brings groups 1 and 2, then one from a
// known version that must add group 3 without losing what the first one brought.
TEST_F(VideoSettingDownloadTest, DeployControlGroupsAreAppliedWithTheirVersion) {
    AddRecords(Types::kDeployControlGroup, {GroupRecord(1, 10), GroupRecord(2, 20)});
    const RunOutcome outcome = RunDownload(std::make_shared<Inventory::CDeployControlGroupResource>(nullptr, -1));
    EXPECT_TRUE(outcome.succeeded) << outcome.error.GetSubError();
    EXPECT_EQ(outcome.reported.GetDetail("description"), "deploy_control");
    EXPECT_EQ(outcome.synchCallbacks, 1);
    const auto group = CDeployControlGroupManage::Instance().FindDeployControlGroupByCameraID(20);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetGroupID(), 2u);

    // Read before group 3 is added, so that the group is a change made after the version the
    // second download sends. Taken afterwards, the version would already cover it.
    const int version = Central().Version();
    AddRecords(Types::kDeployControlGroup, {GroupRecord(3, 30)});
    // Drops the first download's request, so that asked[0] is the one carrying the version.
    server->Journal().Clear();
    ASSERT_TRUE(RunDownload(std::make_shared<Inventory::CDeployControlGroupResource>(nullptr, version)).succeeded);
    const auto asked = Asked(CmsDeployControlGroupList::kControlGroupPath);
    ASSERT_FALSE(asked.empty());
    ASSERT_TRUE(asked[0].body);
    EXPECT_EQ(CentralSim::GetInt(*asked[0].body, "/ControlGroupRequest/ClientResourceVersion", 0), version);
    EXPECT_TRUE(CDeployControlGroupManage::Instance().FindDeployControlGroupByID(3));
    // Group 1 came with the first download and has to outlast the second, which adds to the held
    // groups and does not replace them.
    EXPECT_TRUE(CDeployControlGroupManage::Instance().FindDeployControlGroupByID(1));
}

// One way for one of the two downloads to fail. The path does double duty: it says where the fault
// is placed and which download object the test builds.
struct VideoFailureCase {
    const char* name;
    const char* path;
    FaultKind fault;
};

// TEST_P needs both a fixture and the parameter interface; CentralServerTest supplies the first.
class VideoSettingFailureTest : public CentralServerTest, public ::testing::WithParamInterface<VideoFailureCase> {};

TEST_P(VideoSettingFailureTest, AFailedDownloadKeepsWhatWasHeld) {
    AddRecords(Types::kRecordSetting, {SettingRecord(1, 101, 0)});
    AddRecords(Types::kDeployControlGroup, {GroupRecord(1, 10)});
    // Both lists are filled by real downloads first, since the final checks mean nothing unless
    // setting 1 and group 1 were held before the failure.
    ASSERT_TRUE(RunDownload(std::make_shared<Inventory::CDownloadRecordSettingResource>(nullptr, -1)).succeeded);
    ASSERT_TRUE(RunDownload(std::make_shared<Inventory::CDeployControlGroupResource>(nullptr, -1)).succeeded);
    // The server no longer has them; a successful download would drop them.
    std::string error;
    CentralSim::EditStruct dropSetting;
    dropSetting.op = CentralSim::EditStruct::Op::kRemove;
    dropSetting.type = Types::kRecordSetting;
    dropSetting.id = 1;
    // The copy takes over the remove operation and id 1, so only the type has to change. Both
    // removals then go to the server in a single Apply.
    CentralSim::EditStruct dropGroup = dropSetting;
    dropGroup.type = Types::kDeployControlGroup;
    ASSERT_TRUE(Central().Apply({dropSetting, dropGroup}, &error)) << error;
    // One below the server's present version, so the download starts from a state older than the
    // server's.
    const int version = Central().Version() - 1;

    FailNext(GetParam().path, GetParam().fault, 31);
    // The std::string makes this a comparison of characters; two const char* would be compared by
    // address.
    const bool recordSettings = std::string(GetParam().path) == CmsRecordSettingList::kRecordConfigPath;
    std::shared_ptr<Keystone::CDownloadResourceObject> object;
    if (recordSettings) {
        object = std::make_shared<Inventory::CDownloadRecordSettingResource>(nullptr, version);
    } else {
        object = std::make_shared<Inventory::CDeployControlGroupResource>(nullptr, version);
    }
    const RunOutcome outcome = RunDownload(object);
    EXPECT_FALSE(outcome.succeeded);
    // A non-zero sub error is all that is asked for, as the cases fail in different ways: an error
    // envelope, an empty body and text that is not JSON.
    EXPECT_NE(outcome.reported.GetSubError(), 0);
    EXPECT_EQ(outcome.synchCallbacks, 1);
    // Both records are checked in each case, the one whose download failed and the one that was
    // not asked for.
    EXPECT_TRUE(CRecordSettingManage::Instance().FindRecordSettingByCameraID(101));
    EXPECT_TRUE(CDeployControlGroupManage::Instance().FindDeployControlGroupByID(1));
}

// The last argument turns the case name into the test's suffix. GoogleTest wants these suffixes
// unique and made of letters, digits and underscores, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoSettingFailureTest,
    ::testing::Values(
        VideoFailureCase{"RecordSettingsRefused", CmsRecordSettingList::kRecordConfigPath, FaultKind::kErrorEnvelope},
        VideoFailureCase{"RecordSettingsEmptyAnswer", CmsRecordSettingList::kRecordConfigPath, FaultKind::kEmptyBody},
        VideoFailureCase{"GroupsRefused", CmsDeployControlGroupList::kControlGroupPath, FaultKind::kErrorEnvelope},
        VideoFailureCase{"GroupsNotJson", CmsDeployControlGroupList::kControlGroupPath, FaultKind::kMalformedJson}),
    [](const ::testing::TestParamInfo<VideoFailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ConfigDownloadsTest
