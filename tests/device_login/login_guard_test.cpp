// What every device and storage-server login answers before it reaches the
// SDK: once its resource left the model, and while a session is open.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LoginFixture.h"

namespace DeviceLoginTest {
namespace {

using Wren::Base::Error::ErrorCode;

Inventory::StorageServerStruct StorageRecord(ID id) {
    Inventory::StorageServerStruct record;
    record.id = id;
    record.workstation_id = Inventory::kHostWorkstationID;
    record.str_name = "archive " + std::to_string(id);
    record.record_server_type = Inventory::RECORD_SERVER_STORAGE;
    record.struLoginParam = Description(id, "10.0.0.8").login_param;
    record.struLoginParam.file_transfer_port = 9000;
    return record;
}

class LoginGuardTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        Sim().SetDevice("10.0.0.5", kPort, SimDevice());
        Sim().SetDevice("10.0.0.8", kPort, SimDevice());
        Sim().SetDevice("10.0.0.8", 9000, SimDevice());  // the file-transfer port
    }

    CDevice::Ref Device(ID id, std::int32_t protocol = 1) {
        auto description = Description(id);
        description.access_protocol = protocol;
        return Create(description);
    }
    CStorageServer::Ref Storage(ID id) { return Servers().CreateStorageServer(StorageRecord(id)); }
};

// One login call: the session id it returns, and the error it leaves in `err`.
using LoginCall = std::function<std::int64_t(ErrorCode& err)>;

TEST_F(LoginGuardTest, ALoginOfAResourceThatLeftTheModelOpensNothing) {
    struct Case {
        const char* what;
        LoginCall call;
        std::int64_t answer;
        ErrorCode err;        // in the call's out-parameter
        ErrorCode lastError;  // the thread's last error
    };
    const ErrorCode gone(20, 2);
    const CDevice::Ref device = Device(1);
    const CDevice::Ref otherMaker = Device(2, 2);
    const CStorageServer::Ref storage = Storage(3);
    device->MarkNotAlive();
    otherMaker->MarkNotAlive();
    storage->MarkNotAlive();
    const std::vector<Case> cases = {
        {"device Login", [&](ErrorCode& err) { return device->Login(err); }, 0, {}, gone},
        {"device LoginOtherMakerDevice", [&](ErrorCode& err) { return otherMaker->LoginOtherMakerDevice(err); }, 0,
         {}, gone},
        {"device AsyncLogin", [&](ErrorCode&) { return std::int64_t{device->AsyncLogin(true)}; }, 0, {}, gone},
        {"storage Login", [&](ErrorCode& err) { return storage->Login(err); }, -1, gone, {}},
        {"storage LoginFileTransfer", [&](ErrorCode& err) { return storage->LoginFileTransfer(err); }, -1, gone, {}},
        {"storage AsyncLogin", [&](ErrorCode&) { return std::int64_t{storage->AsyncLogin(true)}; }, 0, {}, gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wren::Base::Error::ClearLastError();
        ErrorCode err;
        EXPECT_EQ(c.call(err), c.answer);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(Wren::Base::Error::GetLastError(), c.lastError);
    }
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_TRUE(Sim().LoginAttempts().empty());
    EXPECT_FALSE(device->IsLogin());
    EXPECT_FALSE(storage->IsLogin());
}

TEST_F(LoginGuardTest, ALoggedInResourceGetsItsSessionBackWithoutAnotherSdkLogin) {
    ErrorCode err;
    const CDevice::Ref first = Device(1);
    const CDevice::Ref device = Device(2);
    const CStorageServer::Ref storage = Storage(3);
    ASSERT_EQ(first->Login(err), 0);
    ASSERT_EQ(device->Login(err), 1);
    ASSERT_EQ(storage->Login(err), 2);
    ASSERT_EQ(storage->LoginFileTransfer(err), 3);
    const std::size_t attempts = Sim().LoginAttempts().size();

    EXPECT_EQ(device->Login(err), 1);
    EXPECT_EQ(device->LoginOtherMakerDevice(err), 1) << "the held session comes before the protocol check";
    EXPECT_EQ(storage->Login(err), 2);
    EXPECT_EQ(storage->LoginFileTransfer(err), 3);
    EXPECT_EQ(storage->LoginCloudStorage(err), Inventory::CloudStorageLoginData::kNoCloudSession)
        << "a main session counts as logged in: no cloud login follows";
    EXPECT_TRUE(err.IsSuccess());

    // Left the model while logged in: a device answers as gone, a storage
    // server still hands back its open session.
    device->MarkNotAlive();
    storage->MarkNotAlive();
    Wren::Base::Error::ClearLastError();
    EXPECT_EQ(device->Login(err), 0);
    EXPECT_EQ(Wren::Base::Error::GetLastError(), ErrorCode(20, 2));
    EXPECT_EQ(storage->Login(err), 2);
    EXPECT_TRUE(err.IsSuccess());
    EXPECT_EQ(Sim().LoginAttempts().size(), attempts);
}

}  // namespace
}  // namespace DeviceLoginTest
