// The parsers of the record-setting, deploy-control and icon answers on
// written answers: which keys fill which fields, the defaults of missing
// keys, and when paging goes on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsIconList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"
#include "VideoSettingsFixture.h"
#include "Wirelink/RapidJsonProto.h"

namespace VideoSettingsTest {
namespace {

using Inventory::CmsRecordSettingList;
using Inventory::RecordSettingStruct;

std::string Envelope(const std::string& data, int errorCode = 0) {
    return R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":)" + std::to_string(errorCode) +
           R"(,"CascadingErrorInfo":"","Data":)" + data + "}}";
}

std::string SettingPage(const std::vector<std::string>& items, const std::string& total = "") {
    return Envelope(R"({"RecordSettingList":{)" + (total.empty() ? "" : R"("TotalNum":)" + total + ",") +
                    R"("RecordSetting":[)" + Join(items) + "]}}");
}

RecordSettingStruct ParseOne(const std::string& item, ID site = 0) {
    CmsRecordSettingList out;
    bool goOn = true;
    EXPECT_TRUE(Inventory::details::ParseRecordSettingRawData(out, goOn, SettingPage({item}), site));
    EXPECT_EQ(out.record_settings.size(), 1u);
    return out.record_settings.empty() ? RecordSettingStruct() : out.record_settings[0];
}

TEST(RecordSettingParseTest, APassbackStorageReadsOnlyItsPassbackBlock) {
    const RecordSettingStruct record = ParseOne(
        R"({"ID":4,"CameraElementID":40,"SiteID":0,"EnableMainStorage":1,"MainStorage":{"EnableRecordPassback":1,)"
        R"("RecordPassbackParam":{"RecordServerID":8,"RecordServerName":"pb","StorageLocationType":5},)"
        R"("RecordSettingParam":{"ScheduleTemplateID":3,"RecordingStreamType":1}}})");
    EXPECT_TRUE(record.is_main_passback);
    EXPECT_EQ(record.main_record_server_id, 8u);
    EXPECT_EQ(record.main_record_server_name, "pb");
    EXPECT_EQ(record.main_storage_media_type, 5);
    EXPECT_EQ(record.main_record_schedule_template_ID, Inventory::INVALID_ID);
    EXPECT_EQ(record.main_record_stream_type, 0);
    EXPECT_EQ(record.method, -1) << "integers default to -1";
}

TEST(RecordSettingParseTest, FlagsAreTrueOnlyForOneAndDisabledStoragesKeepTheirDefaults) {
    const RecordSettingStruct record = ParseOne(
        R"({"ID":4,"CameraElementID":40,"SiteID":0,"Method":1,"EnableMainStorage":2,"EnableAuxStorage":1,)"
        R"("AuxStorage":{"RecordSettingParam":{"PreRecordingTime":5,"EnableANR":1,"DelayRecordingTime":30,)"
        R"("ScheduleTemplateName":"all day","StreamMediaName":"sms"}},)"
        R"("EnableCenterStorage":1,"CenterStorage":{"CenterStorageType":7,"CenterStorageMediaID":70,)"
        R"("CenterStorageName":"cloud","CenterStorageSteamType":1}})");
    EXPECT_FALSE(record.is_enable_main);
    EXPECT_EQ(record.main_storage_media_type, 2) << "a disabled storage keeps its default medium";
    EXPECT_TRUE(record.is_enable_aux);
    EXPECT_FALSE(record.aux_pre_record_enable) << "5 is not 1";
    EXPECT_TRUE(record.is_aux_enable_ANR);
    EXPECT_EQ(record.aux_delay_record_time, 30);
    EXPECT_EQ(record.aux_record_schedule_template_name, "all day");
    EXPECT_EQ(record.aux_stream_server_name, "sms");
    EXPECT_TRUE(record.is_enable_central);
    EXPECT_EQ(record.central_storage_media_type, 7);
    EXPECT_EQ(record.central_record_server_id, 70u);
    EXPECT_EQ(record.central_record_server_name, "cloud");
    EXPECT_EQ(record.central_record_stream_type, 1);
    EXPECT_EQ(record.method, 1);
}

struct PagingCase {
    const char* name;
    int count;
    const char* total;
    bool goOn;
};

class RecordSettingPagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(RecordSettingPagingTest, GoesOnOnlyAfterAFullPageBelowTheTotal) {
    std::vector<std::string> items;
    for (int i = 1; i <= GetParam().count; ++i) {
        items.push_back(SettingItem(i, i, 0));
    }
    CmsRecordSettingList out;
    bool goOn = false;
    EXPECT_TRUE(Inventory::details::ParseRecordSettingRawData(out, goOn, SettingPage(items, GetParam().total), 0));
    EXPECT_EQ(goOn, GetParam().goOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordSettingPagingTest,
                         ::testing::Values(PagingCase{"FullPageBelowTotal", 600, "1000", true},
                                           PagingCase{"ShortPage", 599, "1000", false},
                                           PagingCase{"FullPageReachingTotal", 600, "600", false},
                                           PagingCase{"NoTotal", 600, "", false}),
                         [](const ::testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST(RecordSettingParseTest, RecordsOfOtherSitesAreDroppedAndAPageWithoutKeptRecordsFails) {
    CmsRecordSettingList out;
    bool goOn = true;
    EXPECT_FALSE(Inventory::details::ParseRecordSettingRawData(out, goOn, SettingPage({SettingItem(1, 1, 0)}), 7));
    EXPECT_TRUE(out.record_settings.empty());
    EXPECT_EQ(out.error_code.GetSubError(), 0);
    EXPECT_FALSE(goOn);

    const std::string noSite = R"({"ID":2,"CameraElementID":2})";
    EXPECT_TRUE(Inventory::details::ParseRecordSettingRawData(out, goOn, SettingPage({noSite}), Inventory::INVALID_ID));
    EXPECT_FALSE(Inventory::details::ParseRecordSettingRawData(out, goOn, SettingPage({noSite}), 0));
}

TEST(RecordSettingParseTest, AnEmptyTextAndAnErrorAnswerFail) {
    CmsRecordSettingList out;
    bool goOn = true;
    EXPECT_FALSE(Inventory::details::ParseRecordSettingRawData(out, goOn, "", 0));
    EXPECT_EQ(Numbers(out.error_code), std::make_tuple(2, 20, 2001));
    EXPECT_FALSE(Inventory::details::ParseRecordSettingRawData(out, goOn, "not json", 0));
    EXPECT_EQ(Numbers(out.error_code), std::make_tuple(1, -1, -1));
    EXPECT_FALSE(Inventory::details::ParseRecordSettingRawData(
        out, goOn, Envelope(R"({"RecordSettingList":{"RecordSetting":[)" + SettingItem(1, 1, 0) + "]}}", 9), 0));
    EXPECT_EQ(out.error_code.GetSubError(), 9);
    EXPECT_TRUE(out.record_settings.empty());
}

TEST(RecordSettingBodyTest, CameraAndVersionAreSentOnlyWhenGiven) {
    Inventory::RecordSettingQueryParam query;
    query.workstation_id = 0;
    query.i_version = 0;
    Wirelink::CRapidJsonProto body;
    ASSERT_TRUE(body.parse(Inventory::details::RecordSettingRequestBody(query, 1)));
    EXPECT_FALSE(body.has_node("/CameraRecordSettingRequest/CameraElementIDs"));
    EXPECT_FALSE(body.has_node("/CameraRecordSettingRequest/ClientResourceVersion"));
    query.camera_id = 0xFFFFFFFEu;
    query.i_version = 5;
    ASSERT_TRUE(body.parse(Inventory::details::RecordSettingRequestBody(query, 2)));
    EXPECT_EQ(body.get_int64("/CameraRecordSettingRequest/CameraElementIDs[1]", -1), 0xFFFFFFFELL);
    EXPECT_EQ(body.get_int("/CameraRecordSettingRequest/ClientResourceVersion", -1), 5);
    EXPECT_EQ(body.get_int("/CameraRecordSettingRequest/PageIndex", -1), 2);
}

TEST(DeployControlGroupParseTest, MissingKeysTakeTheirDefaults) {
    Inventory::CmsDeployControlGroupList list;
    int total = 0;
    ASSERT_TRUE(Inventory::details::ParseDeployControlGroupRawData(
        list, total,
        Envelope(R"({"ControlGroupList":[{"ControlGroup":{"ID":5,"CameraElementList":{"Element":[{"ElementID":3},{}]}}},)"
                 R"({"ControlGroup":{"Name":"n","Method":2}}]})")));
    EXPECT_EQ(total, -1);
    ASSERT_EQ(list.groups.size(), 2u);
    EXPECT_EQ(list.groups[0].method, 0) << "a group without Method is an addition";
    EXPECT_EQ(list.groups[0].camera_element_ids, (std::set<ID>{3, Inventory::INVALID_ID}));
    EXPECT_EQ(list.groups[0].group_type, -1);
    EXPECT_EQ(list.groups[1].group_id, Inventory::INVALID_ID);
    EXPECT_EQ(list.groups[1].method, 2);
}

TEST(IconParseTest, RowsTakeTheirDefaultsAndTheBodyJoinsTheTypeNames) {
    Inventory::CmsIconList list;
    ASSERT_TRUE(Inventory::details::ParseIconListResponseRawData(
        list, Envelope(R"({"IconList":{"Icon":[{"TypeName":"a","CustomIcon":2},{"ID":3,"CustomIcon":1,"Method":1}]}})")));
    ASSERT_EQ(list.icons.size(), 2u);
    EXPECT_EQ(list.icons[0].method, 0);
    EXPECT_EQ(list.icons[0].icon.id, Inventory::INVALID_ID);
    EXPECT_FALSE(list.icons[0].icon.is_custom);
    EXPECT_TRUE(list.icons[1].icon.is_custom);
    EXPECT_TRUE(Inventory::details::ParseIconListResponseRawData(list, Envelope(R"({"IconList":{"Icon":[]}})")));
    EXPECT_EQ(list.icons.size(), 2u);

    Inventory::CJsonProtoRequester body("/IconRequest/");
    body.Set("TypeNames", {"A", "B", "C"});
    body.SetInt("ClientResourceVersion", -1);
    Wirelink::CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(body.Text()));
    EXPECT_EQ(doc.get_string("/IconRequest/TypeNames", "?"), "A,B,C");
    EXPECT_EQ(doc.get_int("/IconRequest/ClientResourceVersion", 0), -1);
    body.Set("TypeNames", {});
    ASSERT_TRUE(doc.parse(body.Text()));
    EXPECT_EQ(doc.get_string("/IconRequest/TypeNames", "?"), "");
}

}  // namespace
}  // namespace VideoSettingsTest
