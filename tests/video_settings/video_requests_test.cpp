// The record-setting, deploy-control and icon downloads against the simulated
// server over real HTTP, applied by their factories: full lists over several
// pages, change downloads with added, modified and deleted records, what is
// sent, and error answers that fail and keep what was held.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CentralServerFixture.h"
#include "Download/IconFactory.h"
#include "Download/VideoResourceFactory.h"
#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsIconList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "central_sim/HostileAnswers.h"

namespace VideoSettingsTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::GetInt;
using CentralSim::GetString;
using Inventory::CmsDeployControlGroupList;
using Inventory::CmsIconList;
using Inventory::CmsRecordSettingList;
using Inventory::RecordSettingQueryParam;
namespace Types = CentralSim::ResourceTypes;

RecordSettingQueryParam Query(ID site, int version = -1, ID camera = Inventory::INVALID_ID) {
    RecordSettingQueryParam query;
    query.workstation_id = site;
    query.i_version = version;
    query.camera_id = camera;
    return query;
}

std::vector<std::string> SettingItems(ID first, ID count, ID site) {
    std::vector<std::string> records;
    for (ID i = first; i < first + count; ++i) {
        records.push_back(SettingItem(1000 + i, i, site));
    }
    return records;
}

CentralSim::EditStruct Edit(CentralSim::EditStruct::Op op, int type, ID id, const std::string& record = "{}") {
    CentralSim::EditStruct edit;
    edit.op = op;
    edit.type = type;
    edit.id = id;
    edit.record = Doc(record);
    return edit;
}

using RecordSettingDownloadTest = CentralServerTest;

TEST_F(RecordSettingDownloadTest, AFullListOverThreePagesThenItsChangesAreApplied) {
    AddRecords(Types::kRecordSetting, SettingItems(1, 1300, 0));
    AddRecords(Types::kRecordSetting, SettingItems(5000, 3, 4));  // another site's
    CmsRecordSettingList full;
    ASSERT_TRUE(CmsRecordSettingList::GetPlayBackRecordSetting(full, Query(0)));
    ASSERT_EQ(full.record_settings.size(), 1300u);
    EXPECT_EQ(full.record_settings[7].main_record_server_name, "rs-8");
    EXPECT_EQ(full.record_settings[7].main_storage_media_type, 1);
    ASSERT_TRUE(Inventory::CRecordSettingFactory::CreateRecordSettingFromRawData(&full));
    EXPECT_EQ(Settings().Count(), 1300u);

    const auto pages = Asked(CmsRecordSettingList::kRecordConfigPath);
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const rapidjson::Value& body = *pages[i].body;
        EXPECT_EQ(GetInt(body, "/CameraRecordSettingRequest/PageIndex", 0), i + 1);
        EXPECT_EQ(GetInt(body, "/CameraRecordSettingRequest/PageSize", 0), 600);
        EXPECT_EQ(GetInt(body, "/CameraRecordSettingRequest/IsRSM", -1), 0);
        EXPECT_EQ(GetInt(body, "/CameraRecordSettingRequest/IsGetCentral", -1), 1);
        EXPECT_EQ(GetInt(body, "/CameraRecordSettingRequest/SameStatus", -1), 0);
        EXPECT_FALSE(CentralSim::FindPath(body, "/CameraRecordSettingRequest/ClientResourceVersion"));
        EXPECT_FALSE(CentralSim::FindPath(body, "/CameraRecordSettingRequest/CameraElementIDs"));
        EXPECT_EQ(pages[i].timeoutMs, std::optional<std::string>("60000"));
    }

    const int version = Central().Version();
    std::string error;
    ASSERT_TRUE(Central().Apply({Edit(CentralSim::EditStruct::Op::kModify, Types::kRecordSetting, 5,
                                      R"({"MainStorage":{"EnableRecordPassback":1,"RecordPassbackParam":)"
                                      R"({"RecordServerID":3,"RecordServerName":"passback","StorageLocationType":4}}})"),
                                 Edit(CentralSim::EditStruct::Op::kRemove, Types::kRecordSetting, 7)},
                                &error))
        << error;
    AddRecords(Types::kRecordSetting, {SettingItem(9999, 1301, 0)});
    server->Journal().Clear();

    CmsRecordSettingList changes;
    ASSERT_TRUE(CmsRecordSettingList::GetPlayBackRecordSetting(changes, Query(0, version)));
    ASSERT_EQ(changes.record_settings.size(), 3u);
    EXPECT_EQ(GetInt(*Asked(CmsRecordSettingList::kRecordConfigPath).at(0).body,
                     "/CameraRecordSettingRequest/ClientResourceVersion", -1),
              version);
    ASSERT_TRUE(Inventory::CRecordSettingFactory::CreateRecordSettingFromRawData(&changes));

    const auto modified = Settings().FindRecordSettingByCameraID(1005);
    ASSERT_TRUE(modified);
    EXPECT_TRUE(modified->GetVal_is_main_passback());
    EXPECT_EQ(modified->GetVal_main_record_server_name(), "passback");
    EXPECT_EQ(modified->GetVal_main_storage_media_type(), 4);
    EXPECT_FALSE(Settings().FindRecordSettingByCameraID(1007)) << "deleted";
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(9999)) << "added";
    EXPECT_EQ(Settings().Count(), 1300u);
}

TEST_F(RecordSettingDownloadTest, ARemoteSiteQueryAsksTheCentralServerAndKeepsThatSiteOnly) {
    AddRecords(Types::kRecordSetting, SettingItems(1, 3, 0));
    AddRecords(Types::kRecordSetting, SettingItems(10, 3, 7));
    std::vector<Inventory::CRecordSettingManage::SettingPtr> list;
    Wren::Base::Error::ErrorCode error;
    auto query = std::make_shared<Inventory::CRecordSettingQueryParam>(Query(7, -1, 1011));
    ASSERT_TRUE(Settings().GetPlayBackRecordSetting(list, error, query));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetVal_id_camera_element(), 1011u);
    EXPECT_EQ(list[0]->GetVal_id_workstation(), 7u);
    const auto stored = Settings().FindRecordSettingByCameraID(1011);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored, list[0]) << "the listed copy and the stored setting are separate";

    const auto asked = Asked(CmsRecordSettingList::kRecordConfigPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].listenerSiteId, 0u);
    EXPECT_EQ(GetInt(*asked[0].body, "/CameraRecordSettingRequest/IsRSM", -1), 1);
    EXPECT_EQ(GetInt(*asked[0].body, "/CameraRecordSettingRequest/IsGetCentral", -1), 0);
    EXPECT_EQ(GetInt(*asked[0].body, "/CameraRecordSettingRequest/CameraElementIDs[1]", -1), 1011);
}

TEST_F(RecordSettingDownloadTest, AnErrorAnswerFailsKeepsEarlierPagesAndStoresNothing) {
    AddRecords(Types::kRecordSetting, SettingItems(1, 700, 0));
    Settings().CreateRecordSetting(Setting(42, 4200));
    FailNext(CmsRecordSettingList::kRecordConfigPath, FaultKind::kErrorEnvelope, 2);
    CmsRecordSettingList list;
    EXPECT_FALSE(CmsRecordSettingList::GetPlayBackRecordSetting(list, Query(0)));
    EXPECT_EQ(list.record_settings.size(), 600u) << "page 1 stays";
    EXPECT_EQ(list.error_code.GetSubError(), 77);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);

    FailNext(CmsRecordSettingList::kRecordConfigPath, FaultKind::kErrorEnvelope, 1);
    std::vector<Inventory::CRecordSettingManage::SettingPtr> found;
    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(Settings().GetPlayBackRecordSetting(
        found, error, std::make_shared<Inventory::CRecordSettingQueryParam>(Query(0))));
    EXPECT_EQ(error.GetSubError(), 77);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(Settings().Count(), 1u);
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(42)) << "what was held is kept";
}

TEST_F(RecordSettingDownloadTest, ASiteWithoutSettingsIsAFailureWithTheServersSuccess) {
    CmsRecordSettingList list;
    EXPECT_FALSE(CmsRecordSettingList::GetPlayBackRecordSetting(list, Query(0)));
    EXPECT_EQ(list.error_code.GetSubError(), 0);
    EXPECT_TRUE(list.record_settings.empty());
}

TEST_F(RecordSettingDownloadTest, RepeatedFullPagesEndWithAnOwnError) {
    AddRecords(Types::kRecordSetting, SettingItems(1, 1300, 0));
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kIgnorePageIndex;
    fault.path = CmsRecordSettingList::kRecordConfigPath;
    fault.persistent = true;
    server->Faults().Add(fault);
    CmsRecordSettingList list;
    EXPECT_FALSE(CmsRecordSettingList::GetPlayBackRecordSetting(list, Query(0)));
    EXPECT_EQ(Numbers(list.error_code), std::make_tuple(2, 20, 2001));
    EXPECT_EQ(Asked(CmsRecordSettingList::kRecordConfigPath).size(), 2u);
}

// A total too large for any sum: the pages go on while full, the short
// third one ends the list, and the list is held whole but marked incomplete
// (the total said more were to come).
TEST_F(RecordSettingDownloadTest, AHugeTotalNeitherOverflowsNorStopsThePaging) {
    AddRecords(Types::kRecordSetting, SettingItems(1, 1300, 0));
    CentralSim::CAnswerRewrites rewrites(server->Router());
    ASSERT_TRUE(rewrites.Rewrite("GET", CmsRecordSettingList::kRecordConfigPath, [](const std::string& body) {
        const std::string key = "\"TotalNum\":1300";
        std::string text = body;
        const std::size_t at = text.find(key);
        return at == std::string::npos ? text : text.replace(at, key.size(), "\"TotalNum\":9223372036854775807");
    }));
    CmsRecordSettingList list;
    EXPECT_TRUE(CmsRecordSettingList::GetPlayBackRecordSetting(list, Query(0)));
    EXPECT_EQ(Asked(CmsRecordSettingList::kRecordConfigPath).size(), 3u);
    EXPECT_EQ(list.record_settings.size(), 1300u);
    EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code));
}

using DeployControlDownloadTest = CentralServerTest;

std::string GroupRecord(ID id, const std::vector<ID>& cameras, const std::string& name = "") {
    std::vector<std::string> elements;
    for (ID camera : cameras) {
        elements.push_back(R"({"ElementID":)" + std::to_string(camera) + "}");
    }
    return R"({"ID":)" + std::to_string(id) + R"(,"Name":")" + (name.empty() ? "group " + std::to_string(id) : name) +
           R"(","GroupType":2,"Status":1,"CameraElementList":{"Element":[)" + Join(elements) + "]}}";
}

TEST_F(DeployControlDownloadTest, PagesOfGroupsThenTheirChangesAreApplied) {
    std::vector<std::string> groups;
    for (ID id = 1; id <= 450; ++id) {
        groups.push_back(GroupRecord(id, {id * 10, id * 10 + 1}));
    }
    AddRecords(Types::kDeployControlGroup, groups);
    CmsDeployControlGroupList full;
    ASSERT_TRUE(CmsDeployControlGroupList::GetCmsDeployControlGroupList(full, -1));
    ASSERT_EQ(full.groups.size(), 450u);
    ASSERT_TRUE(Inventory::CDeployControlGroupFactory::CreateDeployControlGroupFromRawData(&full));
    const auto pages = Asked(CmsDeployControlGroupList::kControlGroupPath);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(GetInt(*pages[1].body, "/ControlGroupRequest/PageIndex", 0), 2);
    EXPECT_EQ(GetInt(*pages[1].body, "/ControlGroupRequest/PageSize", 0), 300);
    EXPECT_EQ(GetString(*pages[1].body, "/ControlGroupRequest/SearchCritical/Filter"), "CameraList");
    EXPECT_EQ(GetInt(*pages[1].body, "/ControlGroupRequest/ClientResourceVersion", 0), -1);

    const auto group = Groups().FindDeployControlGroupByCameraID(31);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetGroupID(), 3u);
    EXPECT_EQ(group->GetName(), "group 3");
    EXPECT_EQ(group->GetType(), 2);

    const int version = Central().Version();
    std::string error;
    ASSERT_TRUE(Central().Apply({Edit(CentralSim::EditStruct::Op::kReplace, Types::kDeployControlGroup, 3,
                                      GroupRecord(3, {99}, "renamed")),
                                 Edit(CentralSim::EditStruct::Op::kRemove, Types::kDeployControlGroup, 4)},
                                &error))
        << error;
    AddRecords(Types::kDeployControlGroup, {GroupRecord(451, {4510})});
    CmsDeployControlGroupList changes;
    ASSERT_TRUE(CmsDeployControlGroupList::GetCmsDeployControlGroupList(changes, version));
    ASSERT_EQ(changes.groups.size(), 3u);
    Inventory::CDeployControlGroupFactory::CreateDeployControlGroupFromRawData(&changes);

    EXPECT_EQ(group->GetName(), "renamed") << "a modification changes the held group";
    std::set<ID> cameras;
    group->GetCameraID(cameras);
    EXPECT_EQ(cameras, (std::set<ID>{99}));
    EXPECT_FALSE(Groups().FindDeployControlGroupByID(4));
    EXPECT_TRUE(Groups().FindDeployControlGroupByID(451));
}

TEST_F(DeployControlDownloadTest, AnErrorAnswerFailsAndTheGroupsHeldStay) {
    Groups().AddDeployControlGroup(Group(8, "held", {80}));
    AddRecords(Types::kDeployControlGroup, {GroupRecord(1, {10})});
    FailNext(CmsDeployControlGroupList::kControlGroupPath, FaultKind::kErrorEnvelope);
    CmsDeployControlGroupList list;
    EXPECT_FALSE(CmsDeployControlGroupList::GetCmsDeployControlGroupList(list, -1));
    EXPECT_EQ(list.error_code.GetSubError(), 77);
    EXPECT_TRUE(list.groups.empty());
    EXPECT_EQ(Groups().FindDeployControlGroupByID(8)->GetName(), "held");
}

TEST_F(DeployControlDownloadTest, APagingServerThatRepeatsItselfIsStopped) {
    std::vector<std::string> groups;
    for (ID id = 1; id <= 600; ++id) {
        groups.push_back(GroupRecord(id, {id}));
    }
    AddRecords(Types::kDeployControlGroup, groups);
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kIgnorePageIndex;
    fault.path = CmsDeployControlGroupList::kControlGroupPath;
    fault.persistent = true;
    server->Faults().Add(fault);
    CmsDeployControlGroupList list;
    EXPECT_FALSE(CmsDeployControlGroupList::GetCmsDeployControlGroupList(list, -1));
    EXPECT_EQ(Numbers(list.error_code), std::make_tuple(2, 20, 2001));
    EXPECT_EQ(Asked(CmsDeployControlGroupList::kControlGroupPath).size(), 2u);
}

using IconDownloadTest = CentralServerTest;

std::string IconRecord(ID id, const std::string& type, int custom, const std::string& path) {
    return R"({"ID":)" + std::to_string(id) + R"(,"TypeName":")" + type + R"(","CustomIcon":)" +
           std::to_string(custom) + R"(,"FilePath":")" + path + R"("})";
}

TEST_F(IconDownloadTest, IconsOfTheTypeNamesAreCreatedThenModified) {
    AddRecords(Types::kIcon, {IconRecord(1, "barrier", 0, "/icons/barrier.png"),
                              IconRecord(2, "turnstile", 1, "/icons/turnstile.png"),
                              IconRecord(3, "siren", 2, "/icons/siren.png"), IconRecord(4, "other", 0, "/x.png")});
    CmsIconList list;
    ASSERT_TRUE(CmsIconList::GetCmsIconList(list, {"barrier", "turnstile", "siren"}, -1));
    ASSERT_EQ(list.icons.size(), 3u);
    ASSERT_TRUE(Inventory::CIconFactory::CreateIconFromRawData(&list, false));
    const auto asked = Asked(CmsIconList::kIconsPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(GetString(*asked[0].body, "/IconRequest/TypeNames"), "barrier,turnstile,siren");
    EXPECT_EQ(GetInt(*asked[0].body, "/IconRequest/ClientResourceVersion", 0), -1);
    EXPECT_EQ(asked[0].module, std::optional<std::string>("integration.s"));
    EXPECT_EQ(asked[0].timeoutMs, std::optional<std::string>("30000"));

    const auto barrier = Materials().FindIconByTypeName("barrier");
    ASSERT_TRUE(barrier);
    EXPECT_TRUE(barrier->IsIconDefault());
    EXPECT_FALSE(Materials().FindIconByTypeName("turnstile")->IsIconDefault());
    EXPECT_TRUE(Materials().FindIconByTypeName("siren")->IsIconDefault()) << "only CustomIcon 1 is custom";
    EXPECT_FALSE(Materials().FindIconByTypeName("other"));

    const int version = Central().Version();
    std::string error;
    ASSERT_TRUE(Central().Apply({Edit(CentralSim::EditStruct::Op::kModify, Types::kIcon, 1,
                                      R"({"FilePath":"/icons/barrier-2.png"})")},
                                &error))
        << error;
    CmsIconList changes;
    ASSERT_TRUE(CmsIconList::GetCmsIconList(changes, {"barrier"}, version));
    ASSERT_EQ(changes.icons.size(), 1u);
    EXPECT_EQ(changes.icons[0].method, 1);
    Inventory::CIconFactory::CreateIconFromRawData(&changes, true);
    EXPECT_EQ(barrier->GetIconFilePath(), "/icons/barrier-2.png");
}

TEST_F(IconDownloadTest, AnErrorAnswerFailsAndTheIconsHeldStay) {
    Materials().CreateIcon(Icon(5, "barrier", "/held.png"), false);
    FailNext(CmsIconList::kIconsPath, FaultKind::kErrorEnvelope);
    CmsIconList list;
    EXPECT_FALSE(CmsIconList::GetCmsIconList(list, {"barrier"}, -1));
    EXPECT_EQ(list.error_code.GetSubError(), 77);
    EXPECT_TRUE(list.icons.empty());
    EXPECT_EQ(Materials().FindIconByTypeName("barrier")->GetIconFilePath(), "/held.png");
    EXPECT_FALSE(Inventory::CIconFactory::CreateIconFromRawData(nullptr, false));
}

}  // namespace
}  // namespace VideoSettingsTest
