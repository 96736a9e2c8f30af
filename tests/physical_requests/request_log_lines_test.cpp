// The exact lines the device, status and favourites requests write when an
// exchange fails or brings an empty answer (logger, level and text, nothing
// more), and where their messages are cut.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DeviceRecords.h"
#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Download/WebServiceComm/CmsFavoritesList.h"
#include "Download/WebServiceComm/CmsResourceStatus.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace PhysicalRequestsTest {
namespace {

using InventoryTest::FakeAnswer;
using Wren::Base::LogLevel;

constexpr const char* kInfoLogger = "ClientInventoryInfo";
constexpr const char* kErrorLogger = "ClientInventoryError";
constexpr const char* kFavoritesPath = "/OPCAL/Hornbeam/Platform/V1/LogicalResource/Favorites";

using LineStruct = InventoryTest::LogLineStruct;

bool DownloadDevices() {
    Inventory::CmsEncodeDeviceList list;
    return Inventory::CmsEncodeDeviceList::GetCmsEncodeDeviceList(list, comm_method::RESOURCE_ENCODE_DEVICE, -1);
}

bool AskDeviceText() {
    Wren::Base::Error::ErrorCode error;
    Inventory::DeviceRequestParam param;
    param.DeviceType = comm_method::RESOURCE_ENCODE_DEVICE;
    param.PageIndex = 1;
    param.PageSize = 500;
    return !Inventory::details::DeviceRequestForJSON(error, param).empty();
}

bool PollStatus() {
    Inventory::CmsResourceStatusVersion status;
    return Inventory::CmsResourceStatusVersion::GetCmsResourceStatusVersion(status, 12);
}

bool FetchFavourites() {
    Inventory::CmsFavoritesList list;
    return Inventory::CmsFavoritesList::GetCmsFavoritesList(list, -1);
}

struct LineCase {
    const char* name;
    const char* method;
    const char* path;
    FakeAnswer answer;
    std::function<bool()> call;
    bool result;
    std::vector<LineStruct> lines;
};

class RequestLogLineTest : public ::testing::TestWithParam<LineCase> {
protected:
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
};

TEST_P(RequestLogLineTest, WritesExactlyItsLines) {
    const LineCase& c = GetParam();
    fake->On(0, c.method, c.path).Reply(c.answer);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(capture.RequestLines(), c.lines);
}

const FakeAnswer kNoAnswer = FakeAnswer::Failure(10061, 20, 2);

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestLogLineTest,
    ::testing::Values(
        LineCase{"DeviceListSendFailed", "POST", kDevicesPath, kNoAnswer, DownloadDevices, false,
                 {{kErrorLogger, LogLevel::Error,
                   "[DeviceRequestForJSON]failed, [DeviceType: 2001],[MainError: 20],[SubError: 10061]"}}},
        LineCase{"DeviceListEmptyFirstPage", "POST", kDevicesPath, FakeAnswer::Empty(), DownloadDevices, false,
                 {{kErrorLogger, LogLevel::Error,
                   "[GetCmsEncodeDeviceList][CmsEncodeDeviceList::GetCmsEncodeDeviceList] failed, strRawData "
                   "empty"}}},
        LineCase{"DeviceTextEmpty", "POST", kDevicesPath, FakeAnswer::Empty(), AskDeviceText, false, {}},
        LineCase{"StatusSendFailed", "GET", Inventory::details::kResourceStatusVersionPath, kNoAnswer, PollStatus,
                 false,
                 {{kInfoLogger, LogLevel::Info,
                   "[GetCmsResourceStatusVersion]failed, [MainError: 20],[SubError: 10061]"}}},
        LineCase{"StatusEmpty", "GET", Inventory::details::kResourceStatusVersionPath, FakeAnswer::Empty(),
                 PollStatus, false,
                 {{kErrorLogger, LogLevel::Error, "[GetCmsResourceStatusVersion]failed, strRawData empty"}}},
        LineCase{"FavouritesEmpty", "GET", kFavoritesPath, FakeAnswer::Empty(), FetchFavourites, true,
                 {{kInfoLogger, LogLevel::Info, "[GetCmsFavoritesList]success"},
                  {kInfoLogger, LogLevel::Info, "[GetCmsFavoritesList]success"}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Messages of these requests keep up to 959 characters (a 960-byte buffer).
struct CutCase {
    const char* name;
    const char* method;
    const char* path;
    std::function<FakeAnswer(const std::string& longText)> answer;
    std::function<void()> call;
    const char* logger;
    std::string prefix;  // the line's "[function]"
    std::function<std::string(const FakeAnswer& sent, const std::string& longText)> message;
};

class RequestLogCutTest : public ::testing::TestWithParam<CutCase> {
protected:
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
};

TEST_P(RequestLogCutTest, AMessageKeeps959Characters) {
    const CutCase& c = GetParam();
    const std::string longText(1500, 'q');
    const FakeAnswer answer = c.answer(longText);
    fake->On(0, c.method, c.path).Reply(answer);
    c.call();
    const std::string whole = c.message(answer, longText);
    ASSERT_GT(whole.size(), 959u);
    bool found = false;
    for (const std::string& text : capture.Texts(c.logger)) {
        if (text.compare(0, c.prefix.size() + 20, c.prefix + whole.substr(0, 20)) == 0) {
            found = true;
            EXPECT_EQ(text, c.prefix + whole.substr(0, 959));
        }
    }
    EXPECT_TRUE(found) << "no line begins " << c.prefix << whole.substr(0, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestLogCutTest,
    ::testing::Values(
        CutCase{"StatusAnswer", "GET", Inventory::details::kResourceStatusVersionPath,
                [](const std::string& text) {
                    return FakeAnswer::Ok(R"({"StatusResource":{"GlobalVersion":3,"Note":")" + text + R"("}})");
                },
                [] { PollStatus(); }, kInfoLogger, "[GetCmsResourceStatusVersion]",
                [](const FakeAnswer& sent, const std::string&) { return "Resource version update:" + sent.body; }},
        CutCase{"DaylightDate", "GET", "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices/22",
                [](const std::string& text) {
                    return FakeAnswer::Ok(R"({"Device":{"BaseInfo":{"ID":22,"DeviceCategory":2001},)"
                                          R"("TimeZoneInfo":{"DST":{"Enable":1,"DaylightDate":")" +
                                          text + R"("}}}})");
                },
                [] {
                    Inventory::CmsEncodeDeviceList list;
                    Inventory::CmsEncodeDeviceList::GetCmsEncodeDeviceByID(list, 22, 0);
                },
                kErrorLogger, "[Xml2GetTimeZone]",
                [](const FakeAnswer&, const std::string& text) { return "DaylightDate failed[" + text + "]"; }}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace PhysicalRequestsTest
