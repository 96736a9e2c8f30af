// The device download over real HTTP: a full download fills the device
// manager and marks the category, a download with a version applies the
// server's changes, a failed or short list changes or marks nothing more
// than it may, and the download of one device by id.

#include <gtest/gtest.h>

#include "Download/DownloadErrors.h"

#include <string>
#include <vector>

#include "DeviceServerFixture.h"
#include "Download/DownloadResult.h"

namespace PhysicalDevicesTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::ResourceTypes::kEncodeDevice;
using Inventory::DeviceManagerObserverStates;

inline CDeviceManager& devices() { return CDeviceManager::Instance(); }

std::vector<std::pair<int, ID>> StatesAndIds(const std::vector<CDeviceManagerNotices::Param>& notices) {
    std::vector<std::pair<int, ID>> out;
    for (const auto& notice : notices) {
        out.emplace_back(notice->GetVal_state(), notice->GetVal_device_id());
    }
    return out;
}

using DeviceDownloadTest = DeviceServerTest;

TEST_F(DeviceDownloadTest, AFullDownloadFillsTheManagerAndMarksTheCategory) {
    AddDevices(1, 3);
    AddDevices(10, 1, 2002);  // another category

    ASSERT_TRUE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, -1));

    for (ID id : {1u, 2u, 3u}) {
        const CDevice::Ref device = devices().FindDeviceByID(id);
        ASSERT_TRUE(device) << id;
        EXPECT_EQ(device->GetName(), "Device " + std::to_string(id));
        EXPECT_TRUE(device->bIsOnline());
        EXPECT_EQ(device->GetLoginParam()->GetVal_uLoginPort(), 8000);
    }
    EXPECT_FALSE(devices().FindDeviceByID(10));
    EXPECT_TRUE(devices().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));
    EXPECT_FALSE(devices().IsDeviceDownload(comm_method::RESOURCE_ACCESS_CONTROLLER));
    EXPECT_EQ(StatesAndIds(tap->Take()), (std::vector<std::pair<int, ID>>{{0, 1}, {0, 2}, {0, 3}}));
}

TEST_F(DeviceDownloadTest, ADownloadWithAVersionAppliesTheServersChanges) {
    AddDevices(1, 3);
    ASSERT_TRUE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, -1));
    tap->Take();
    const CDevice::Ref renamed = devices().FindDeviceByID(2);
    const CDevice::Ref removed = devices().FindDeviceByID(3);
    CDeviceNotices renamedNotices;
    renamed->AddObserver(&renamedNotices);

    const int version = Model().Version();
    DeviceSpec changed;
    changed.id = 2;
    changed.name = "renamed";
    changed.password = "changed-pw";
    std::string error;
    ASSERT_TRUE(Model().Replace(kEncodeDevice, 2, PhysicalRequestsTest::Json(DeviceRecord(changed)), &error)) << error;
    ASSERT_TRUE(Model().Remove(kEncodeDevice, 3, &error)) << error;
    AddDevices(5, 1);

    ASSERT_TRUE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, version));

    EXPECT_EQ(devices().FindDeviceByID(2).get(), renamed.get());
    EXPECT_EQ(renamed->GetName(), "renamed");
    EXPECT_EQ(renamed->GetLoginParam()->GetVal_strUserPwd(), "changed-pw");
    EXPECT_FALSE(devices().FindDeviceByID(3));
    EXPECT_TRUE(devices().FindDeviceByID(5));
    EXPECT_TRUE(devices().FindDeviceByID(1));
    EXPECT_EQ(StatesAndIds(tap->Take()), (std::vector<std::pair<int, ID>>{{0, 5}, {1, 3}}));
    const auto deviceNotices = renamedNotices.All();
    ASSERT_EQ(deviceNotices.size(), 1u);
    EXPECT_EQ(deviceNotices[0]->GetVal_enumState(), Inventory::AbstractDeviceObserverStates::DEVICE_BASIC_INFO_CHANGED);
    EXPECT_EQ(deviceNotices[0]->GetVal_strName(), "renamed");
    renamed->RemoveObserver(&renamedNotices);

    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(removed->IsAlive());
    // The change asked only for what changed since the version.
    const auto requests = Requests(kDevicesPath);
    EXPECT_EQ(CentralSim::GetInt(*requests.back().body, "/DevicesRequest/ClientResourceVersion", -9), version);
}

struct MarkCase {
    const char* name;
    int version;  // kSinceNow: the server's version before the devices came
    bool marked;
};

constexpr int kSinceNow = -100;

class DeviceDownloadMarkTest : public DeviceServerTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(DeviceDownloadMarkTest, OnlyAFullDownloadMarksTheCategory) {
    const int before = Model().Version();
    ASSERT_GT(before, 0);
    AddDevices(1, 2);
    const int version = GetParam().version == kSinceNow ? before : GetParam().version;
    ASSERT_TRUE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, version));
    EXPECT_TRUE(devices().FindDeviceByID(1));
    EXPECT_TRUE(devices().FindDeviceByID(2));
    EXPECT_EQ(devices().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Versions, DeviceDownloadMarkTest,
                         ::testing::Values(MarkCase{"Full", -1, true}, MarkCase{"VersionZero", 0, true},
                                           MarkCase{"Changes", kSinceNow, false}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

class DeviceDownloadErrorTest : public DeviceServerTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeviceDownloadErrorTest, AListWithAServerErrorChangesAndMarksNothing) {
    AddDevices(1, 2);
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kErrorEnvelope;
    fault.path = kDevicesPath;
    fault.errorModule = 17;
    fault.errorCode = GetParam();
    server->Faults().Add(fault);

    Inventory::CDownloadDeviceResource object(nullptr, comm_method::RESOURCE_ENCODE_DEVICE, -1);
    object.DownloadEIT();

    ASSERT_TRUE(object.GetReportedResult().has_value());
    EXPECT_EQ(object.GetReportedResult()->GetSubError(), GetParam());
    EXPECT_EQ(object.GetSynchResultCount(), 1);
    EXPECT_FALSE(devices().FindDeviceByID(1));
    EXPECT_FALSE(devices().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));
    EXPECT_TRUE(tap->Take().empty());
    EXPECT_TRUE(capture.Contains(PhysicalRequestsTest::kError,
                                 "[CDownloadDeviceResource::DownloadEIT()]Failed to GetCmsEncodeDeviceList, error code: " +
                                     std::to_string(GetParam()) + ", device type :2001"));
}

INSTANTIATE_TEST_SUITE_P(SubErrors, DeviceDownloadErrorTest, ::testing::Values(217, 4711));

TEST_F(DeviceDownloadTest, AnEmptyFirstAnswerIsAFailureThatAppliesNothing) {
    AddDevices(1, 2);
    Fault(FaultKind::kEmptyBody, kDevicesPath);
    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, -1, &error));
    EXPECT_NE(error.GetSubError(), 0);
    EXPECT_FALSE(devices().FindDeviceByID(1));
    EXPECT_FALSE(devices().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));
}

TEST_F(DeviceDownloadTest, AListCutShortIsAppliedButDoesNotMarkTheCategory) {
    AddDevices(1, 502);
    Fault(FaultKind::kShortPage, kDevicesPath, 2, 1);

    // Applied, but reported as incomplete, so that the version stays.
    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, -1, &error));
    EXPECT_EQ(error.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
    EXPECT_TRUE(devices().FindDeviceByID(1));
    EXPECT_TRUE(devices().FindDeviceByID(501));
    EXPECT_FALSE(devices().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));
}

TEST_F(DeviceDownloadTest, OneDeviceIsFetchedUnlessHeldOrForced) {
    AddDevices(4, 1);
    const std::string byIdPath = std::string(kDevicesPath) + "/4";

    EXPECT_FALSE(devices().SyncDownloadDeviceByID(99));  // not on the server
    EXPECT_TRUE(tap->Take().empty());

    ASSERT_TRUE(devices().SyncDownloadDeviceByID(4));
    EXPECT_TRUE(devices().FindDeviceByID(4));
    EXPECT_EQ(Requests(byIdPath).size(), 1u);

    EXPECT_TRUE(devices().SyncDownloadDeviceByID(4));  // held: no request
    EXPECT_EQ(Requests(byIdPath).size(), 1u);

    DeviceSpec renamed;
    renamed.id = 4;
    renamed.name = "renamed";
    std::string error;
    ASSERT_TRUE(Model().Replace(kEncodeDevice, 4, PhysicalRequestsTest::Json(DeviceRecord(renamed)), &error));
    ASSERT_TRUE(devices().SyncDownloadDeviceByID(0, 4, true));
    EXPECT_EQ(Requests(byIdPath).size(), 2u);
    EXPECT_EQ(devices().FindDeviceByID(4)->GetName(), "renamed");
    EXPECT_EQ(StatesAndIds(tap->Take()), (std::vector<std::pair<int, ID>>{{0, 4}}));
}

TEST_F(DeviceDownloadTest, NoDownloadedSecretReachesTheLog) {
    DeviceSpec secret;
    secret.id = 1;
    secret.password = "very-secret-device-pw";
    secret.streamKey = "very-secret-stream-key";
    AddDevice(secret);
    ASSERT_TRUE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, -1));
    const CDevice::Ref device = devices().FindDeviceByID(1);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetStreamSecretKey(), "very-secret-stream-key");
    device->SetOnlineStatus(false);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(capture.CountContaining("very-secret"), 0u);
}

}  // namespace
}  // namespace PhysicalDevicesTest
