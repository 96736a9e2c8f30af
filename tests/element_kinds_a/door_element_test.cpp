// The door: its device type as built, what each setter notices and reports
// (only on a real change, notice and record in the order the door sends
// them), SetBasicInfor, the alarm fields and the rename of a dead door.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KindsFixture.h"
#include "support/LogCapture.h"

namespace ElementKindsTest {
namespace {

using Inventory::CDoorElement;
using Inventory::DoorStruct;

constexpr ID kDoor = 7;

DoorStruct DoorRecord(bool online = true) {
    DoorStruct record;
    record.element_attribute = ElementAttribute(kDoor, "door", online, comm_method::RESOURCE_DOOR);
    record.door_attribute.policy_state = 1;
    record.door_attribute.policy_state_out = 1;
    record.door_attribute.policy_state_in = 1;
    record.door_attribute.access_point_ability = {1};
    return record;
}

class CDoorTest : public CElementKindsTest {
protected:
    CDoorElement::Ref WatchedDoor(const DoorStruct& record = DoorRecord()) {
        CDoorElement::Ref door(new CDoorElement(record));
        Watch<CDoorRecorder>(door, comm_method::RESOURCE_DOOR);
        return door;
    }
};

// ---- State inputs and what they send ------------------------------------------

struct DoorCase {
    const char* what;
    std::function<void(CDoorElement&)> setup;  // before the journal is cleared
    std::function<void(CDoorElement&)> input;
    std::vector<std::string> sent;
};

// Names the case in failure messages.
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.what; }

class CDoorInputTest : public CDoorTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(CDoorInputTest, SendsWhatTheChangeCalls) {
    const DoorCase& input = GetParam();
    auto door = WatchedDoor();
    if (input.setup) {
        input.setup(*door);
    }
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    journal.Clear();

    input.input(*door);

    EXPECT_EQ(Settled(), input.sent) << input.what;
}

const auto kNothing = std::vector<std::string>{};
const auto kStatusNotice = std::vector<std::string>{"notice 7 4"};
const auto kWithCamera = [](CDoorElement& door) { door.SetRelatedCamera({3}); };

INSTANTIATE_TEST_SUITE_P(
    Inputs, CDoorInputTest,
    ::testing::Values(
        DoorCase{"new name", nullptr, [](CDoorElement& d) { EXPECT_TRUE(d.SetNickName("gate")); },
                 {"notice 7 2", "record 7 2 gate 1 1001 "}},
        DoorCase{"same name", nullptr, [](CDoorElement& d) { EXPECT_TRUE(d.SetNickName("door")); }, kNothing},
        DoorCase{"offline without cameras", nullptr, [](CDoorElement& d) { EXPECT_TRUE(d.SetOnlineStatus(false)); },
                 {"notice 7 1", "record 7 1  2 1001 "}},
        DoorCase{"offline with cameras", kWithCamera,
                 [](CDoorElement& d) { EXPECT_TRUE(d.SetOnlineStatus(false)); },
                 {"notice 7 1", "record 7 1  12 1001 "}},
        DoorCase{"online again", [](CDoorElement& d) { d.SetOnlineStatus(false); },
                 [](CDoorElement& d) { EXPECT_TRUE(d.SetOnlineStatus(true)); },
                 {"notice 7 0", "record 7 1  1 1001 "}},
        DoorCase{"online unchanged", nullptr, [](CDoorElement& d) { EXPECT_FALSE(d.SetOnlineStatus(true)); },
                 kNothing},
        DoorCase{"first cameras, online", nullptr, [](CDoorElement& d) { d.SetRelatedCamera({1, 2}); },
                 {"record 7 1  11 1001 ", "notice 7 3"}},
        DoorCase{"first cameras, offline", [](CDoorElement& d) { d.SetOnlineStatus(false); },
                 [](CDoorElement& d) { d.SetRelatedCamera({1}); }, {"record 7 1  12 1001 ", "notice 7 3"}},
        DoorCase{"same cameras", [](CDoorElement& d) { d.SetRelatedCamera({1, 2}); },
                 [](CDoorElement& d) { d.SetRelatedCamera({1, 2}); }, kNothing},
        DoorCase{"cameras reordered", [](CDoorElement& d) { d.SetRelatedCamera({1, 2}); },
                 [](CDoorElement& d) { d.SetRelatedCamera({2, 1}); }, {"notice 7 3"}},
        DoorCase{"cameras gone", kWithCamera, [](CDoorElement& d) { d.SetRelatedCamera({}); },
                 {"record 7 1  1 1001 ", "notice 7 3"}},
        DoorCase{"magnet", nullptr, [](CDoorElement& d) { d.SetMagnetState(true); }, kStatusNotice},
        DoorCase{"magnet unchanged", nullptr, [](CDoorElement& d) { d.SetMagnetState(false); }, kNothing},
        DoorCase{"lock", nullptr, [](CDoorElement& d) { d.SetLockState(true); }, kStatusNotice},
        DoorCase{"lock unchanged", nullptr, [](CDoorElement& d) { d.SetLockState(false); }, kNothing},
        DoorCase{"policy", nullptr, [](CDoorElement& d) { d.SetPolicyState(2); }, kStatusNotice},
        DoorCase{"policy unchanged", nullptr, [](CDoorElement& d) { d.SetPolicyState(1); }, kNothing},
        DoorCase{"policy 0", nullptr, [](CDoorElement& d) { d.SetPolicyState(0); }, kNothing},
        DoorCase{"exit policy", nullptr, [](CDoorElement& d) { d.SetPolicyStateOut(-1); }, kStatusNotice},
        DoorCase{"exit policy 0", nullptr, [](CDoorElement& d) { d.SetPolicyStateOut(0); }, kNothing},
        DoorCase{"entry policy", nullptr, [](CDoorElement& d) { d.SetPolicyStateIn(3); }, kStatusNotice},
        DoorCase{"entry policy 0", nullptr, [](CDoorElement& d) { d.SetPolicyStateIn(0); }, kNothing},
        DoorCase{"alarm", nullptr,
                 [](CDoorElement& d) {
                     d.SetAlarmState(true);
                     d.SetAlarmEventType(7);
                 },
                 kNothing},
        DoorCase{"deleted", nullptr, [](CDoorElement& d) { d.NotifyDoorDeleteState(); }, {"notice 7 5"}},
        DoorCase{"login succeeded", nullptr, [](CDoorElement& d) { d.SendDeviceLoginState(true); }, {"notice 7 6"}},
        DoorCase{"login failed", nullptr, [](CDoorElement& d) { d.SendDeviceLoginState(false); }, {"notice 7 7"}}));

TEST_F(CDoorTest, PoliciesOfZeroLeaveTheStoredValues) {
    auto door = WatchedDoor();
    door->SetPolicyState(0);
    door->SetPolicyStateOut(0);
    door->SetPolicyStateIn(0);
    EXPECT_EQ(door->GetPolicyState(), 1);
    EXPECT_EQ(door->GetPolicyStateOut(), 1);
    EXPECT_EQ(door->GetPolicyStateIn(), 1);
    door->SetPolicyStateIn(4);
    EXPECT_EQ(door->GetPolicyStateIn(), 4);
    EXPECT_EQ(door->GetPolicyState(), 1);
}

TEST_F(CDoorTest, RenameNoticeCarriesTheNewName) {
    auto door = WatchedDoor();
    door->SetNickName("gate");
    Settled();
    ASSERT_EQ(journal.Notices().size(), 1u);
    EXPECT_EQ(journal.Notices()[0]->GetVal_strName(), "gate");
    EXPECT_EQ(door->GetDoorElementName(), "gate");
    EXPECT_EQ(door->GetDoorElementID(), kDoor);
}

TEST_F(CDoorTest, RelatedCamerasAreLoggedEveryTime) {
    auto door = WatchedDoor();
    InventoryTest::LogCapture capture;
    door->SetRelatedCamera({1, 2});
    door->SetRelatedCamera({1, 2});
    EXPECT_EQ(capture.CountContaining("vcCameras camera id:"), 4u);
}

TEST_F(CDoorTest, RenameOfADeadDoorFailsWithLastError20_2) {
    auto door = WatchedDoor();
    door->MarkNotAlive();
    EXPECT_FALSE(door->SetNickName("gate"));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetMainError(), 20);
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 2);
    EXPECT_EQ(door->GetName(), "door");
    EXPECT_TRUE(Settled().empty());
}

TEST_F(CDoorTest, ClearingTheAlarmClearsItsEventType) {
    auto door = WatchedDoor();
    EXPECT_FALSE(door->GetAlarmState());
    EXPECT_EQ(door->GetAlarmEventType(), -1);
    door->SetAlarmState(true);
    door->SetAlarmEventType(7);
    EXPECT_TRUE(door->GetAlarmState());
    EXPECT_EQ(door->GetAlarmEventType(), 7);
    door->SetAlarmState(false);
    EXPECT_FALSE(door->GetAlarmState());
    EXPECT_EQ(door->GetAlarmEventType(), -1);
}

// ---- Construction: the device type ----------------------------------------------

struct DeviceTypeCase {
    std::vector<unsigned int> element_abilities;
    std::int32_t record_type;
    std::vector<std::int32_t> access_point_abilities;
    std::int32_t built_type;
};

// Names the case in failure messages.
void PrintTo(const DeviceTypeCase& c, std::ostream* os) {
    *os << "record type " << c.record_type << ", built " << c.built_type;
}

class CDoorDeviceTypeTest : public CDoorTest, public ::testing::WithParamInterface<DeviceTypeCase> {};

TEST_P(CDoorDeviceTypeTest, IsSettledAtConstructionOnly) {
    const DeviceTypeCase& input = GetParam();
    DoorStruct record = DoorRecord();
    record.element_attribute.ability = input.element_abilities;
    record.door_attribute.access_control_device_type =
        static_cast<Inventory::AccessControlDeviceType>(input.record_type);
    record.door_attribute.access_point_ability = input.access_point_abilities;

    CDoorElement::Ref door(new CDoorElement(record));
    EXPECT_EQ(door->GetAccessControlDeviceType(), input.built_type);

    door->SetBasicInfor(record);
    EXPECT_EQ(door->GetAccessControlDeviceType(), input.record_type);
}

INSTANTIATE_TEST_SUITE_P(Records, CDoorDeviceTypeTest,
                         ::testing::Values(DeviceTypeCase{{6}, 105, {}, 101}, DeviceTypeCase{{2, 6}, 100, {1}, 101},
                                           DeviceTypeCase{{6}, 7, {}, 101}, DeviceTypeCase{{}, 100, {}, 105},
                                           DeviceTypeCase{{}, 100, {5, 0}, 105}, DeviceTypeCase{{}, 100, {4}, 100},
                                           DeviceTypeCase{{}, 105, {2}, 100}, DeviceTypeCase{{}, 105, {9}, 105},
                                           DeviceTypeCase{{1}, 7, {}, 7}));

// ---- A later record ------------------------------------------------------------------

TEST_F(CDoorTest, SetBasicInforJudgesEachChangeAgainstWhatIsHeld) {
    auto door = WatchedDoor(DoorRecord(true));
    DoorStruct later = DoorRecord(false);
    later.element_attribute.name = "gate";
    later.element_attribute.related_elements[comm_method::RESOURCE_CAMERA] = {3};
    later.element_attribute.ability = {2, 9};
    later.door_attribute.policy_state = 5;
    later.door_attribute.b_lock_state = true;
    later.door_attribute.access_point_ability = {};
    later.door_attribute.door_status_show_type = {1, 2};
    later.door_attribute.support_preview_card_reader = {4};

    door->SetBasicInfor(later);

    // Name, then cameras (judged while still online), then offline (with the
    // cameras now held).
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 7 2", "record 7 2 gate 1 1001 ", "record 7 1  11 1001 ",
                                                   "notice 7 3", "notice 7 1", "record 7 1  12 1001 "}));
    EXPECT_EQ(door->GetPolicyState(), 5);
    EXPECT_TRUE(door->IsLockState());
    EXPECT_EQ(door->GetAccessControlDeviceType(), Inventory::ACCESS_CONTROL_DEVICE_CONTROLLER);
    std::vector<int> list = {99};
    door->GetDoorStatusShowType(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    door->GetSupportPreviewCardReader(list);
    EXPECT_EQ(list, (std::vector<int>{4}));
    door->GetAccessPointAbility(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(door->CheckAbility(9));
    EXPECT_FALSE(door->IsOnline());
}

TEST_F(CDoorTest, SetBasicInforWithoutCamerasInTheRecordClearsThem) {
    auto door = WatchedDoor();
    door->SetRelatedCamera({3});
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    journal.Clear();

    door->SetBasicInfor(DoorRecord());

    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 7 1  1 1001 ", "notice 7 3"}));
    EXPECT_FALSE(door->IsRelatedCamera());
}

}  // namespace
}  // namespace ElementKindsTest
