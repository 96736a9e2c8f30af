// Which outcomes of the record-setting, deploy-control and icon requests are
// logged as failures: only the failures. A deploy-control send that ends with
// sub error 40001, an empty icon answer and a sound answer holding no record
// setting of the site are successes and leave no error line; the real
// failures next to them still log their texts.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsIconList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"
#include "VideoSettingsFixture.h"
#include "WrenBase/Log.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace VideoSettingsTest {
namespace {

using Inventory::CmsDeployControlGroupList;
using Inventory::CmsIconList;
using Inventory::CmsRecordSettingList;
using InventoryTest::FakeAnswer;

bool DeployControl() {
    CmsDeployControlGroupList list;
    return CmsDeployControlGroupList::GetCmsDeployControlGroupList(list, 5);
}

bool Icons() {
    CmsIconList list;
    return CmsIconList::GetCmsIconList(list, {"barrier"}, 5);
}

bool RecordSettings() {
    Inventory::RecordSettingQueryParam query;
    query.workstation_id = Inventory::kHostWorkstationID;
    query.camera_id = Inventory::INVALID_ID;
    query.i_version = 5;
    CmsRecordSettingList list;
    return CmsRecordSettingList::GetPlayBackRecordSetting(list, query);
}

const std::string kNoSettings =
    R"({"RecordSettingList":{"TotalNum":0,"RecordSetting":[]}})";

// A full first page of the central site's settings announcing 1000.
std::string FullSettingPage() {
    std::vector<std::string> items;
    for (ID camera = 1; camera <= static_cast<ID>(CmsRecordSettingList::kPageSize); ++camera) {
        items.push_back(SettingItem(camera, 1000 + camera, 0));
    }
    return R"({"RecordSettingList":{"TotalNum":1000,"RecordSetting":[)" + Join(items) + "]}}";
}

struct OutcomeCase {
    const char* name;
    const char* path;
    std::vector<FakeAnswer> answers;  // one per page
    std::function<bool()> request;
    bool succeeds;
    // A fragment of the failure line, on its logger; none for a success.
    const char* logger;
    const char* failureLine;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

std::vector<OutcomeCase> Cases() {
    using Wren::Base::LoggerName::kInventoryError;
    using Wren::Base::LoggerName::kWarningAndMore;
    return {
        {"DeployControlNothingToSend", CmsDeployControlGroupList::kControlGroupPath,
         {FakeAnswer::Failure(CmsDeployControlGroupList::kNothingToSendSubError)}, DeployControl, true, "", ""},
        {"DeployControlNoConnection", CmsDeployControlGroupList::kControlGroupPath, {FakeAnswer::Failure(3001)},
         DeployControl, false, kInventoryError, "failed, [MainError: 20],[SubError: 3001]"},
        {"IconsEmptyAnswer", CmsIconList::kIconsPath, {FakeAnswer::Empty()}, Icons, true, "", ""},
        {"IconsNoConnection", CmsIconList::kIconsPath, {FakeAnswer::Failure(3002)}, Icons, false, kInventoryError,
         "failed, [MainError: 20],[SubError: 3002]"},
        {"RecordSettingsNoneHeld", CmsRecordSettingList::kRecordConfigPath, {FakeAnswer::Ok(kNoSettings)},
         RecordSettings, false, "", ""},
        // A later page without the settings announced cuts the list short.
        {"RecordSettingsLaterPageEmpty", CmsRecordSettingList::kRecordConfigPath,
         {FakeAnswer::Ok(FullSettingPage()), FakeAnswer::Ok(kNoSettings)}, RecordSettings, false, kWarningAndMore,
         "ParseRecordSettingRawData failed, [Error: 0]"},
        {"RecordSettingsRefused", CmsRecordSettingList::kRecordConfigPath, {FakeAnswer::Envelope(20, 9, kNoSettings)},
         RecordSettings, false, kWarningAndMore,
         "ParseRecordSettingRawData failed, [Error: 9]"},
    };
}

class OutcomeLogTest : public CVideoSettingsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeLogTest, OnlyAFailureLogsAFailure) {
    const OutcomeCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    auto& rule = fake->On(0, "GET", c.path);
    for (const FakeAnswer& answer : c.answers) {
        rule.Reply(answer);
    }
    InventoryTest::LogCapture capture;

    EXPECT_EQ(c.request(), c.succeeds);

    ASSERT_EQ(fake->Requests().size(), c.answers.size());
    std::vector<std::string> errors;
    for (const Wren::Base::LogRecord& record : capture.Records()) {
        if (record.level == Wren::Base::LogLevel::Error) {
            errors.push_back(record.logger + ": " + record.text);
        }
    }
    if (*c.failureLine == '\0') {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    } else {
        EXPECT_TRUE(capture.Contains(c.logger, c.failureLine)) << ::testing::PrintToString(errors);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeLogTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VideoSettingsTest
