// Permission codes: registration, checks with their log lines, the preview
// rule, and the codes going with their site and with their user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Keystone/UserCommonManager.h"
#include "WorkStationFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace WorkStationTest;
using Inventory::CWorkStationManager;

class CPermissionTest : public CWorkStationTest {
protected:
    static CWorkStationManager& Manager() { return CWorkStationManager::Instance(); }

    static void LogIn(const std::string& user, std::int64_t id) {
        Keystone::CUserCommonManager::Instance().SetLoginInfo({user, id});
    }
};

TEST_F(CPermissionTest, ChecksAnswerFromTheRegisteredCodesWithTheirLogLines) {
    struct Case {
        const char* what;
        std::vector<unsigned int> stored;  // empty: nothing registered
        bool registered;
        unsigned int code;
        bool held;
        std::vector<std::string> lines;
    };
    const std::string check = "[CheckPermission]Check Permission resource type:1001, resource id:5, permission type:";
    const std::string special =
        "[CheckPermission]Special treatment for preview(0) permission. If had stream(797 798 799) permission, it is "
        "considered to have preview(0) permission. resource type:1001, resource id:5, permission type:0";
    const Case cases[] = {
        {"held", {3, 12}, true, 12, true, {check + "12"}},
        {"preview through a stream code", {798}, true, 0, true, {check + "0", special}},
        {"preview itself", {0}, true, 0, true, {check + "0"}},
        {"not held", {12}, true, 0, false, {check + "0", special, check + "0 failed[Permission: 12,]"}},
        {"two codes in the failure line", {12, 13}, true, 797, false, {check + "797", check + "797 failed[Permission: 12,13,]"}},
        {"streams are not implied by preview", {0}, true, 797, false, {check + "797", check + "797 failed[Permission: 0,]"}},
        {"nothing registered", {}, false, 0, false, {check + "0", special, check + "0 failed[Permission: ]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Manager().UninitManager();
        if (c.registered) {
            Manager().SetPermission(comm_method::RESOURCE_CAMERA, 5, c.stored);
        }
        InventoryTest::LogCapture capture;
        EXPECT_EQ(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, c.code), c.held);
        EXPECT_EQ(capture.Texts("ClientInventoryInfo"), c.lines);
    }
}

TEST_F(CPermissionTest, ALaterRegistrationReplacesTheListAndAMissingEntryLeavesTheCallersList) {
    Manager().SetPermission(comm_method::RESOURCE_DOOR, 4, {1, 2});
    Manager().SetPermission(comm_method::RESOURCE_DOOR, 4, {3});
    std::vector<unsigned int> codes;
    Manager().GetPermission(codes, comm_method::RESOURCE_DOOR, 4);
    EXPECT_EQ(codes, std::vector<unsigned int>{3});

    std::vector<unsigned int> untouched{7, 8};
    Manager().GetPermission(untouched, comm_method::RESOURCE_DOOR, 5);
    Manager().GetPermission(untouched, comm_method::RESOURCE_CAMERA, 4);
    EXPECT_EQ(untouched, (std::vector<unsigned int>{7, 8}));
}

TEST_F(CPermissionTest, ASiteGrantsItsCodesUntilItIsDeleted) {
    Manager().CreateWorkStation(SiteRecord(6, "east", {797, 20}));
    Manager().SetPermission(comm_method::RESOURCE_CAMERA, 6, {20});
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 20));
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 0));

    Manager().DeleteWorkStation(6);

    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 20));
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 0));
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 6, 20)) << "other resources keep theirs";

    // A site of the same id made again registers its own codes.
    Manager().CreateWorkStation(SiteRecord(6, "east", {21}));
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());  // the old site is destroyed now
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 21));
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 20));
}

TEST_F(CPermissionTest, TheCodesOfAPreviousUserAreNotAnsweredForTheNextOne) {
    LogIn("alice", 11);
    Manager().SetPermission(comm_method::RESOURCE_CAMERA, 5, {797});
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));

    LogIn("bob", 12);
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));
    std::vector<unsigned int> codes{1};
    Manager().GetPermission(codes, comm_method::RESOURCE_CAMERA, 5);
    EXPECT_EQ(codes, std::vector<unsigned int>{1});

    Manager().SetPermission(comm_method::RESOURCE_CAMERA, 6, {798});
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 6, 798));

    LogIn("alice", 11);
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 6, 798)) << "bob's codes went with bob";
}

TEST_F(CPermissionTest, TheSameUserLoggingInAgainKeepsTheCodes) {
    LogIn("alice", 11);
    Manager().SetPermission(comm_method::RESOURCE_CAMERA, 5, {797});

    Keystone::CUserCommonManager::Instance().Reset();  // logged out for a while
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));
    LogIn("alice", 11);
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));
}

}  // namespace
