// The physical-resource login worker: a batch of devices and storage
// servers logged in on its own thread with one notice each, interruption,
// and the synchronous logins of one resource or of a camera's storage.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginImpl.h"

namespace DeviceLoginTest {
namespace {

using Inventory::CPhysicalResourceLoginImpl;
using Inventory::CPhysicalResourceParam;
using Inventory::PhysicalResourceParam;
namespace Kind = Inventory::PhysicalResourceStatus;

// (state, resource id, success) of each notice.
struct NoticeStruct {
    int state;
    ID id;
    bool success;
    bool operator==(const NoticeStruct& o) const { return state == o.state && id == o.id && success == o.success; }
};

void PrintTo(const NoticeStruct& n, std::ostream* os) { *os << "{" << n.state << "," << n.id << "," << n.success << "}"; }

class CWorkerNotices
    : public InventoryTest::CNoticeRecorder<Inventory::CPhysicalResourceLoginImplObserver, NoticeStruct> {
public:
    void UpdatePhysicalResourceLoginState(const Param& param) override {
        NoticeStruct notice{param->GetVal_state_type(), Inventory::INVALID_ID, false};
        if (const auto result = param->GetVal_login_result()) {
            notice.id = result->GetVal_resource_param()->GetVal_resource_key().resource_id;
            notice.success = result->GetVal_b_success();
        }
        Add(notice);
    }
    // Waits (bounded) until a terminal notice (3 or 4) arrived; all notices.
    std::vector<NoticeStruct> UntilDone() {
        WaitUntil([](const std::vector<NoticeStruct>& notices) {
            return !notices.empty() && (notices.back().state == 3 || notices.back().state == 4);
        });
        return Events();
    }
};

std::shared_ptr<CPhysicalResourceParam> Resource(Kind::ResourceType kind, ID id, const std::string& guid = "",
                                                 bool fileTransport = false) {
    PhysicalResourceParam record;
    record.resource_key = Inventory::ResourceKey(Inventory::kHostWorkstationID, id, comm_method::RESOURCE_NONE, guid);
    record.resource_type = kind;
    record.b_file_transport = fileTransport;
    return std::make_shared<CPhysicalResourceParam>(record);
}

class LoginWorkerTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        Sim().SetDevice("10.0.0.5", kPort, SimDevice());
        Sim().SetDevice("10.0.0.8", kPort, SimDevice());
        worker = std::make_unique<CPhysicalResourceLoginImpl>();
        worker->AddObserver(&notices);
    }
    void TearDown() override {
        worker->StopLogin();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        worker->RemoveObserver(&notices);
        worker.reset();
        Inventory::CElementManagerInner::Instance().UninitManager();
        LoginTest::TearDown();
    }

    static CStorageServer::Ref Server(ID id, const std::string& guid = "",
                                      Inventory::RecordServerType type = Inventory::RECORD_SERVER_STORAGE) {
        Inventory::StorageServerStruct record;
        record.id = id;
        record.workstation_id = Inventory::kHostWorkstationID;
        record.strGuid = guid;
        record.str_name = "archive";
        record.record_server_type = type;
        record.struLoginParam = Description(id, "10.0.0.8").login_param;
        record.struLoginParam.file_transfer_port = 9000;
        return Servers().CreateStorageServer(record);
    }

    CWorkerNotices notices;
    std::unique_ptr<CPhysicalResourceLoginImpl> worker;
};

TEST_F(LoginWorkerTest, ABatchGivesOneNoticePerResourceThenTheEnd) {
    Create(Description(1));
    Create(Description(2, "10.9.9.9"));  // nothing answers there
    Server(7);
    ASSERT_TRUE(worker->AddLoginResources({Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 1),
                                           Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 2),
                                           Resource(Kind::RESOURCE_TYPE_STORAGE_SERVER, 7),
                                           Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 404), nullptr}));
    const auto heard = notices.UntilDone();
    EXPECT_EQ(heard, (std::vector<NoticeStruct>{{1, 1, true}, {2, 2, false}, {1, 7, true}, {2, 404, false},
                                                {3, Inventory::INVALID_ID, false}}));
    EXPECT_EQ(Sim().OpenSessionCount(), 2u);
}

TEST_F(LoginWorkerTest, AnEmptyBatchIsRefusedAndANewBatchReplacesTheOldOne) {
    EXPECT_FALSE(worker->AddLoginResources({}));
    EXPECT_EQ(Wren::Base::Error::GetLastError(), Wren::Base::Error::ErrorCode(2, 20, 3));

    Create(Description(1));
    Create(Description(2));
    ASSERT_TRUE(worker->AddLoginResources({Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 1)}));
    EXPECT_EQ(notices.UntilDone().size(), 2u);
    notices.Clear();
    ASSERT_TRUE(worker->AddLoginResources({Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 2)}));
    EXPECT_EQ(notices.UntilDone(), (std::vector<NoticeStruct>{{1, 2, true}, {3, Inventory::INVALID_ID, false}}))
        << "the first batch is not logged in again";
}

TEST_F(LoginWorkerTest, AnInterruptTakesEffectBetweenTwoResources) {
    auto slow = SimDevice();
    slow.loginLatency = std::chrono::milliseconds(100);
    Sim().SetDevice("10.0.0.6", kPort, slow);
    Create(Description(1, "10.0.0.6"));
    Create(Description(2));
    ASSERT_TRUE(worker->AddLoginResources(
        {Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 1), Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 2)}));
    // Interrupt while the first login waits out its latency.
    for (int i = 0; i < 5000 && Sim().LoginsInProgress() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(Sim().LoginsInProgress(), 1u);
    worker->InterruptLogin();
    EXPECT_EQ(notices.UntilDone(), (std::vector<NoticeStruct>{{1, 1, true}, {4, Inventory::INVALID_ID, false}}));
    EXPECT_FALSE(Devices().FindDeviceByID(2)->IsLogin());
}

TEST_F(LoginWorkerTest, StorageServersAreFoundByIdOrByGuidAndLogInTheAskedSession) {
    Sim().SetDevice("10.0.0.8", 9000, SimDevice());
    const CStorageServer::Ref byId = Server(7);
    Inventory::StorageServerStruct guidOnly;
    guidOnly.id = Inventory::INVALID_ID;
    guidOnly.workstation_id = Inventory::kHostWorkstationID;
    guidOnly.strGuid = "cloud-guid";
    guidOnly.str_name = "guid server";
    guidOnly.record_server_type = Inventory::RECORD_SERVER_STORAGE;
    guidOnly.struLoginParam = Description(8, "10.0.0.8").login_param;
    const CStorageServer::Ref byGuid = Servers().CreateStorageServer(guidOnly);
    ASSERT_TRUE(byGuid);

    Wren::Base::Error::ErrorCode err;
    long long userId = -1;
    unsigned long long cloudId = 0;
    std::string name;
    worker->SyncLoginResource(err, userId, cloudId, name,
                              Resource(Kind::RESOURCE_TYPE_STORAGE_SERVER, Inventory::INVALID_ID, "cloud-guid"));
    EXPECT_TRUE(err.IsSuccess());
    EXPECT_EQ(name, "guid server");
    EXPECT_TRUE(byGuid->IsLogin());

    worker->SyncLoginResource(err, userId, cloudId, name, Resource(Kind::RESOURCE_TYPE_STORAGE_SERVER, 7, "", true));
    EXPECT_TRUE(err.IsSuccess());
    EXPECT_EQ(userId, byId->GetFileTransferUserID());
    EXPECT_FALSE(byId->IsLogin()) << "only the file-transfer session was asked for";

    worker->SyncLoginResource(err, userId, cloudId, name, Resource(Kind::RESOURCE_TYPE_STORAGE_SERVER, 70));
    EXPECT_EQ(err, Wren::Base::Error::ErrorCode(2, 20, 3));
}

TEST_F(LoginWorkerTest, ADeviceThatLeftTheModelIsAFailureNotASession) {
    const CDevice::Ref device = Create(Description(1));
    device->MarkNotAlive();
    Wren::Base::Error::ErrorCode err;
    long long userId = 5;
    unsigned long long cloudId = 0;
    std::string name;
    worker->SyncLoginResource(err, userId, cloudId, name, Resource(Kind::RESOURCE_TYPE_ENCODE_DEVICE, 1));
    EXPECT_EQ(err, Wren::Base::Error::ErrorCode(20, 2));
    EXPECT_EQ(userId, -1);
}

TEST_F(LoginWorkerTest, ACamerasStorageIsItsDeviceOrItsStorageServerByMediaType) {
    Create(Description(3));
    Inventory::CameraStruct camera;
    camera.element_attribute.element_id = 300;
    camera.element_attribute.element_type = comm_method::RESOURCE_CAMERA;
    camera.device_attribute.device_id = 3;
    camera.device_attribute.workstation_id = Inventory::kHostWorkstationID;
    ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(camera, false));
    Server(9);

    struct Case {
        const char* what;
        std::int32_t media;
        ID camera;
        ID loggedIn;  // resource id in the result
        bool success;
    };
    const std::vector<Case> cases = {
        {"media 0: the camera's device", 0, 300, 3, true},
        {"media 1: the storage server", 1, 300, 9, true},
        {"unknown camera", 0, 301, Inventory::INVALID_ID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inventory::StorageLoginParam param;
        param.storage_media_type = static_cast<Inventory::StorageMediaType>(c.media);
        param.camera_key = Inventory::ResourceKey(Inventory::kHostWorkstationID, c.camera);
        param.storage_key = Inventory::ResourceKey(Inventory::kHostWorkstationID, 9);
        std::shared_ptr<Inventory::CPhysicalResourceLoginResult> result;
        EXPECT_EQ(worker->SynLoginStorage(result, std::make_shared<Inventory::CStorageLoginParam>(param)), c.success);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetVal_b_success(), c.success);
        EXPECT_EQ(result->GetVal_resource_param()->GetVal_resource_key().resource_id, c.loggedIn);
        if (!c.success) {
            EXPECT_EQ(result->GetVal_error_code(), Wren::Base::Error::ErrorCode(2, 20, 3));
        }
    }
}

}  // namespace
}  // namespace DeviceLoginTest
