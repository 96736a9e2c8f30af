// Device network detection over real HTTP: which devices are logged in for
// detection, when results go out and in what batches, what a failed login
// or upload leaves, and the upload request itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceServerFixture.h"
#include "Download/WebServiceComm/CmsDeviceDetectSession.h"

namespace PhysicalDevicesTest {
namespace {

using CentralSim::FaultKind;
using Inventory::CDetectResult;
using Inventory::CDeviceNetworkDetectManager;

// Feeds login results to the shared detection manager and compares the uploads that the simulated
// server records. Each test works in the detecting state that SetUp sets, adds devices to the list
// to detect, starts detection, and hands in results through SetNetworkDetectResult. A result
// leaves the list and joins those waiting to be sent. Uploads() then waits for the sender and
// reads the server's journal, so it counts refused uploads as well as accepted ones. The last
// tests call the upload request and its body builder directly, without the manager.
constexpr const char* kUploadPath = "/OPCAL/Hornbeam/Platform/V0/DeviceNetwork";

CDeviceNetworkDetectManager& detection() { return CDeviceNetworkDetectManager::Instance(); }
// Callers use the result without a check, so the device has to be created first, as
// DevicesToDetect does.
CDevice::Ref HeldDevice(ID id) { return CDeviceManager::Instance().FindDeviceByID(id); }

std::shared_ptr<CDetectResult> LoginResult(ID device, Inventory::DetectResultStates::AccsessWay way, int error = 0) {
    auto result = std::make_shared<CDetectResult>();
    result->SetVal_device_id(device);
    result->SetVal_accsess_way(way);
    result->SetVal_ip("10.0.0." + std::to_string(device));
    result->SetVal_error_code(error);
    return result;
}

class NetworkDetectTest : public DeviceServerTest {
protected:
    void SetUp() override {
        DeviceServerTest::SetUp();
        // The manager is a singleton and some tests leave it refusing or idle, so each test has to
        // set the state again. The base SetUp comes first.
        detection().SetDetectState(CDeviceNetworkDetectManager::kDetecting);
    }

    // Devices 1..count of the central site, none logged in, all to detect.
    static void DevicesToDetect(ID count) {
        std::vector<std::uint32_t> ids;
        for (ID id = 1; id <= count; ++id) {
            // Each device is created before its id is handed over, because detection drops ids
            // that the device manager does not hold.
            Create(Description(id));
            ids.push_back(id);
        }
        detection().AddNeedDetectDevice(ids);
    }

    static void Succeeded(ID device) {
        detection().SetNetworkDetectResult(LoginResult(device, Inventory::DetectResultStates::ACCESS_LOGIN_SUCCEEDED),
                                           true);
    }

    // The device ids of every upload, in order.
    std::vector<std::vector<std::int64_t>> Uploads() {
        // Uploads may still be under way when a test asks, so reading the journal without this
        // wait could miss one.
        detection().WaitForUpload();
        // The list covers every upload since the test began, not those since the last call, so
        // tests compare sizes or look at the last entry.
        std::vector<std::vector<std::int64_t>> uploads;
        for (const auto& entry : Requests(kUploadPath)) {
            std::vector<std::int64_t> ids;
            // Positions in the path count from 1. The first one without a DeviceID gives the
            // default -1 and ends the list.
            for (int i = 1;; ++i) {
                const std::int64_t id = CentralSim::GetInt(
                    *entry.body, "/DeviceNetworkList/DeviceNetwork[" + std::to_string(i) + "]/DeviceID", -1);
                if (id < 0) {
                    break;
                }
                ids.push_back(id);
            }
            uploads.push_back(ids);
        }
        return uploads;
    }
};

// Duplicates are dropped both within one call (4, 5, 4) and across calls (5 again), which leaves
// 4, 5, 6. In the refusing state a new id is ignored, but the entries already there stay.
TEST_F(NetworkDetectTest, AddingADeviceTwiceKeepsOneEntry) {
    detection().AddNeedDetectDevice({4, 5, 4});
    detection().AddNeedDetectDevice({5, 6});
    EXPECT_EQ(detection().GetNeedDetectDevices(), (std::vector<std::uint32_t>{4, 5, 6}));

    detection().SetDetectState(CDeviceNetworkDetectManager::kRefusing);
    detection().AddNeedDetectDevice({7});
    EXPECT_EQ(detection().GetNeedDetectDevices(), (std::vector<std::uint32_t>{4, 5, 6}));
}

TEST_F(NetworkDetectTest, OutsideTheDetectingStateNothingHappens) {
    DevicesToDetect(2);
    HeldDevice(1)->SetUserID(8);
    // The state changes after the devices are in the list. Device 1 is logged in and would be
    // reported at once while detecting; here neither the start nor a result for device 2 shortens
    // the list or sends anything.
    detection().SetDetectState(CDeviceNetworkDetectManager::kIdle);

    detection().StartNetworkDetect();
    Succeeded(2);
    EXPECT_EQ(detection().GetNeedDetectDevices(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(NetworkDetectTest, ALoggedInDeviceIsReportedAtOnceAndAnUnknownOneDropped) {
    DevicesToDetect(1);
    HeldDevice(1)->SetUserID(8);
    detection().AddNeedDetectDevice({42});  // not held

    // Device 1 already has a user id, so the start itself produces its result, without waiting for
    // a login. Device 42 is unknown to the device manager and leaves the list with no entry in the
    // upload.
    detection().StartNetworkDetect();
    EXPECT_TRUE(detection().GetNeedDetectDevices().empty());
    // This has to hold before requests[0] is read below.
    ASSERT_EQ(Uploads(), (std::vector<std::vector<std::int64_t>>{{1}}));
    const auto requests = Requests(kUploadPath);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_TRUE(BodyIs(requests[0], R"({"DeviceNetworkList":{"DeviceNetwork":[
        {"LinkCode":0,"DeviceID":1,"AccessWay":1,"DeviceIp":"10.0.0.1"}]}})"));
    EXPECT_TRUE(capture.Contains(PhysicalRequestsTest::kInfo, "send data {\"DeviceNetworkList\""));
}

// Ten finished results make a batch. A smaller rest goes out when the last awaited device has its
// result: 11 alone waits because 12 is still in the list, then 12 empties the list and both are
// sent.
TEST_F(NetworkDetectTest, TwelveDevicesGoOutAsABatchOfTenAndTheRestAtTheEnd) {
    DevicesToDetect(12);
    detection().StartNetworkDetect();
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_EQ(detection().GetNeedDetectDevices().size(), 12u);  // all waiting for their logins
    EXPECT_TRUE(Uploads().empty());

    for (ID id = 1; id <= 9; ++id) {
        Succeeded(id);
    }
    EXPECT_TRUE(Uploads().empty());
    Succeeded(10);
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Uploads()[0].size(), 10u);

    Succeeded(11);
    EXPECT_EQ(Uploads().size(), 1u);
    Succeeded(12);
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1], (std::vector<std::int64_t>{11, 12}));
    EXPECT_TRUE(detection().GetNeedDetectDevices().empty());
}

// A failed login takes device 1 off the list, and device 2 keeps waiting. After device 1 is added
// again, its success is held back until device 2 is done, so one upload carries both, with device
// 1 in it once.
TEST_F(NetworkDetectTest, AFailedLoginDropsTheDeviceWhichIsDetectedAgainWhenAddedAgain) {
    DevicesToDetect(2);
    detection().StartNetworkDetect();
    detection().SetNetworkDetectResult(LoginResult(1, Inventory::DetectResultStates::ACCESS_LOGIN_FAILED, 7), false);
    EXPECT_EQ(detection().GetNeedDetectDevices(), (std::vector<std::uint32_t>{2}));

    // Added again, device 1 gets a new detection login and its result.
    detection().AddNeedDetectDevice({1});
    detection().StartNetworkDetect();
    Succeeded(1);
    Succeeded(2);
    EXPECT_EQ(Uploads(), (std::vector<std::vector<std::int64_t>>{{1, 2}}));
}

TEST_F(NetworkDetectTest, AFailedUploadKeepsItsResultsForTheNextOne) {
    DevicesToDetect(2);
    HeldDevice(1)->SetUserID(3);
    // The fault is set before the start because the start already triggers the upload that should
    // hit it. It is not persistent, so the next upload gets through.
    Fault(FaultKind::kErrorEnvelope, kUploadPath);

    detection().StartNetworkDetect();  // device 1 at once; its upload fails
    // Device 1 is sent although device 2 still waits, unlike results that arrive from a login. The
    // call also waits for the failed upload to finish, so that its error is in the log for the
    // next check.
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_TRUE(capture.Contains(PhysicalRequestsTest::kError,
                                 "[CDeviceNetworkDetectManager::SendDetectResultEIT()]Failed, error code: 4711"));

    Succeeded(2);
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    // The kept result of device 1 goes first, followed by the new one of device 2.
    EXPECT_EQ(uploads[1], (std::vector<std::int64_t>{1, 2}));

    // Both went out: a later upload starts empty.
    HeldDevice(2)->SetUserID(4);
    detection().AddNeedDetectDevice({2});
    detection().StartNetworkDetect();
    EXPECT_EQ(Uploads().back(), (std::vector<std::int64_t>{2}));
}

// The fault answers with module 17 and code 4711, which arrive as main and sub error. The second
// call meets no fault and shows how a result is written: its error code 153 becomes LinkCode, and
// a failed login gives AccessWay 3.
TEST_F(NetworkDetectTest, TheUploadReportsBothErrorsOfAFailedAnswer) {
    Fault(FaultKind::kErrorEnvelope, kUploadPath);
    Inventory::CmsSendDetectResult result;
    EXPECT_FALSE(Inventory::CmsSendDetectResult::SendDetectResult(
        result, {LoginResult(3, Inventory::DetectResultStates::ACCESS_LOGIN_FAILED, 153)}));
    EXPECT_EQ(result.main_error, 17);
    EXPECT_EQ(result.sub_error, 4711);

    Inventory::CmsSendDetectResult ok;
    EXPECT_TRUE(Inventory::CmsSendDetectResult::SendDetectResult(
        ok, {LoginResult(3, Inventory::DetectResultStates::ACCESS_LOGIN_FAILED, 153)}));
    EXPECT_EQ(ok.sub_error, 0);
    EXPECT_TRUE(BodyIs(Requests(kUploadPath).back(), R"({"DeviceNetworkList":{"DeviceNetwork":[
        {"LinkCode":153,"DeviceID":3,"AccessWay":3,"DeviceIp":"10.0.0.3"}]}})"));
}

// A null entry is skipped, and a list with nothing left gives a bare object without the
// DeviceNetworkList wrapper.
TEST(DetectResultBodyTest, AnEmptyListGivesNoEntries) {
    EXPECT_EQ(Inventory::details::DetectResultTOXML({}), "{}");
    EXPECT_EQ(Inventory::details::DetectResultTOXML({nullptr}), "{}");
}

}  // namespace
}  // namespace PhysicalDevicesTest
