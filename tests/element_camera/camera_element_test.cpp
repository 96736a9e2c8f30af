// The camera's setters: what each notices and reports, in which order, and
// only on a real change; SetBasicInfor; playback logins; the pooled
// allocation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ElementCameraFixture.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "support/LogCapture.h"

namespace ElementCameraTest {
namespace {

using Inventory::CameraStruct;
using Inventory::WakeupStatus;
using Wren::Base::Error::ErrorCode;
using Wren::Base::Error::GetLastError;

class CCameraSetterTest : public CElementCameraTest {};

// The lines the camera's own wake-up handling wrote on the websocket logger.
std::vector<std::string> WakeupLines(const InventoryTest::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const std::string& text : capture.Texts("ClientInventoryWebsocket")) {
        if (text.rfind("[SetWakeupInfo]", 0) == 0) {
            lines.push_back(text);
        }
    }
    return lines;
}

TEST_F(CCameraSetterTest, RenameToTheSameNameSendsNothing) {
    auto camera = Watched(CameraRecord(5, "gate"));
    EXPECT_TRUE(camera->SetNickName("gate"));
    EXPECT_TRUE(Settled().empty());
}

TEST_F(CCameraSetterTest, RenameNoticesTheNameThenSendsTheRecord) {
    auto camera = Watched(CameraRecord(5, "gate"));
    EXPECT_TRUE(camera->SetNickName("north gate"));
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 5 6", "record 5 2 north gate 1 1001 "}));
    EXPECT_EQ(journal.Notices().at(0)->GetVal_strName(), "north gate");
    EXPECT_EQ(camera->GetName(), "north gate");
}

TEST_F(CCameraSetterTest, RenameOfADeadCameraFailsWithLastError20_2) {
    auto camera = Watched(CameraRecord(5, "gate"));
    camera->MarkNotAlive();
    EXPECT_FALSE(camera->SetNickName("other"));
    EXPECT_EQ(GetLastError().GetMainError(), 20);
    EXPECT_EQ(GetLastError().GetSubError(), 2);
    EXPECT_EQ(camera->GetName(), "gate");
    EXPECT_TRUE(Settled().empty());
}

TEST_F(CCameraSetterTest, OnlineChangesNoticeRecordAndLoginInOrder) {
    auto camera = Watched(CameraRecord(5));
    EXPECT_TRUE(camera->SetChannelConnectedStatus(true));
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 5 2", "record 5 1  1 1001 ", "notice 5 4"}));
    EXPECT_FALSE(camera->SetChannelConnectedStatus(true));

    journal.Clear();
    EXPECT_TRUE(camera->SetChannelConnectedStatus(false));
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 5 3", "record 5 1  2 1001 "}));
    EXPECT_FALSE(camera->SetChannelConnectedStatus(false));
    EXPECT_EQ(Settled().size(), 2u);
}

TEST_F(CCameraSetterTest, NoticesCarryTheCameraAndItsSite) {
    auto camera = Watched(CameraOfDevice(5, 3, INVALID_ID));
    camera->SendDeviceLoginState(false);
    ASSERT_EQ(Settled(), (std::vector<std::string>{"notice 5 5"}));
    EXPECT_EQ(journal.Notices().at(0)->GetVal_workstation_id(), 3u);
}

TEST_F(CCameraSetterTest, ProtocolTypeTakesOnlyKnownValuesAndSendsNoRecord) {
    CameraStruct record = CameraRecord(5);
    record.element_attribute.protocol_type = static_cast<Inventory::Stream::ProtocolType>(5);
    auto camera = Watched(record);

    EXPECT_FALSE(camera->SetProtocolType(static_cast<Inventory::Stream::ProtocolType>(3)));
    EXPECT_EQ(GetLastError().GetSubSystemErrorCode(), 2);
    EXPECT_EQ(GetLastError().GetMainError(), 20);
    EXPECT_EQ(GetLastError().GetSubError(), 3);
    EXPECT_TRUE(camera->SetProtocolType(static_cast<Inventory::Stream::ProtocolType>(5)));
    EXPECT_TRUE(Settled().empty());

    EXPECT_TRUE(camera->SetProtocolType(static_cast<Inventory::Stream::ProtocolType>(1)));
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 5 8"}));
    EXPECT_EQ(camera->GetProtocolType(), 1);
}

TEST_F(CCameraSetterTest, WakeupChangeNoticesAndReportsTheNewStatusAsJson) {
    auto camera = Watched(CameraRecord(5));  // wake-up state 2
    InventoryTest::LogCapture capture;

    camera->SetWakeupInfo(WakeupStatus{2});
    EXPECT_TRUE(Settled().empty());
    EXPECT_EQ(WakeupLines(capture),
              (std::vector<std::string>{"[SetWakeupInfo]camera id :5, raw wakeup_status:2, tag wakeup_status:2"}));

    capture.Clear();
    camera->SetWakeupInfo(WakeupStatus{1});
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 5 7", R"(record 5 8  1 1001 {"WakeupStatus":1})"}));
    EXPECT_EQ(WakeupLines(capture),
              (std::vector<std::string>{"[SetWakeupInfo]camera id :5, raw wakeup_status:2, tag wakeup_status:1",
                                        "[SetWakeupInfo]camera id :5, send tag wakeup_status:1"}));
    WakeupStatus held;
    camera->GetWakeupInfo(held);
    EXPECT_EQ(held.wakeup_state, 1);
}

TEST_F(CCameraSetterTest, AbilityChangeReportsWhetherTheAbilityIsListed) {
    auto camera = Watched(CameraRecord(5));
    camera->SetCameraAbilityChange({1, 42}, 42);
    camera->SetCameraAbilityChange({1}, 42);
    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 5 5  1 1001 1", "record 5 5  1 1001 0"}));
    std::vector<unsigned int> abilities;
    camera->GetAbility(abilities);
    EXPECT_TRUE(abilities.empty());
}

TEST_F(CCameraSetterTest, SetBasicInforAppliesEachChangeInOrder) {
    CameraStruct record = CameraRecord(5, "gate");
    record.element_attribute.ability = {1, 3};
    auto camera = Watched(record);

    CameraStruct next = record;
    next.element_attribute.name = "north gate";
    next.element_attribute.ability = {3, 1};  // the same codes
    next.element_attribute.b_online = true;
    next.element_attribute.b_enable = false;
    next.camera_attribute.fec_place_type = 4;
    next.camera_attribute.b_fec_place_type_downloaded = true;
    next.device_attribute.device_id = 77;
    EXPECT_TRUE(camera->SetBasicInfor(next));

    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 5 6", "record 5 2 north gate 1 1001 ", "notice 5 2",
                                                   "record 5 1  1 1001 ", "notice 5 4"}));
    EXPECT_FALSE(camera->IsEnable());
    EXPECT_EQ(camera->GetFECPlaceType(), 4);
    EXPECT_TRUE(camera->IsDownloadFECPlaceType());
    EXPECT_EQ(camera->GetDeviceID(), 77u);
}

TEST_F(CCameraSetterTest, SetBasicInforWithNewAbilitiesReportsThemAndTellsTheArea) {
    auto area = Inventory::CAreaManager::Instance().CreateArea(AreaRecord(9, INVALID_ID, "hall"), false);
    ASSERT_TRUE(area);
    CameraStruct record = CameraRecord(5);
    record.element_attribute.area_id = 9;
    record.element_attribute.ability = {1, 3};
    auto camera = Watched(record);

    CameraStruct next = record;
    next.element_attribute.ability = {1, 42};
    camera->SetBasicInfor(next);

    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 5 5  1 1001 1"}));
    std::string message;
    Inventory::CAreaManager::Instance().GetAreaSendMsg(message, {1001});
    EXPECT_NE(message.find("\"ID\":9"), std::string::npos) << message;
}

TEST_F(CCameraSetterTest, PlaybackLoginGoesToTheStorageServerOrTheDevice) {
    Inventory::CDeviceManager::Instance().CreateDevice([] {
        Inventory::EncodeDeviceStruct device;
        device.id = 7;
        device.site_id = 0;
        return device;
    }());
    auto camera = Watched(CameraOfDevice(5, 0, 7));
    auto login = std::make_shared<Inventory::CLoginParam>();
    login->SetVal_strLoginAddress("10.1.1.9");

    InventoryTest::LogCapture capture;
    camera->SetPreviewPlaybackLoginParam(login, 12, 0, static_cast<Inventory::StorageMediaType>(1));
    auto server = Inventory::CServerManager::Instance().FindStorageServerByID(12, 0);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->GetLoginParam()->GetVal_strLoginAddress(), "10.1.1.9");
    EXPECT_EQ(camera->GetPlaybackStorageUserID(0, 12), -1);  // held, not logged in
    EXPECT_TRUE(
        capture.Contains("ClientInventoryInfo", "resource_id id: 12, workstation_id id: 0,server ip: 10.1.1.9"));

    camera->SetPreviewPlaybackLoginParam(login, 12, 0, static_cast<Inventory::StorageMediaType>(2));
    EXPECT_EQ(camera->GetIPAddress(), "10.1.1.9");

    EXPECT_EQ(camera->GetPlaybackStorageUserID(4, 9), -1);
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "can not find the server: 4, 9"));
}

TEST_F(CCameraSetterTest, GettersHandOutCopies) {
    CameraStruct record = CameraRecord(5);
    record.camera_attribute.human_attribute.vs_gender = {1, 2};
    record.camera_attribute.face_attribute.vs_mask = {3};
    record.element_attribute.related_elements[comm_method::RESOURCE_OTHER_ELEMENT_1027] = {8, 9};
    auto camera = Watched(record);

    std::shared_ptr<Inventory::CBodyAttribute> body;
    camera->GetHumanAttributes(body);
    body->SetVal_vs_gender({7});
    std::shared_ptr<Inventory::CBodyAttribute> again;
    camera->GetHumanAttributes(again);
    std::vector<std::int32_t> genders;
    again->GetVal_vs_gender(genders);
    EXPECT_EQ(genders, (std::vector<std::int32_t>{1, 2}));

    std::shared_ptr<Inventory::CFaceAttribute> face;
    camera->GetFaceAttributes(face);
    std::vector<std::int32_t> masks;
    face->GetVal_vs_mask(masks);
    EXPECT_EQ(masks, (std::vector<std::int32_t>{3}));

    EXPECT_EQ(camera->GetRelatedBroadcastChannels(), (std::vector<unsigned int>{8, 9}));
    EXPECT_TRUE(Watched(CameraRecord(6))->GetRelatedBroadcastChannels().empty());

    camera->SetPlaybackLimitTime(30);
    EXPECT_EQ(camera->GetPlaybackLimitTime(), 30);
    EXPECT_TRUE(Settled().empty());
}

// Cameras listed with the same camera part hold one record between them; a
// change to one camera's part must stay that camera's.
TEST_F(CCameraSetterTest, CamerasWithTheSameCameraPartChangeAlone) {
    CameraStruct record = CameraRecord(5);
    record.camera_attribute.human_attribute.vs_gender = {1, 2};
    record.camera_attribute.playback_limit_time = 10;
    auto first = Watched(record);
    record.element_attribute.element_id = 6;
    auto second = Watched(record);
    record.element_attribute.element_id = 7;
    record.camera_attribute.playback_limit_time = 20;
    auto third = Watched(record);

    first->SetPlaybackLimitTime(30);
    EXPECT_EQ(first->GetPlaybackLimitTime(), 30);
    EXPECT_EQ(second->GetPlaybackLimitTime(), 10);
    EXPECT_EQ(third->GetPlaybackLimitTime(), 20);

    // A later record of the second camera replaces its part alone.
    CameraStruct later = CameraRecord(6);
    later.camera_attribute.human_attribute.vs_gender = {3};
    later.camera_attribute.playback_limit_time = 10;
    second->SetBasicInfor(later);
    std::vector<std::int32_t> genders;
    std::shared_ptr<Inventory::CBodyAttribute> body;
    second->GetHumanAttributes(body);
    body->GetVal_vs_gender(genders);
    EXPECT_EQ(genders, (std::vector<std::int32_t>{3}));
    third->GetHumanAttributes(body);
    body->GetVal_vs_gender(genders);
    EXPECT_EQ(genders, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(first->GetPlaybackLimitTime(), 30);
    EXPECT_EQ(third->GetPlaybackLimitTime(), 20);
}

TEST_F(CCameraSetterTest, CamerasComeFromTheirPool) {
    const std::size_t before = CCameraElement::memory_pool_.InUseCount();
    {
        CCameraElement::Ref camera(new CCameraElement(CameraRecord(5)));
        EXPECT_EQ(CCameraElement::memory_pool_.InUseCount(), before + 1);
    }
    EXPECT_EQ(CCameraElement::memory_pool_.InUseCount(), before);
}

}  // namespace
}  // namespace ElementCameraTest
