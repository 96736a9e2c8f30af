// Permission codes: registration, checks with their log lines, the preview
// rule, and the codes going with their site and with their user.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Keystone/UserCommonManager.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/DoorStruct.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "WorkStationFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace WorkStationTest;
using Inventory::CWorkStationManager;

// Registers permission codes by hand or through sites, doors and devices, and asks the one
// CWorkStationManager whether they are held. The codes belong to the user set in
// CUserCommonManager: once another user logs in, the earlier codes are no longer answered, while a
// logout alone keeps them. The base fixture resets both managers around each test, so a test
// begins with no codes and nobody logged in.
class CPermissionTest : public CWorkStationTest {
protected:
    static CWorkStationManager& Manager() { return CWorkStationManager::Instance(); }

    // Replaces the current login directly, with no logout between two users. A user is the pair of
    // name and id.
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
    // These texts hold the type and id that the loop below asks about, RESOURCE_CAMERA and 5, so
    // they must change together with that call.
    const std::string check = "[CheckPermission]Check Permission resource type:1001, resource id:5, permission type:";
    const std::string special =
        "[CheckPermission]Special treatment for preview(0) permission. If had stream(797 798 799) permission, it is "
        "considered to have preview(0) permission. resource type:1001, resource id:5, permission type:0";
    // Lines are expected in the order logged: the check itself, the preview note when code 0 is
    // asked for and not stored, then a failure line listing the stored codes, each followed by a
    // comma. With 12 stored and 0 asked, all three appear. The rule runs one way: 798 grants 0,
    // but 0 does not grant 797.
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
        // Drops the codes of the case before; otherwise "nothing registered" would still find an
        // entry for camera 5.
        Manager().UninitManager();
        if (c.registered) {
            Manager().SetPermission(comm_method::RESOURCE_CAMERA, 5, c.stored);
        }
        // Capturing starts after the setup, so only the lines of the check are compared.
        InventoryTest::LogCapture capture;
        EXPECT_EQ(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, c.code), c.held);
        EXPECT_EQ(capture.Texts("ClientInventoryInfo"), c.lines);
    }
}

TEST_F(CPermissionTest, ALaterRegistrationReplacesTheListAndAMissingEntryLeavesTheCallersList) {
    Manager().SetPermission(comm_method::RESOURCE_DOOR, 4, {1, 2});
    // The second list replaces the first instead of joining it, so {3} is left and not {1, 2, 3}.
    Manager().SetPermission(comm_method::RESOURCE_DOOR, 4, {3});
    std::vector<unsigned int> codes;
    Manager().GetPermission(codes, comm_method::RESOURCE_DOOR, 4);
    EXPECT_EQ(codes, std::vector<unsigned int>{3});

    // The list starts filled to show that a miss does not even clear it. One lookup misses by id
    // and the other by type, so both parts of the key count.
    std::vector<unsigned int> untouched{7, 8};
    Manager().GetPermission(untouched, comm_method::RESOURCE_DOOR, 5);
    Manager().GetPermission(untouched, comm_method::RESOURCE_CAMERA, 4);
    EXPECT_EQ(untouched, (std::vector<unsigned int>{7, 8}));
}

TEST_F(CPermissionTest, ASiteGrantsItsCodesUntilItIsDeleted) {
    // Creating the site registers its codes under RESOURCE_WORKSTATION and its id, with no call to
    // SetPermission.
    Manager().CreateWorkStation(SiteRecord(6, "east", {797, 20}));
    // A camera with the site's own id and code shows that deleting the site removes codes by type
    // and id, not by id alone.
    Manager().SetPermission(comm_method::RESOURCE_CAMERA, 6, {20});
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 20));
    // Code 0 was never registered; the site's 797 implies it.
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 0));

    Manager().DeleteWorkStation(6);

    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 20));
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 0));
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 6, 20)) << "other resources keep theirs";

    // A site of the same id made again registers its own codes.
    Manager().CreateWorkStation(SiteRecord(6, "east", {21}));
    // The first site is destroyed after the second has registered under the same id, and its end
    // must not take the new codes along.
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());  // the old site is destroyed now
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 21));
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_WORKSTATION, 6, 20));
}

TEST_F(CPermissionTest, TheCodesOfAPreviousUserAreNotAnsweredForTheNextOne) {
    LogIn("alice", 11);
    Manager().SetPermission(comm_method::RESOURCE_CAMERA, 5, {797});
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));

    // The login alone makes the old codes unavailable; nothing is cleared by hand.
    LogIn("bob", 12);
    EXPECT_FALSE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));
    // For the new user the entry counts as missing, so the caller's list keeps its 1.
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
    // With nobody logged in the codes are still answered; only a different user makes them go.
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));
    LogIn("alice", 11);
    EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797));
}

TEST_F(CPermissionTest, ARegistrationForAnotherUserDropsTheCodesOfTheFirst) {
    struct Case {
        const char* what;
        const char* name;
        std::int64_t id;
        bool same;
    };
    // Both name and id must match for the codes to stay: alicia with id 11 and alice with id 12
    // each count as another user.
    const Case cases[] = {
        {"the same user", "alice", 11, true},
        {"another name, the same id", "alicia", 11, false},
        {"the same name, another id", "alice", 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Manager().UninitManager();
        LogIn("alice", 11);
        Manager().SetPermission(comm_method::RESOURCE_CAMERA, 5, {797});
        LogIn(c.name, c.id);
        // No check runs between the login and this registration, so the first user's codes must go
        // even when nothing was asked in between.
        Manager().SetPermission(comm_method::RESOURCE_CAMERA, 6, {798});
        EXPECT_TRUE(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 6, 798));
        EXPECT_EQ(Manager().CheckPermission(comm_method::RESOURCE_CAMERA, 5, 797), c.same);
    }
}

// Another user's login drops every code; a resource the next download
// reports again is modified, not made again, and must register its codes
// anew so that the registry agrees with the resource itself.
TEST_F(CPermissionTest, ResourcesModifiedAfterAUserSwitchGrantTheirCodesToTheNewUser) {
    constexpr unsigned int kCode = 797;
    Inventory::DoorStruct door;
    door.element_attribute.element_id = 31;
    door.element_attribute.area_id = 1;
    door.element_attribute.element_type = comm_method::RESOURCE_DOOR;
    door.element_attribute.permission = {kCode};
    Inventory::EncodeDeviceStruct device;
    device.id = 41;
    device.name = "encoder";
    device.permission = {kCode};
    Inventory::CElementManagerInner& elements = Inventory::CElementManagerInner::Instance();
    Inventory::CDeviceManager& devices = Inventory::CDeviceManager::Instance();
    // The fixture's Reset covers neither elements nor devices, so this test sets up the element
    // manager and clears both itself at the end.
    elements.InitManager();

    // The type and id form the key under which the registry is asked, while heldByItself asks the
    // resource object. The two answers are compared after the switch.
    struct Case {
        const char* what;
        comm_method::ResourceType type;
        Inventory::ID id;
        std::function<void()> make;
        std::function<void()> modify;
        std::function<bool()> heldByItself;
    };
    // Each modify passes the same data as its make, so the codes themselves do not change. A
    // modify that registered codes only when they differ would leave the new user without them.
    // The device is checked under its own device_type, not under a fixed resource type.
    const Case cases[] = {
        {"site", comm_method::RESOURCE_WORKSTATION, 6,
         [] { Manager().CreateWorkStation(SiteRecord(6, "east", {kCode})); },
         [] { Manager().ModifyWorkStation(SiteRecord(6, "east", {kCode})); },
         [] { return Manager().FindWorkStationByID(6)->HasPermission(kCode); }},
        {"element", comm_method::RESOURCE_DOOR, 31, [&] { ASSERT_TRUE(elements.CreateDoorElement(door, false)); },
         [&] { ASSERT_TRUE(elements.ModifyDoorElement(door)); },
         [&] { return elements.FindDoorElementByID(31)->HasPermission(kCode); }},
        {"device", static_cast<comm_method::ResourceType>(device.device_type), 41,
         [&] { devices.CreateDevice(device); }, [&] { devices.ModifyDevice(device); },
         [&] { return devices.FindDeviceByID(41)->HasPermission(kCode); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogIn("alice", 11);
        c.make();
        ASSERT_TRUE(Manager().CheckPermission(c.type, c.id, kCode));

        LogIn("bob", 12);
        // Confirms that the registry has lost the code before the modify, so the later success can
        // only come from a new registration.
        ASSERT_FALSE(Manager().CheckPermission(c.type, c.id, kCode)) << "alice's codes went with alice";
        c.modify();
        EXPECT_TRUE(c.heldByItself());
        EXPECT_TRUE(Manager().CheckPermission(c.type, c.id, kCode));
    }
    // The device was given no site id above, and it is removed here through the host site's id.
    devices.DeleteDeviceBySiteID(Inventory::kHostWorkstationID);
    elements.UninitManager();
}

}  // namespace
