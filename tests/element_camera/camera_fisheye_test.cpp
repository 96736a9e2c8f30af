// The camera's fisheye place-type request: where it goes, what an answer
// stores, and how each failure is noticed.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ElementCameraFixture.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace ElementCameraTest {
namespace {

using InventoryTest::FakeAnswer;

const char* const kPlaceTypePath = "/OPCAL/Hornbeam/Platform/V1/DAM/Cameras/105/FishEyePlaceType";

class CCameraFisheyeTest : public CElementCameraTest {
protected:
    InventoryTest::ScopedFakeTransport fake;
};

TEST_F(CCameraFisheyeTest, ACentralCameraAsksTheCentralServerByChannelId) {
    fake->On(0, "GET", kPlaceTypePath).Reply(FakeAnswer::Ok(R"({"FishEyePlaceTypeResponse":{"FECPlaceType":3}})"));
    auto camera = Watched(CameraRecord(5));  // channel id 105

    camera->AsynRequestFECPlaceType();

    EXPECT_EQ(camera->GetFECPlaceType(), 3);
    EXPECT_TRUE(camera->IsDownloadFECPlaceType());
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 5 12"}));
    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bodySetter, "");
    EXPECT_EQ(requests[0].pattern, 2);
}

TEST_F(CCameraFisheyeTest, ARemoteCameraAsksItsSiteByRemoteId) {
    const std::string path = "/OPCAL/Hornbeam/Platform/V1/DAM/Cameras/505/FishEyePlaceType";
    fake->On(3, "GET", path).Reply(FakeAnswer::Ok(R"({"FishEyePlaceTypeResponse":{"FECPlaceType":1}})"));
    auto camera = Watched(CameraOfDevice(5, 3, INVALID_ID));  // remote id 505

    camera->AsynRequestFECPlaceType();

    EXPECT_EQ(camera->GetFECPlaceType(), 1);
    EXPECT_EQ(fake->UnmatchedCount(), 0u);
}

TEST_F(CCameraFisheyeTest, AnAnswerWithoutThePlaceTypeStoresMinusOneAsObtained) {
    Inventory::CameraStruct record = CameraRecord(5);
    record.camera_attribute.fec_place_type = 2;
    fake->On(0, "GET", kPlaceTypePath).Reply(FakeAnswer::Ok("{}"));
    auto camera = Watched(record);

    camera->AsynRequestFECPlaceType();

    EXPECT_EQ(camera->GetFECPlaceType(), -1);
    EXPECT_TRUE(camera->IsDownloadFECPlaceType());
}

struct FailureCase {
    const char* name;
    FakeAnswer answer;
    int subSystem;
    int mainError;
    int subError;
    const char* logLine;
};

class CCameraFisheyeFailureTest : public CCameraFisheyeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CCameraFisheyeFailureTest, NoticesTheErrorAndKeepsThePlaceType) {
    const FailureCase& failure = GetParam();
    Inventory::CameraStruct record = CameraRecord(5);
    record.camera_attribute.fec_place_type = 2;
    fake->On(0, "GET", kPlaceTypePath).Reply(failure.answer);
    auto camera = Watched(record);
    InventoryTest::LogCapture capture;

    camera->AsynRequestFECPlaceType();

    EXPECT_EQ(camera->GetFECPlaceType(), 2);
    EXPECT_FALSE(camera->IsDownloadFECPlaceType());
    ASSERT_EQ(Settled(), (std::vector<std::string>{"notice 5 13"}));
    const auto error = journal.Notices().at(0)->GetVal_error_code_();
    EXPECT_EQ(error.GetSubSystemErrorCode(), failure.subSystem);
    EXPECT_EQ(error.GetMainError(), failure.mainError);
    EXPECT_EQ(error.GetSubError(), failure.subError);
    EXPECT_TRUE(capture.Contains("ClientInventoryError", failure.logLine));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CCameraFisheyeFailureTest,
    ::testing::Values(FailureCase{"FailedSend", FakeAnswer::Failure(3002), 2, 20, 3002,
                                  "Failed, [MainError: 20],[SubError: 3002]"},
                      FailureCase{"EmptyBody", FakeAnswer::Empty(), 2, 20, 2001, "Failed, strRawData empty"},
                      FailureCase{"ServerError", FakeAnswer::Envelope(7, 41), 1, 7, 41, "Get FECPlaceType Error: 41"},
                      FailureCase{"NotJson", FakeAnswer::Text("<html>"), 1, -1, -1, "Get FECPlaceType Error: -1"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(CCameraFisheyeTest, TheRequestRunsOnAThreadOfItsOwnWhileTheCallerWaits) {
    std::thread::id requestThread;
    fake->On(0, "GET", kPlaceTypePath).ReplyWith([&requestThread](const InventoryTest::FakeRequestStruct&) {
        requestThread = std::this_thread::get_id();
        return FakeAnswer::Ok(R"({"FishEyePlaceTypeResponse":{"FECPlaceType":5}})");
    });
    auto camera = Watched(CameraRecord(5));

    camera->AsynRequestFECPlaceType();

    EXPECT_NE(requestThread, std::thread::id());
    EXPECT_NE(requestThread, std::this_thread::get_id());
    EXPECT_EQ(camera->GetFECPlaceType(), 5);  // stored before the call returned
}

}  // namespace
}  // namespace ElementCameraTest
