// The decrypted stream key is handed to the plug-ins that read it through the
// device, and appears in no log line, whatever the camera goes through.

#include <gtest/gtest.h>

#include <string>

#include "ElementCameraFixture.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace ElementCameraTest {
namespace {

const std::string kStreamKey = "stream-key-Zq81x";
const std::string kPassword = "device-password-Pw77";

TEST_F(CElementCameraTest, TheStreamKeyIsReadableButNeverLogged) {
    InventoryTest::LogCapture capture;
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", "/OPCAL/Hornbeam/Platform/V1/DAM/Cameras/105/FishEyePlaceType")
        .Reply(InventoryTest::FakeAnswer::Ok(R"({"FishEyePlaceTypeResponse":{"FECPlaceType":3}})"));

    Inventory::CameraStruct record = CameraOfDevice(5, 0, 70);
    record.device_attribute.stream_secret_key = kStreamKey;
    record.device_attribute.alias = "recorder";
    auto camera = Watched(record);  // has a placeholder device made, with the key
    EXPECT_EQ(camera->GetStreamSecretKey(), kStreamKey);

    Inventory::CameraStruct next = record;
    next.element_attribute.name = "renamed";
    next.element_attribute.b_online = true;
    next.element_attribute.ability = {42};
    camera->SetBasicInfor(next);
    camera->SetWakeupInfo(Inventory::WakeupStatus{1});
    camera->AsynRequestFECPlaceType();
    auto login = std::make_shared<Inventory::CLoginParam>();
    login->SetVal_strUserPwd(kPassword);
    camera->SetPreviewPlaybackLoginParam(login, 3, 0, static_cast<Inventory::StorageMediaType>(1));
    camera->SetPreviewPlaybackLoginParam(login, 3, 0, static_cast<Inventory::StorageMediaType>(2));
    Settled();

    EXPECT_GT(capture.Records().size(), 3u);
    EXPECT_TRUE(capture.NoLineContains(kStreamKey));
    EXPECT_TRUE(capture.NoLineContains(kPassword));
}

}  // namespace
}  // namespace ElementCameraTest
