// User ids and session bookkeeping.

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "SdkFixture.h"

namespace DevLinkSdkTest {
namespace {

TEST_F(SdkTest, UserIdsStartAtZeroAndAreNeverReused) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    EXPECT_EQ(Login().userId, 0);
    EXPECT_EQ(Login().userId, 1);
    EXPECT_EQ(DLK_DEV_Logout_V30(0), 1);
    EXPECT_EQ(Login().userId, 2);
    EXPECT_EQ(Sim().OpenUserIds(), (std::vector<int>{1, 2}));

    Sim().Reset();
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    EXPECT_EQ(Login().userId, 0);
}

TEST_F(SdkTest, FailedLoginsTakeNoUserId) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    EXPECT_EQ(Login(kAddress, kPort, kUser, "wrong").userId, -1);
    EXPECT_EQ(Login().userId, 0);
}

TEST_F(SdkTest, LogoutBookkeepingRecordsDoubleAndUnknownIds) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    ASSERT_EQ(Login().userId, 0);
    ASSERT_EQ(Login().userId, 1);

    EXPECT_EQ(DLK_DEV_Logout_V30(0), 1);
    EXPECT_EQ(DLK_DEV_Logout_V30(0), 0);  // twice
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_INVALID_USER_ID);
    EXPECT_EQ(DLK_DEV_Logout_V30(-1), 0);  // never handed out
    EXPECT_EQ(DLK_DEV_Logout_V30(42), 0);

    EXPECT_EQ(Sim().OpenUserIds(), std::vector<int>{1});
    EXPECT_EQ(Sim().OpenSessionCount(), 1u);
    const auto logouts = Sim().Logouts();
    ASSERT_EQ(logouts.size(), 4u);
    const std::vector<std::pair<int, bool>> expected{{0, true}, {0, false}, {-1, false}, {42, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(logouts[i].userId, expected[i].first) << i;
        EXPECT_EQ(logouts[i].wasOpen, expected[i].second) << i;
        EXPECT_EQ(logouts[i].thread, std::this_thread::get_id()) << i;
    }
}

TEST_F(SdkTest, LogoutRecordsTheThreadItRanOn) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    ASSERT_EQ(Login().userId, 0);
    std::thread::id logoutThread;
    std::thread worker([&] {
        logoutThread = std::this_thread::get_id();
        DLK_DEV_Logout_V30(0);
    });
    worker.join();
    ASSERT_EQ(Sim().Logouts().size(), 1u);
    EXPECT_EQ(Sim().Logouts()[0].thread, logoutThread);
    EXPECT_NE(Sim().Logouts()[0].thread, std::this_thread::get_id());
}

TEST_F(SdkTest, OpenSessionsNameTheirEndpoint) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    Sim().SetDevice("10.20.30.41", 8001, MakeDevice());
    ASSERT_EQ(Login().userId, 0);
    ASSERT_EQ(Login("10.20.30.41", 8001).userId, 1);
    const auto sessions = Sim().OpenSessions();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[1].userId, 1);
    EXPECT_EQ(sessions[1].address, "10.20.30.41");
    EXPECT_EQ(sessions[1].port, 8001);
    EXPECT_EQ(sessions[1].userName, kUser);
}

// Logins from several threads at once (the latency makes them overlap) get
// distinct ids, together exactly 0..n-1; a failing thread sees only its own
// error.
TEST_F(SdkTest, ConcurrentLoginsGetDistinctIdsFromZero) {
    DevLinkSim::DeviceStruct device = MakeDevice();
    device.loginLatency = std::chrono::milliseconds(1);
    Sim().SetDevice(kAddress, kPort, device);
    DevLinkSim::DeviceStruct locked = MakeDevice();
    locked.forcedLoginError = DLK_DEV_USER_LOCKED;
    Sim().SetDevice("10.20.30.41", kPort, locked);

    constexpr int kThreads = 8;
    constexpr int kLoginsPerThread = 10;
    std::vector<std::vector<int>> ids(kThreads);
    std::vector<uint32_t> lastErrors(kThreads, 99);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLoginsPerThread; ++i) {
                ids[t].push_back(Login().userId);
            }
            // Each thread ends with a failure of its own kind.
            if (t % 2 == 1) {
                Login("10.20.30.41", kPort);
            } else {
                Login(kAddress, kPort, kUser, "wrong");
            }
            lastErrors[t] = DLK_DEV_GetLastError();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    std::set<int> all;
    for (const auto& perThread : ids) {
        all.insert(perThread.begin(), perThread.end());
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kLoginsPerThread));
    EXPECT_EQ(*all.begin(), 0);
    EXPECT_EQ(*all.rbegin(), kThreads * kLoginsPerThread - 1);
    EXPECT_EQ(Sim().OpenSessionCount(), all.size());
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(lastErrors[t], t % 2 == 1 ? DLK_DEV_USER_LOCKED : DLK_DEV_PASSWORD_ERROR) << t;
    }
}

}  // namespace
}  // namespace DevLinkSdkTest
