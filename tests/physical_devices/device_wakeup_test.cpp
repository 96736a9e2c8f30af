// Waking the device of a camera over real HTTP: the request's body, the
// synchronous result and the notice of the asynchronous form.

#include <gtest/gtest.h>

#include <string>

#include "DeviceServerFixture.h"
#include "Download/WebServiceComm/CmsResourceWakeUp.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace PhysicalDevicesTest {
namespace {

using Inventory::CmsResourceWakeUp;

// Wakes devices on a simulated server and reads back the recorded request, the returned error or
// the notice. Device 6 supports waking and device 7 does not, so the manager's two forms each meet
// a success and a refusal. The manager starts from a camera id and takes the device and channel
// from the camera record, so AddCamera must come first; the CmsResourceWakeUp cases name the
// device directly.
std::string WakeupPath(ID device) { return "/OPCAL/Hornbeam/Platform/V1/DAM/Devices/" + std::to_string(device) + "/Wakeup"; }

class DeviceWakeUpTest : public DeviceServerTest {
protected:
    void SetUp() override {
        DeviceServerTest::SetUp();
        DeviceSpec sleeper;
        sleeper.id = 6;
        sleeper.extraBase = R"("IsSupportWakeup":1)";
        AddDevice(sleeper);
        AddDevices(7, 1);  // no wake-up support
    }

    // The cameras sit in a singleton, so they are removed before the base fixture is taken down
    // and do not reach the next case.
    void TearDown() override {
        Inventory::CElementManagerInner::Instance().UninitManager();
        DeviceServerTest::TearDown();
    }

    // A camera of the central site on channel `channel` of `device`.
    static void AddCamera(ID camera, ID device, unsigned int channel) {
        Inventory::CameraStruct record;
        record.element_attribute.element_id = camera;
        record.element_attribute.channel_id = channel;
        record.element_attribute.name = "camera " + std::to_string(camera);
        record.device_attribute.device_id = device;
        ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(record, false));
    }
};

// INVALID_ID in place of a channel leaves the body empty, which addresses the device as a whole;
// channel 2 is sent as a number.
TEST_F(DeviceWakeUpTest, TheRequestNamesAChannelOnlyWhenOneIsGiven) {
    CmsResourceWakeUp whole;
    ASSERT_TRUE(CmsResourceWakeUp::SendCmsResourceWakeUp(whole, 0, 6, Inventory::INVALID_ID));
    CmsResourceWakeUp channel;
    ASSERT_TRUE(CmsResourceWakeUp::SendCmsResourceWakeUp(channel, 0, 6, 2));

    const auto requests = Requests(WakeupPath(6));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_TRUE(requests[0].rawBody.empty());
    EXPECT_TRUE(BodyIs(requests[1], R"({"ChannelID":2})"));
    EXPECT_EQ(requests[1].timeoutMs, "60000");
}

TEST_F(DeviceWakeUpTest, AnAnswerWithoutItsErrorCodeIsAFailure) {
    Fault(CentralSim::FaultKind::kMissingErrorCode, WakeupPath(6));
    CmsResourceWakeUp result;
    EXPECT_FALSE(CmsResourceWakeUp::SendCmsResourceWakeUp(result, 0, 6, Inventory::INVALID_ID));
    // The missing code becomes -1, so it cannot be mistaken for 0, which means success.
    EXPECT_EQ(result.error_code.GetSubError(), -1);
}

TEST_F(DeviceWakeUpTest, TheSynchronousWakeUpGivesTheServersAnswer) {
    AddCamera(60, 6, 1);
    AddCamera(70, 7, 1);
    Wren::Base::Error::ErrorCode error;
    EXPECT_TRUE(CDeviceManager::Instance().SynWakeUpDevice(60, error));
    EXPECT_EQ(error.GetSubError(), 0);
    EXPECT_TRUE(BodyIs(Requests(WakeupPath(6)).at(0), R"({"ChannelID":1})"));

    // The same error object is passed again, and the 0 from the first call must be replaced by
    // 4105.
    EXPECT_FALSE(CDeviceManager::Instance().SynWakeUpDevice(70, error));
    EXPECT_EQ(error.GetSubError(), 4105);
}

TEST_F(DeviceWakeUpTest, TheAsynchronousWakeUpAnswersWithANotice) {
    AddCamera(60, 6, 1);
    AddCamera(70, 7, 1);
    // Drops the notices that came before, so the two wake-ups stand at index 0 and 1.
    tap->Take();
    ASSERT_TRUE(CDeviceManager::Instance().AsynWakeUpDevice(60));
    // The call returns true although device 7 will refuse: the result says that the request was
    // started, and the refusal comes with the notice.
    ASSERT_TRUE(CDeviceManager::Instance().AsynWakeUpDevice(70));
    ASSERT_TRUE(FlushLoginLoop());

    const auto notices = tap->Take();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->GetVal_state(), Inventory::DeviceManagerObserverStates::DEVICE_WAKEUP_SUCCEEDED);
    EXPECT_EQ(notices[0]->GetVal_device_id(), 6u);
    EXPECT_EQ(notices[0]->GetVal_camera_id(), 60u);
    EXPECT_EQ(notices[1]->GetVal_state(), Inventory::DeviceManagerObserverStates::DEVICE_WAKEUP_FAILED);
    EXPECT_EQ(notices[1]->GetVal_error_code().GetSubError(), 4105);
}

}  // namespace
}  // namespace PhysicalDevicesTest
