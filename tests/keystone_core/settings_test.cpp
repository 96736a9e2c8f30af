#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Keystone/FrameSystemConfigMgr.h"
#include "Keystone/MultiResourceKey.h"
#include "Keystone/ResourceVersion.h"
#include "Keystone/TimeZoneManager.h"
#include "Keystone/TovikSDKManager.h"
#include "WrenBase/CallJournal.h"
#include "WrenBase/Error.h"

using Keystone::MultiResourceKey;
using Wren::Base::CCallJournal;
using Wren::Base::Error::ErrorCode;

namespace {

class JournalledTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCallJournal::Instance().Clear();
        CCallJournal::Instance().Enable(true);
        Keystone::CTovikSDKManager::Instance().Reset();
        Keystone::CTimeZoneManager::Instance().Reset();
    }
    void TearDown() override {
        CCallJournal::Instance().Enable(false);
        CCallJournal::Instance().Clear();
        Keystone::CTovikSDKManager::Instance().Reset();
        Keystone::CTimeZoneManager::Instance().Reset();
    }
    static std::vector<std::string> Journal() { return CCallJournal::Instance().Entries(); }
};

std::shared_ptr<Keystone::CTovikAccount> Account(const std::string& token) {
    auto account = std::make_shared<Keystone::CTovikAccount>();
    account->SetVal_str_tovik_token(token);
    account->SetVal_str_auth_addr("https://auth.example");
    account->SetVal_str_platform("cloud");
    return account;
}

}  // namespace

TEST_F(JournalledTest, UpdateConfigIsJournalledAndTheDataFolderIsSettable) {
    auto& config = Keystone::CFrameSystemConfigMgr::Instance();
    const std::string original = config.GetClientDataPublicPath();
    EXPECT_FALSE(original.empty());

    const std::size_t before = config.GetUpdateConfigCount();
    config.UpdateConfig();
    config.UpdateConfig();
    EXPECT_EQ(config.GetUpdateConfigCount(), before + 2);
    EXPECT_EQ(Journal(), std::vector<std::string>(2, "CFrameSystemConfigMgr::UpdateConfig"));

    config.SetClientDataPublicPath("/tmp/ks-core-data");
    EXPECT_EQ(config.GetClientDataPublicPath(), "/tmp/ks-core-data");
    config.SetClientDataPublicPath(original);
}

TEST_F(JournalledTest, CloudAccountDownloadKeepsWhatTheServerHasAndGivesCopies) {
    auto& tovik = Keystone::CTovikSDKManager::Instance();
    std::shared_ptr<Keystone::CTovikAccount> account = Account("stale");
    tovik.GetTovikAccount(account);
    EXPECT_EQ(account, nullptr) << "no account before a download";

    tovik.SetServerAccount(Account("token-1"));
    tovik.GetTovikAccount(account);
    EXPECT_EQ(account, nullptr) << "on the server, not downloaded yet";
    ASSERT_TRUE(tovik.DownloadTovikAccount());
    tovik.GetTovikAccount(account);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetVal_str_tovik_token(), "token-1");
    EXPECT_EQ(account->GetVal_str_auth_addr(), "https://auth.example");
    EXPECT_EQ(account->GetVal_str_platform(), "cloud");

    account->SetVal_str_tovik_token("changed by a caller");
    std::shared_ptr<Keystone::CTovikAccount> again;
    tovik.GetTovikAccount(again);
    EXPECT_EQ(again->GetVal_str_tovik_token(), "token-1");

    tovik.SetServerAccount(nullptr);
    ASSERT_TRUE(tovik.DownloadTovikAccount());
    tovik.GetTovikAccount(again);
    EXPECT_EQ(again, nullptr) << "the server no longer has an account";
}

TEST_F(JournalledTest, FailedCloudDownloadSetsThisThreadsLastErrorAndKeepsTheAccount) {
    auto& tovik = Keystone::CTovikSDKManager::Instance();
    tovik.SetServerAccount(Account("kept"));
    ASSERT_TRUE(tovik.DownloadTovikAccount());

    const ErrorCode failure(2, 20, 3002);
    tovik.SetDownloadFailure(failure);
    tovik.SetServerAccount(Account("never fetched"));
    Wren::Base::Error::ClearLastError();
    EXPECT_FALSE(tovik.DownloadTovikAccount());
    EXPECT_EQ(Wren::Base::Error::GetLastError(), failure);
    ErrorCode seenElsewhere(1, 1);
    std::thread([&] { seenElsewhere = Wren::Base::Error::GetLastError(); }).join();
    EXPECT_TRUE(seenElsewhere.IsSuccess());

    std::shared_ptr<Keystone::CTovikAccount> account;
    tovik.GetTovikAccount(account);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetVal_str_tovik_token(), "kept");

    tovik.ClearDownloadFailure();
    EXPECT_TRUE(tovik.DownloadTovikAccount());
    tovik.GetTovikAccount(account);
    EXPECT_EQ(account->GetVal_str_tovik_token(), "never fetched");
}

TEST(ResourceVersion, StartsWithoutAVersionAndZeroIsAVersion) {
    Keystone::CResourceVersion version;
    EXPECT_EQ(version.GetCurrentClientVersion(), -1);
    version.SetCurrentClientVersion(0);
    EXPECT_EQ(version.GetCurrentClientVersion(), 0);
    version.SetCurrentClientVersion(1234);
    EXPECT_EQ(version.GetCurrentClientVersion(), 1234);
    version.Reset();
    EXPECT_EQ(version.GetCurrentClientVersion(), -1);
}

TEST(MultiResourceKey, OrdersByFourthFieldThenTypeThenSiteThirdAndId) {
    // Each row: a key that must sort strictly before the next row's key.
    const std::vector<MultiResourceKey> ascending = {
        MultiResourceKey(9, 9, 9, -1, 9),           // fourth field -1 (signed) first
        MultiResourceKey(0, 0, 0, 0, -5),           // then fourth 0, type -5 (signed)
        MultiResourceKey(0, 0, 0, 0, 3001),         // type before site
        MultiResourceKey(1, 0, 0, 0, 3001),         // site before third field
        MultiResourceKey(1, 0, 1, 0, 3001),         // third field before id
        MultiResourceKey(1, 5, 1, 0, 3001),         //
        MultiResourceKey(1, 5, 0xFFFFFFFF, 0, 3001),  // third field unsigned
        MultiResourceKey(0xFFFFFFFF, 0, 0, 0, 3001),  // site unsigned
        MultiResourceKey(0, 0, 0, 11, 0),
    };
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_TRUE(ascending[i] < ascending[i + 1]) << "row " << i;
        EXPECT_FALSE(ascending[i + 1] < ascending[i]) << "row " << i;
    }
    const MultiResourceKey device(3, 12, 0xFFFFFFFF, -1, 2001);
    EXPECT_FALSE(device < device);
    EXPECT_EQ(device, MultiResourceKey(3, 12, 0xFFFFFFFF, -1, 2001));
    EXPECT_EQ(MultiResourceKey(), MultiResourceKey(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, -1, -1));
}

TEST_F(JournalledTest, TimeZoneCallsAreJournalledAndZonesKeptByKeyEvenWhenNull) {
    auto& zones = Keystone::CTimeZoneManager::Instance();
    const MultiResourceKey first(0, 12, 0xFFFFFFFF, -1, 2001);
    const MultiResourceKey second(1, 12, 0xFFFFFFFF, -1, 2001);

    ErrorCode error(2, 20, 5);
    EXPECT_TRUE(zones.SynBatchGetTimeZone({}, error));
    EXPECT_TRUE(error.IsSuccess());
    EXPECT_TRUE(zones.SynBatchGetTimeZone({first, second, first}, error));
    EXPECT_EQ(zones.GetBatchRequestCount(), 2u);
    EXPECT_EQ(zones.GetLastBatchRequest(), (std::set<MultiResourceKey>{first, second}));

    Keystone::TimeZoneInfor info;
    info.id = 8;
    info.bias = -480;
    info.daylight_date = {3, 5, 0, 2, 0};
    zones.SetTimeZoneInfor(first, std::make_shared<Keystone::CTimeZoneInfor>(info));
    zones.SetTimeZoneInfor(second, nullptr);

    std::shared_ptr<Keystone::CTimeZoneInfor> zone;
    ASSERT_TRUE(zones.GetTimeZoneInfor(first, zone));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetTimeZoneInfor().bias, -480);
    EXPECT_EQ(zone->GetTimeZoneInfor().daylight_date[3], 2);
    EXPECT_TRUE(zones.GetTimeZoneInfor(second, zone));
    EXPECT_EQ(zone, nullptr);
    EXPECT_FALSE(zones.GetTimeZoneInfor(MultiResourceKey(), zone));

    zones.SetTimeZoneInfor(first, nullptr);  // a later parse without a zone replaces it
    ASSERT_TRUE(zones.GetTimeZoneInfor(first, zone));
    EXPECT_EQ(zone, nullptr);
    EXPECT_EQ(zones.GetTimeZoneCount(), 2u);

    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             "CTimeZoneManager::SynBatchGetTimeZone", "CTimeZoneManager::SynBatchGetTimeZone",
                             "CTimeZoneManager::SetTimeZoneInfor", "CTimeZoneManager::SetTimeZoneInfor",
                             "CTimeZoneManager::SetTimeZoneInfor"}));
}
