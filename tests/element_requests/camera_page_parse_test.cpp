// One camera page parsed: camera keys per site, replacement within a page,
// the type check, the camera part's defaults and the page's order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "ElementRequestsFixture.h"
#include "Keystone/TimeZoneManager.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using Inventory::CmsCameraElementList;

class CameraPageParseTest : public ::testing::Test {
protected:
    bool Parse(const std::vector<ElementSpec>& elements, std::int64_t total) {
        return Inventory::details::ParseRawCameraElementData(
            list, pageTotal, R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":)" +
                                 ElementPage(elements, total) + "}}");
    }

    InventoryTest::ScopedFakeTransport fake;  // no attribute request may leave the test
    InventoryTest::LogCapture capture;
    CmsCameraElementList list;
    int pageTotal = 0;
};

TEST_F(CameraPageParseTest, RecordsAreKeyedBySiteAndCameraKeyAndSorted) {
    Keystone::CTimeZoneManager::Instance().Reset();
    ElementSpec remote{40, 1001, 3, -1, R"("RsmChannel":{"No":5,"MultiStreamProto":3},"RsmDevice":{"ID":8})"};
    ElementSpec first{17, 1001, 0, -1, R"("Name":"old","Device":{"DeviceInfo":{"BaseInfo":{"ID":8}}})"};
    ElementSpec again{17, 1001, 0, -1,
                      R"("PlaybackTimeLimit":"30","Device":{"DeviceInfo":{"BaseInfo":{"ID":8}},
                         "ChannelInfo":{"Adaption":{"StreamType":2,"IsSupportPlayBack":1}}})"};
    ElementSpec door{5, 1002, 0, -1, ""};
    ElementSpec deletedDoor{2, 1002, 0, 2, ""};
    ASSERT_TRUE(Parse({remote, first, again, door, deletedDoor}, 12));
    EXPECT_EQ(pageTotal, 12);

    // (site, key): (0, 17), (3, 5); the deletion sits under (2, 2).
    ASSERT_EQ(list.element_list.size(), 3u);
    EXPECT_EQ(list.element_list[1].element_attribute.element_id, 2u);
    EXPECT_EQ(list.element_list[1].method, 2);
    const Inventory::CameraStruct& central = list.element_list[0];
    EXPECT_EQ(central.element_attribute.element_id, 17u);
    EXPECT_EQ(central.element_attribute.name, "element 17") << "the later record replaces the earlier";
    EXPECT_EQ(central.camera_attribute.playback_limit_time, 30);
    EXPECT_EQ(central.camera_attribute.multi_stream_proto, 255) << "a missing MultiStreamProto reads -1";
    EXPECT_EQ(central.camera_attribute.preview_adaptive_stream, 2);
    EXPECT_TRUE(central.camera_attribute.b_support_playback_adaptive_stream);
    const Inventory::CameraStruct& far = list.element_list[2];
    EXPECT_EQ(Inventory::details::CameraKey(far), 5u);
    EXPECT_EQ(far.camera_attribute.multi_stream_proto, 3) << "read under RsmChannel on a remote site";
    EXPECT_EQ(far.camera_attribute.playback_limit_time, -1);

    EXPECT_TRUE(capture.Contains(kError, "[ParseRawCameraElementData]element_type miss match, get type:1001, response type:1002"));
    EXPECT_EQ(Keystone::CTimeZoneManager::Instance().GetBatchRequestCount(), 1u) << "one time-zone batch per page";
    EXPECT_EQ(Keystone::CTimeZoneManager::Instance().GetLastBatchRequest().size(), 3u)
        << "devices (0, 8) of both central records, (3, 8), and the deletion's none";
    EXPECT_TRUE(fake->Requests().empty()) << "no camera asks for attributes";
}

TEST_F(CameraPageParseTest, APageInOrderIsAppendedAfterWhatTheListHolds) {
    ASSERT_TRUE(Parse(Cameras(1, 3), 6));
    ASSERT_TRUE(Parse(Cameras(4, 3), 6));
    std::vector<Inventory::ID> ids;
    for (const Inventory::CameraStruct& record : list.element_list) {
        ids.push_back(record.element_attribute.element_id);
    }
    EXPECT_EQ(ids, (std::vector<Inventory::ID>{1, 2, 3, 4, 5, 6}));
}

TEST_F(CameraPageParseTest, AnErrorAnswerChangesNothingButTheError) {
    ASSERT_FALSE(Inventory::details::ParseRawCameraElementData(
        list, pageTotal,
        R"({"ResponseStatus":{"ErrorModule":5,"ErrorCode":77,"Data":{"ElementList":{"TotalNum":1,"Element":[{"ID":1,"Type":1001}]}}}})"));
    EXPECT_TRUE(list.element_list.empty());
    EXPECT_EQ(pageTotal, 0);
    EXPECT_EQ(list.error_code.GetSubError(), 77);
}

}  // namespace
}  // namespace ElementRequestsTest
