// The lifecycle calls: their journal entries, the pools drained and the
// session forgotten at UninitKeystone.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneAuthManager.h"
#include "Keystone/LoginManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "Keystone/ThreadPoolForFastTask.h"
#include "Keystone/ThreadPoolForSlowTask.h"
#include "Keystone/UserCommonManager.h"
#include "NetFixture.h"
#include "WrenBase/CallJournal.h"
#include "WrenBase/Task.h"

namespace KeystoneNetTest {
namespace {

// Records the lifecycle calls through the process-wide journal. Because other tests share that
// journal, it is emptied on both sides of a test and records only in between.
class LifecycleTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        journal.Clear();
        journal.Enable(true);
    }
    void TearDown() override {
        // Recording stops before the base class cleans up, so nothing done there enters the
        // journal.
        journal.Enable(false);
        journal.Clear();
        NetTest::TearDown();
    }
    std::vector<std::string> KeystoneEntries() const {
        std::vector<std::string> entries;
        for (const std::string& entry : journal.Entries()) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test. Entries from other components are dropped.
            if (entry.rfind("Keystone::", 0) == 0) {
                entries.push_back(entry);
            }
        }
        return entries;
    }

    Wren::Base::CCallJournal& journal = Wren::Base::CCallJournal::Instance();
};

TEST_F(LifecycleTest, EachCallIsJournalledInOrder) {
    // The result is not checked and no request is sent, so port 1 needs no server behind it.
    Keystone::InitKeystone(nullptr, ConfigFor(1));
    Keystone::UpdateAfterSwitch();
    Keystone::SwitchLanguale("de-DE");
    Keystone::StopWorking();
    Keystone::UninitKeystone();
    EXPECT_EQ(KeystoneEntries(), (std::vector<std::string>{"Keystone::InitKeystone", "Keystone::UpdateAfterSwitch",
                                                           "Keystone::SwitchLanguale", "Keystone::StopWorking",
                                                           "Keystone::UninitKeystone"}));
    EXPECT_EQ(Keystone::GetCurrentLanguage(), "de-DE");
}

// Counts its own completion. It keeps a reference, so the counter must outlive every posted task.
class CountingTask : public Wren::Base::CTask {
public:
    explicit CountingTask(std::atomic<int>& done) : m_done(done) {}
    void Exec() override {
        // The short pause lets tasks pile up, so that Uninit is likely to find some still waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The counter is atomic because threads of both pools increase it.
        ++m_done;
    }

private:
    std::atomic<int>& m_done;
};

TEST_F(LifecycleTest, UninitRunsEveryQueuedPoolTaskFirst) {
    std::atomic<int> done{0};
    constexpr int kTasksPerPool = 10;
    for (int i = 0; i < kTasksPerPool; ++i) {
        Keystone::CThreadPoolForFastTask::Instance().PostTask(std::make_shared<CountingTask>(done));
        Keystone::CThreadPoolForSlowTask::Instance().PostTask(std::make_shared<CountingTask>(done));
    }
    Keystone::UninitKeystone();
    // Nothing waits between Uninit and this check, so reaching 2 * 10 = 20 requires Uninit to
    // return only after both pools are drained.
    EXPECT_EQ(done.load(), 2 * kTasksPerPool);
}

TEST_F(LifecycleTest, UninitForgetsTheSession) {
    // A configured token is adopted without contacting a server, so this login works with port 1.
    ASSERT_TRUE(Keystone::InitKeystone(
        nullptr, ConfigFor(1, R"("UserName":"viewer","Token":"tok-lifecycle","EncryptKey":)"
                              R"("q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA=")")));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(Keystone::CLoginManager::Instance().Login(error));
    // Permissions and client type are set by hand so that the checks after Uninit start from
    // values that differ from empty ones.
    Keystone::CKeystoneAuthManager::Instance().SetControlPermissionItems({10});
    Keystone::CUserCommonManager::Instance().SetClientType(1);
    ASSERT_TRUE(Keystone::PrivateEncrypt::HasSessionKey());

    Keystone::StopWorking();
    EXPECT_TRUE(Keystone::CLoginManager::Instance().IsLoggedIn());  // only Uninit ends the session

    Keystone::UninitKeystone();
    EXPECT_FALSE(Keystone::CLoginManager::Instance().IsLoggedIn());
    EXPECT_TRUE(Keystone::CLoginManager::Instance().GetHeldToken(0).empty());
    EXPECT_FALSE(Keystone::PrivateEncrypt::HasSessionKey());
    EXPECT_TRUE(Keystone::CUserCommonManager::Instance().GetLoginInfo().user_name.empty());
    EXPECT_TRUE(Keystone::CKeystoneAuthManager::Instance().GetControlPermissionItems().empty());
    EXPECT_EQ(Keystone::CUserCommonManager::Instance().GetClientType(), 1);  // a setting, not the session
}

}  // namespace
}  // namespace KeystoneNetTest
