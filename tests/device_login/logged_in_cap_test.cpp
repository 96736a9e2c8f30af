// The cap on logged-in devices and storage servers: a recency list of 2048
// that makes room before each login.

#include <gtest/gtest.h>

#include <vector>

#include "LoginFixture.h"

namespace DeviceLoginTest {
namespace {

using Inventory::CPhysicalResourceLoginManager;
using Inventory::MultiResourceKey;

constexpr std::size_t kCapacity = CPhysicalResourceLoginManager::kLoginCapacity;

MultiResourceKey Key(ID id, std::int32_t fourth = -1) { return MultiResourceKey(0, id, 0xFFFFFFFF, fourth, 2001); }

class LoggedInCapTest : public LoginTest {
protected:
    // Fills the cap with ids 1..kCapacity, oldest first.
    static void Fill(std::int32_t fourth = -1) {
        for (ID id = 1; id <= kCapacity; ++id) {
            Cap().AddLoginedDevice(Key(id, fourth));
        }
    }
};

TEST_F(LoggedInCapTest, TheKeysOfDevicesAndStorageServers) {
    EXPECT_EQ(CPhysicalResourceLoginManager::DeviceKey(3, 7, 2002), MultiResourceKey(3, 7, 0xFFFFFFFF, -1, 2002));
    EXPECT_EQ(CPhysicalResourceLoginManager::StorageServerKey(3, 7), MultiResourceKey(3, 7, 0xFFFFFFFF, -1, 3001));
}

TEST_F(LoggedInCapTest, AFullCapDropsTheLeastRecentEntryWithoutALogout) {
    Fill();
    Cap().AddLoginedDevice(Key(1));  // present: only refreshed, now the most recent
    EXPECT_EQ(Cap().GetLoginedCount(), kCapacity);

    Cap().PrepareLoginDevice();
    EXPECT_EQ(Cap().GetLoginedCount(), kCapacity - 1);
    EXPECT_FALSE(Cap().IsLogined(Key(2))) << "the least recent entry goes";
    EXPECT_TRUE(Cap().IsLogined(Key(1)));
    EXPECT_TRUE(Sim().Logouts().empty());

    Cap().PrepareLoginDevice();  // room already: nothing
    EXPECT_EQ(Cap().GetLoginedCount(), kCapacity - 1);
}

TEST_F(LoggedInCapTest, AnEntryWhoseFourthFieldIsZeroLogsItsDeviceOut) {
    Sim().SetDevice("10.0.0.5", kPort, SimDevice());
    const CDevice::Ref device = Create(Description(1));
    Wren::Base::Error::ErrorCode err;
    ASSERT_EQ(device->Login(err), 0);
    Cap().UninitManager();
    Cap().AddLoginedDevice(Key(1, CPhysicalResourceLoginManager::kLogoutWhenDropped));
    for (ID id = 2; id <= kCapacity; ++id) {
        Cap().AddLoginedDevice(Key(id));
    }
    Cap().PrepareLoginDevice();
    EXPECT_FALSE(device->IsLogin());
    EXPECT_EQ(Sim().OpenSessionCount(), 0u);
}

TEST_F(LoggedInCapTest, AFullCapOfKeptEntriesDoesNotHoldTheLoginUp) {
    Fill(CPhysicalResourceLoginManager::kKeepWhenFull);
    Cap().PrepareLoginDevice();  // returns: every entry was looked at once
    EXPECT_EQ(Cap().GetLoginedCount(), kCapacity);

    // A kept entry ahead of an ordinary one is refreshed; the ordinary one goes.
    Cap().UninitManager();
    Cap().AddLoginedDevice(Key(1, CPhysicalResourceLoginManager::kKeepWhenFull));
    for (ID id = 2; id <= kCapacity; ++id) {
        Cap().AddLoginedDevice(Key(id));
    }
    Cap().PrepareLoginDevice();
    EXPECT_TRUE(Cap().IsLogined(Key(1, CPhysicalResourceLoginManager::kKeepWhenFull)));
    EXPECT_FALSE(Cap().IsLogined(Key(2)));
}

TEST_F(LoggedInCapTest, UpdatingTheLastUseTouchesOnlyHeldKeys) {
    Fill();
    Cap().UpdateLastUseTime(Key(1));                   // the oldest becomes the most recent
    Cap().UpdateLastUseTime(Key(kCapacity + 5));       // not held: not added
    EXPECT_FALSE(Cap().IsLogined(Key(kCapacity + 5)));
    Cap().PrepareLoginDevice();
    EXPECT_TRUE(Cap().IsLogined(Key(1)));
    EXPECT_FALSE(Cap().IsLogined(Key(2)));
}

}  // namespace
}  // namespace DeviceLoginTest
