// The lines the record-setting and deploy-control requests write when an
// exchange fails or brings an empty answer: each on its own logger.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace VideoSettingsTest {
namespace {

using Inventory::CmsDeployControlGroupList;
using Inventory::CmsRecordSettingList;
using InventoryTest::FakeAnswer;
using Wren::Base::LogLevel;

using LineStruct = InventoryTest::LogLineStruct;

// Runs a request against one prepared transport answer and compares the captured request lines,
// with logger, level and text, to the expected list. The table pairs the path to answer with the
// answer, the function to call and its lines. The answer is installed before the call, and the
// request has to return false in each case.
bool FetchRecordSettings() {
    CmsRecordSettingList list;
    Inventory::RecordSettingQueryParam query;
    query.workstation_id = 0;
    return CmsRecordSettingList::GetPlayBackRecordSetting(list, query);
}

bool FetchGroups() {
    CmsDeployControlGroupList list;
    return CmsDeployControlGroupList::GetCmsDeployControlGroupList(list, -1);
}

struct LineCase {
    const char* name;
    const char* path;
    FakeAnswer answer;
    std::function<bool()> call;
    std::vector<LineStruct> lines;
};

class VideoRequestLogLineTest : public ::testing::TestWithParam<LineCase> {
protected:
    InventoryTest::ScopedFakeTransport fake;
    // The capture starts with the fixture, before the test body runs, so it covers the request
    // from its first line.
    InventoryTest::LogCapture capture;
};

TEST_P(VideoRequestLogLineTest, FailsWithExactlyItsLines) {
    const LineCase& c = GetParam();
    fake->On(0, "GET", c.path).Reply(c.answer);
    EXPECT_FALSE(c.call());
    // The lists are compared as a whole, so an additional line fails the test just as a missing
    // one does.
    EXPECT_EQ(capture.RequestLines(), c.lines);
}

// The sub error given to the transport, 10061, has to appear unchanged in the text, next to main
// error 20. The loggers differ by request as well as by outcome: a failed send goes to CommLayer
// for record settings but to ClientInventoryError for groups, and an empty answer goes to
// ClientWarningAndMore and CommLayer in turn.
INSTANTIATE_TEST_SUITE_P(
    Requests, VideoRequestLogLineTest,
    ::testing::Values(
        LineCase{"RecordSettingsSendFailed", CmsRecordSettingList::kRecordConfigPath, FakeAnswer::Failure(10061),
                 FetchRecordSettings,
                 {{"CommLayer", LogLevel::Error,
                   "[GetPlayBackRecordSetting]failed, [MainError: 20],[SubError: 10061]"}}},
        LineCase{"RecordSettingsEmpty", CmsRecordSettingList::kRecordConfigPath, FakeAnswer::Empty(),
                 FetchRecordSettings,
                 {{"ClientWarningAndMore", LogLevel::Error, "[GetPlayBackRecordSetting]XML is null"}}},
        LineCase{"DeployGroupsSendFailed", CmsDeployControlGroupList::kControlGroupPath, FakeAnswer::Failure(10061),
                 FetchGroups,
                 {{"ClientInventoryError", LogLevel::Error,
                   "[GetCmsDeployControlGroupList]failed, [MainError: 20],[SubError: 10061]"}}},
        LineCase{"DeployGroupsEmpty", CmsDeployControlGroupList::kControlGroupPath, FakeAnswer::Empty(), FetchGroups,
                 {{"CommLayer", LogLevel::Error, "[GetCmsDeployControlGroupList]failed, strRawData empty"}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VideoSettingsTest
