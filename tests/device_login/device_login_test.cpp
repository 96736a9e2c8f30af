// CDevice logins: the queued login and its notices, the synchronous login,
// the pending cap, the logout, the stored result and what it tells the
// network detection and the device IP manager.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LoginFixture.h"
#include "support/LogCapture.h"

namespace DeviceLoginTest {
namespace {

using States = std::vector<int>;

class DeviceLoginEntityTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // Has to follow the base class's SetUp, which resets the simulator and would drop the
        // device again.
        Sim().SetDevice("10.0.0.5", kPort, SimDevice(16));
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so it is taken off each device before the base
        // class's reset logs devices out and might still send notices.
        for (const CDevice::Ref& device : m_observed) {
            device->RemoveObserver(&notices);
        }
        // Lets go of the devices before the reset, so that these references do not keep them alive
        // through it.
        m_observed.clear();
        LoginTest::TearDown();
    }

    // The recorder is added after Create, so notices sent during creation are not recorded. The
    // device is remembered for TearDown to unhook.
    CDevice::Ref Observed(const EncodeDeviceStruct& description) {
        CDevice::Ref device = Create(description);
        device->AddObserver(&notices);
        m_observed.push_back(device);
        return device;
    }

    CDeviceNotices notices;

private:
    std::vector<CDevice::Ref> m_observed;
};

TEST_F(DeviceLoginEntityTest, AQueuedLoginStoresTheSessionAndAnnouncesIt) {
    const CDevice::Ref device = Observed(Description(1));
    InventoryTest::LogCapture capture;
    ASSERT_TRUE(device->AsyncLogin(false));
    ASSERT_TRUE(FlushLoginLoop());

    EXPECT_TRUE(device->IsLogin());
    // Session ids start at 0 after a reset, so 0 is a real session here; -1 is what stands for
    // none.
    EXPECT_EQ(device->GetUserID(), 0);
    EXPECT_EQ(device->GetDChanCount(), 16);
    EXPECT_EQ(device->GetStartDChanNo(), 33u);
    EXPECT_EQ(device->GetPendingLoginCount(), 0);
    // The state numbers as these tests meet them: 2 after a stored login, 3 after a failed one and
    // 4 after a logout.
    EXPECT_EQ(notices.States(), States{2});
    EXPECT_EQ(Cap().GetLoginedCount(), 1u);
    // The key ends with the id and the category that Description(1) gives, 1 and 2001.
    EXPECT_TRUE(Cap().IsLogined(Inventory::CPhysicalResourceLoginManager::DeviceKey(0, 1, 2001)));
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo", "[Exec][Device::AsyncLogin] time ["));
    EXPECT_TRUE(capture.Contains(
        "ClientInventoryInfo",
        "[SetLoginData][CTraditionalEncodeDevice::SetLoginData] login device success, device id: 1, device ip: 10.0.0.5"));
    // Searches all captured lines, so a log line added to the login path fails here if it prints
    // the password.
    EXPECT_TRUE(capture.NoLineContains(kPassword));
}

// The simulator is made to refuse with a given error. Errors 153, 1 and 2100 must end the cyclic
// login, while 7 must leave it on; in all four cases one notice with state 3 goes out.
TEST_F(DeviceLoginEntityTest, AFailedQueuedLoginAnnouncesTheErrorAndDecidesAboutRetries) {
    struct Case {
        std::uint32_t sdkError;
        bool retried;
    };
    for (const Case c : {Case{153, false}, Case{1, false}, Case{2100, false}, Case{7, true}}) {
        SCOPED_TRACE(c.sdkError);
        auto refusing = SimDevice();
        refusing.forcedLoginError = c.sdkError;
        Sim().SetDevice("10.0.0.6", kPort, refusing);
        // The id is built from the error, giving 155, 3, 2102 and 9. Each pass thus creates a new
        // device with a fresh retry flag instead of updating the one before.
        const CDevice::Ref device = Observed(Description(2 + c.sdkError, "10.0.0.6"));
        notices.Forget();
        ASSERT_TRUE(device->AsyncLogin(true));
        ASSERT_TRUE(FlushLoginLoop());
        EXPECT_FALSE(device->IsLogin());
        EXPECT_EQ(device->IsNeedCycleLogin(), c.retried);
        ASSERT_EQ(notices.States(), States{3});
        const auto error = notices.All()[0]->GetVal_error_code_();
        // The SDK's error becomes the third part of the code: a forced 7 arrives as (2, 1, 7).
        EXPECT_EQ(error, Wren::Base::Error::ErrorCode(2, 1, static_cast<int>(c.sdkError)));
    }
}

TEST_F(DeviceLoginEntityTest, AThirdPendingLoginIsRefusedAndTheCountFallsBack) {
    const CDevice::Ref device = Create(Description(1));
    {
        // While the gate holds, no login can finish and lower the count, so it goes from 0 to 1 to
        // 2 and the third call is refused with 2114. Without the gate the first login might be
        // done before the third is asked for.
        CLoginLoopGate gate;
        ASSERT_TRUE(gate.Holding());
        EXPECT_TRUE(device->AsyncLogin(false));
        EXPECT_TRUE(device->AsyncLogin(false));
        EXPECT_FALSE(device->AsyncLogin(false));
        EXPECT_EQ(Wren::Base::Error::GetLastError(), Wren::Base::Error::ErrorCode(2, 20, 2114));
        EXPECT_TRUE(device->AsyncLogin(true)) << "a priority login is not counted";
        EXPECT_EQ(device->GetPendingLoginCount(), 2);
    }
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_EQ(device->GetPendingLoginCount(), 0) << "the queued logins behind the first found it logged in";
    // Three logins were queued, two counted and one with priority, but just the first reaches the
    // SDK.
    EXPECT_EQ(Sim().LoginAttempts().size(), 1u);
    EXPECT_EQ(Sim().OpenSessionCount(), 1u);

    // With a session open the call is refused at once, with 2112 instead of the 2114 of a full
    // queue.
    EXPECT_FALSE(device->AsyncLogin(false));
    EXPECT_EQ(Wren::Base::Error::GetLastError(), Wren::Base::Error::ErrorCode(2, 20, 2112));
}

TEST_F(DeviceLoginEntityTest, AQueuedLoginNeverOverwritesASessionASynchronousLoginOpened) {
    const CDevice::Ref device = Observed(Description(1));
    {
        CLoginLoopGate gate;
        // Queued before the synchronous login, since a device that is already logged in refuses
        // AsyncLogin. The gate then keeps it waiting while Login runs on this thread and opens
        // session 0.
        ASSERT_TRUE(device->AsyncLogin(false));
        Wren::Base::Error::ErrorCode err;
        EXPECT_EQ(device->Login(err), 0);
    }
    ASSERT_TRUE(FlushLoginLoop());
    // By now the queued login has had its turn: it kept the session it found, opened no second one
    // and still lowered the pending count.
    EXPECT_EQ(device->GetUserID(), 0);
    EXPECT_EQ(device->GetPendingLoginCount(), 0);
    EXPECT_EQ(Sim().OpenSessionCount(), 1u);
    EXPECT_EQ(notices.States(), States{2}) << "only the synchronous login stored a result";
}

// Three refusals that happen in the call itself, before anything is queued: two access protocols
// and a device that has left the model. Each sets the last error for the caller to read.
TEST_F(DeviceLoginEntityTest, RefusedQueuedLogins) {
    struct Case {
        const char* what;
        std::int32_t protocol;
        bool gone;
        Wren::Base::Error::ErrorCode error;
    };
    const std::vector<Case> cases = {
        {"protocol 5", 5, false, {2, 20, 5}},
        {"protocol 10019", 10019, false, {2, 20, 5}},
        {"left the model", 1, true, {20, 2}},
    };
    ID id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto description = Description(++id);
        description.access_protocol = c.protocol;
        const CDevice::Ref device = Create(description);
        // The device is created normally and marked afterwards, so the refusal comes from its
        // state and not from its description.
        if (c.gone) {
            device->MarkNotAlive();
        }
        EXPECT_FALSE(device->AsyncLogin(true));
        EXPECT_EQ(Wren::Base::Error::GetLastError(), c.error);
    }
    // The flush makes the next check meaningful: a login queued by mistake would have reached the
    // simulator by now.
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_TRUE(Sim().LoginAttempts().empty());
}

// State 2 does not imply a session: the login counts as stored, yet the user id stays -1 and the
// cap has no entry for the device.
TEST_F(DeviceLoginEntityTest, ADeviceOfAnotherCompanyIsStoredAsLoggedInWithoutAnSdkCall) {
    auto description = Description(1);
    description.company_type = 999;
    const CDevice::Ref device = Observed(description);
    ASSERT_TRUE(device->AsyncLogin(false));
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_TRUE(Sim().LoginAttempts().empty());
    EXPECT_EQ(notices.States(), States{2});
    EXPECT_EQ(device->GetUserID(), -1);
    EXPECT_EQ(Cap().GetLoginedCount(), 0u) << "no session, no place in the cap";
}

// The returned id alone does not tell the outcomes apart. Protocols 0, 2, 3 and 5 all give -1: 0
// without error or notice, 2 without error but with a state 2 notice, 3 and 5 with error (2, 20,
// 5).
TEST_F(DeviceLoginEntityTest, SynchronousLoginsByAccessProtocol) {
    struct Case {
        const char* what;
        std::int32_t protocol;
        std::int64_t userId;
        Wren::Base::Error::ErrorCode err;
        std::size_t sdkAttempts;
        States states;
    };
    const std::vector<Case> cases = {
        {"SDK device", 1, 0, {}, 1, {2}},
        {"protocol 0: nothing", 0, -1, {}, 0, {}},
        {"another maker: an empty success", 2, -1, {}, 0, {2}},
        {"protocol 3", 3, -1, {2, 20, 5}, 0, {}},
        {"protocol 5", 5, -1, {2, 20, 5}, 0, {}},
    };
    ID id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim().Reset();
        Sim().SetDevice("10.0.0.5", kPort, SimDevice());
        auto description = Description(++id);
        description.access_protocol = c.protocol;
        const CDevice::Ref device = Observed(description);
        notices.Forget();
        Wren::Base::Error::ErrorCode err;
        EXPECT_EQ(device->Login(err), c.userId);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(Sim().LoginAttempts().size(), c.sdkAttempts);
        EXPECT_EQ(notices.States(), c.states);
    }
}

TEST_F(DeviceLoginEntityTest, AFailedSynchronousLoginSendsNoNoticeAndKeepsTheRetryFlag) {
    auto locked = SimDevice();
    locked.forcedLoginError = 153;
    Sim().SetDevice("10.0.0.5", kPort, locked);
    const CDevice::Ref device = Observed(Description(1));
    Wren::Base::Error::ErrorCode err;
    EXPECT_EQ(device->Login(err), -1);
    EXPECT_EQ(err, Wren::Base::Error::ErrorCode(2, 1, 153));
    EXPECT_EQ(Wren::Base::Error::GetLastError(), err);
    // A queued login that fails with 153 clears this flag; the synchronous one leaves it set and
    // reports through its return value and the error alone.
    EXPECT_TRUE(device->IsNeedCycleLogin());
    EXPECT_EQ(notices.States(), States{});

    device->MarkNotAlive();
    // For a device out of the model Login returns 0 and does not write to the error it was given.
    // The refusal shows in the last error, (20, 2), so a caller must look there and not at the
    // returned 0.
    Wren::Base::Error::ErrorCode untouched;
    EXPECT_EQ(device->Login(untouched), 0);
    EXPECT_EQ(untouched, Wren::Base::Error::ErrorCode());
    EXPECT_EQ(Wren::Base::Error::GetLastError(), Wren::Base::Error::ErrorCode(20, 2));
}

TEST_F(DeviceLoginEntityTest, TheNetworkMethodFollowsTheLoginOutcome) {
    struct Case {
        const char* what;
        std::string address;
        std::uint32_t forcedError;
        std::int32_t network;
    };
    // The name is known but has no addresses, so the login fails before there is anything to
    // connect to.
    ASSERT_TRUE(Hosts().SetAddresses("nowhere.site", {}));
    const std::vector<Case> cases = {
        {"success", "10.0.0.5", 0, 1},
        {"connect failure after an address was tried", "10.0.0.5", 7, 2},
        {"other failure", "10.0.0.5", 153, 3},
        {"failure before any address", "nowhere.site", 0, 3},
    };
    ID id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = SimDevice();
        device.forcedLoginError = c.forcedError;
        Sim().SetDevice("10.0.0.5", kPort, device);
        auto description = Description(++id, c.address);
        // All devices start with network method 3. A success must turn it into 1 and a connect
        // failure with error 7 into 2, while the other two failures must end at 3.
        description.device_network = 3;
        const CDevice::Ref held = Create(description);
        ASSERT_TRUE(held->AsyncLogin(true));
        ASSERT_TRUE(FlushLoginLoop());
        EXPECT_EQ(held->GetDeviceNetwork(), c.network);
    }
}

TEST_F(DeviceLoginEntityTest, TheDeviceIpManagerKeepsTheAddressOnlyWhenItDiffersFromTheConfiguredOne) {
    ASSERT_TRUE(Hosts().SetAddresses("recorder.site", {"10.2.0.9"}));
    Sim().SetDevice("10.2.0.9", kPort, SimDevice());
    Sim().SetDevice("192.168.1.5", 7000, SimDevice());
    struct Case {
        const char* what;
        std::string address;
        Inventory::LoginParam::LanAddressList lan;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"own numeric address", "10.0.0.5", {}, ""},
        {"through a LAN address", "10.0.0.5", {{"192.168.1.5", 7000}}, "192.168.1.5"},
        {"host name", "recorder.site", {}, "10.2.0.9"},
    };
    ID id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto description = Description(++id, c.address);
        description.login_param.lan_ip_port = c.lan;
        const CDevice::Ref device = Create(description);
        // An old entry is planted before the login, so the empty result expected in the first case
        // proves that the entry was removed and not just that none was written.
        Addresses().AddIP(id, "stale");
        Wren::Base::Error::ErrorCode err;
        // The simulator is not reset between the cases and their sessions add up, so the check is
        // for any session and not for a certain id.
        EXPECT_NE(device->Login(err), -1);
        EXPECT_EQ(Addresses().GetIP(id), c.kept);
    }
}

// A logout has two halves. The session id and the place in the cap go during the call, on the
// caller's thread; the SDK logout and the notice follow on the login loop, hence the flush between
// the two groups of checks.
TEST_F(DeviceLoginEntityTest, LogoutClosesTheSessionOnTheLoginLoopAndTellsTheObservers) {
    const CDevice::Ref device = Observed(Description(1));
    Wren::Base::Error::ErrorCode err;
    ASSERT_EQ(device->Login(err), 0);
    notices.Forget();

    device->Logout(true);
    EXPECT_FALSE(device->IsLogin()) << "the session id goes at once";
    EXPECT_EQ(Cap().GetLoginedCount(), 0u);
    ASSERT_TRUE(FlushLoginLoop());
    const auto logouts = Sim().Logouts();
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].userId, 0);
    // The SDK logout must run on the login loop's thread, not on the thread that called Logout.
    EXPECT_EQ(logouts[0].thread, Inventory::CMessageLoopForDeviceLogin::Instance().GetRunThreadID());
    EXPECT_EQ(notices.States(), States{4});

    device->Logout(false);  // nothing open: nothing happens
    EXPECT_EQ(Sim().Logouts().size(), 1u);
    EXPECT_EQ(notices.States(), States{4});
}

TEST_F(DeviceLoginEntityTest, AnotherMakersDeviceWithoutASessionIsNotLoggedOut) {
    auto description = Description(1);
    description.access_protocol = 2;
    const CDevice::Ref device = Observed(description);
    Wren::Base::Error::ErrorCode err;
    // The -1 is no failure here, since such a device gets no session. For that reason the Logout
    // below has nothing to close and sends no notice.
    EXPECT_EQ(device->LoginOtherMakerDevice(err), -1);
    notices.Forget();
    device->Logout(true);
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_EQ(notices.States(), States{});
    EXPECT_TRUE(Sim().Logouts().empty());

    const CDevice::Ref sdkDevice = Create(Description(2));
    // The same -1 for an SDK device is a refusal; the error code is what separates the two.
    EXPECT_EQ(sdkDevice->LoginOtherMakerDevice(err), -1);
    EXPECT_EQ(err, Wren::Base::Error::ErrorCode(2, 20, 5));
}

// Logout is refused once the device has left the model, so the session it still has must be closed
// when the device is destroyed.
TEST_F(DeviceLoginEntityTest, ADestroyedDeviceClosesItsSessionAndLeavesTheCap) {
    {
        CDevice::Ref device = Create(Description(1));
        Wren::Base::Error::ErrorCode err;
        ASSERT_EQ(device->Login(err), 0);
        device->MarkNotAlive();
        device->Logout(false);
        EXPECT_TRUE(device->IsLogin()) << "a device out of the model refuses Logout";
        // Drops the manager's reference; the local one ends with the scope. The final checks stand
        // after the brace because the device may live until then.
        Devices().UninitManager();
        ASSERT_TRUE(FlushLoginLoop());
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    }
    EXPECT_EQ(Sim().OpenSessionCount(), 0u);
    EXPECT_EQ(Cap().GetLoginedCount(), 0u);
}

// Four threads make 50 queued attempts each. Thread 0 also logs out every fifth round, 10 times in
// all, and thread 1 logs in synchronously every seventh, 8 times, so logins of both kinds meet
// logouts.
TEST_F(DeviceLoginEntityTest, ConcurrentQueuedLoginsAndLogoutsKeepThePendingCountAndSessionsExact) {
    const CDevice::Ref device = Create(Description(1));
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                if (device->AsyncLogin(false)) {
                    accepted.fetch_add(1);
                }
                if (t == 0 && i % 5 == 0) {
                    device->Logout(true);
                }
                Wren::Base::Error::ErrorCode err;
                if (t == 1 && i % 7 == 0) {
                    device->Login(err);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Flushed after all threads are joined, when nothing new can be queued; an earlier flush could
    // leave logins pending and the count above 0.
    ASSERT_TRUE(FlushLoginLoop());
    // Makes sure the test did some work: had all queued logins been refused, the checks below
    // would pass without meaning.
    EXPECT_GT(accepted.load(), 0);
    EXPECT_EQ(device->GetPendingLoginCount(), 0);
    // Whether the device ends logged in depends on timing, so both ends are allowed, but the
    // simulator's open sessions must agree with the device.
    EXPECT_EQ(Sim().OpenSessionCount(), device->IsLogin() ? 1u : 0u) << "no session was leaked or doubled";
}

}  // namespace
}  // namespace DeviceLoginTest
