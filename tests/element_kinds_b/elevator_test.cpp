// The elevator and its floors: the notices and records of its state changes,
// the floor states held apart from the floor objects, a modify, and floors
// read and written from several threads at once.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "KindsFixture.h"

namespace KindsTest {
namespace {

using Inventory::CElevatorElement;
using Inventory::CFloorElement;
using Inventory::DoorLockStateType;
using Inventory::DoorOpenPolicyStateType;
using Inventory::ElevatorElementStruct;
using Inventory::FloorElementStruct;

// The journal lines below spell this id out, as in "notice 5" and "record 5".
constexpr ID kElevator = 5;
// Handed to Watched as the type whose records reach the journal; a test that wants notices only
// passes 0 instead.
constexpr int kElevatorType = 1005;

// Most fields follow from the id and name, so a test can work out what to expect: floor 51 named
// "ground" gets remote id 951, guid "guid-ground" and floor number 1. The states are plain ints,
// written as the journal prints them.
FloorElementStruct Floor(ID id, const std::string& name, int lock, int policy) {
    FloorElementStruct floor;
    floor.id = id;
    floor.remote_id = 900 + id;
    floor.guid = "guid-" + name;
    floor.name = name;
    floor.floor_no = id % 10;
    floor.lock_state = static_cast<DoorLockStateType>(lock);
    floor.open_policy = static_cast<DoorOpenPolicyStateType>(policy);
    floor.permission = {1, 2};
    return floor;
}

ElevatorElementStruct ElevatorRecord(const std::string& name, std::vector<FloorElementStruct> floors) {
    ElevatorElementStruct record;
    record.element_attribute = ElementPart(kElevator, name, comm_method::RESOURCE_ELEVATOR);
    record.elevator_attribute.door_control_ability = {1, 2};
    record.elevator_attribute.door_status_show_type = {3};
    record.elevator_attribute.floors = std::move(floors);
    return record;
}

DoorLockStateType Lock(int value) { return static_cast<DoorLockStateType>(value); }
DoorOpenPolicyStateType Policy(int value) { return static_cast<DoorOpenPolicyStateType>(value); }

// Keeps the order in which the elevator lists its floors, so comparing with a vector checks the
// order too.
std::vector<ID> FloorIds(const CElevatorElement& elevator) {
    CElevatorElement::FloorList floors;
    elevator.GetRleatedFloorElements(floors);
    std::vector<ID> ids;
    for (const CFloorElement::Ref& floor : floors) {
        ids.push_back(floor->GetFloorElementID());
    }
    return ids;
}

using CElevatorTest = CKindsTest;

// The steps share one elevator and build on each other, so moving or removing one changes what the
// later ones must expect.
TEST_F(CElevatorTest, StateChangesGiveTheirNoticesAndRecords) {
    // ElementPart makes the elevator offline, which is why the first SetOnlineStatus(true) below
    // counts as a change. The rename record before it carries status 1 all the same.
    const auto elevator =
        Watched<CElevatorElement>(ElevatorRecord("elevator", {Floor(51, "ground", 2, 3), Floor(52, "roof", 0, 4)}),
                                  kElevatorType);
    // Notices about the whole elevator leave the floor invalid, printed as "-", and carry the
    // default lock 0 and policy 4 whatever its floors hold.
    const std::string online = "notice 5 0 name= floor=- lock=0 policy=4";
    const std::string offline = "notice 5 1 name= floor=- lock=0 policy=4";
    const std::string cameras = "notice 5 3 name= floor=- lock=0 policy=4";
    // Record status is 1 online or 2 offline, plus 10 while cameras are related; unlike the other
    // element, online changes include the 10 here. Camera lists are compared in order, so {2, 1}
    // after {1, 2} gives a notice, but no record, since the list stays filled. A floor notice
    // names the floor instead of the elevator and fills the state that did not change with its
    // default: locking 51 prints policy 4 although its policy is 3. Setting the same lock twice
    // sends two notices, while a repeated name or online state sends none.
    RunSteps({
        {"rename", [&] { EXPECT_TRUE(elevator->SetNickName("lift")); },
         {"notice 5 2 name=lift floor=- lock=0 policy=4", "record 5 2 lift 1 1001"}},
        {"same name", [&] { EXPECT_TRUE(elevator->SetNickName("lift")); }, {}},
        {"online without cameras", [&] { EXPECT_TRUE(elevator->SetOnlineStatus(true)); },
         {online, "record 5 1  1 1001"}},
        {"online again", [&] { EXPECT_FALSE(elevator->SetOnlineStatus(true)); }, {}},
        {"cameras appear", [&] { elevator->SetRelatedCamera({1, 2}); }, {"record 5 1  11 1001", cameras}},
        {"same cameras", [&] { elevator->SetRelatedCamera({1, 2}); }, {}},
        {"cameras reordered", [&] { elevator->SetRelatedCamera({2, 1}); }, {cameras}},
        {"offline with cameras", [&] { EXPECT_TRUE(elevator->SetOnlineStatus(false)); },
         {offline, "record 5 1  12 1001"}},
        {"floor locked", [&] { elevator->SetFloorElementLockState(51, Lock(1)); },
         {"notice - 0 name= floor=51 lock=1 policy=4"}},
        {"floor locked again", [&] { elevator->SetFloorElementLockState(51, Lock(1)); },
         {"notice - 0 name= floor=51 lock=1 policy=4"}},
        {"floor policy", [&] { elevator->SetFloorElementPolicyState(52, Policy(2)); },
         {"notice - 0 name= floor=52 lock=0 policy=2"}},
        {"unknown floor", [&] {
             // A floor id the elevator does not hold is ignored by both setters, without a notice.
             elevator->SetFloorElementLockState(99, Lock(1));
             elevator->SetFloorElementPolicyState(99, Policy(1));
         },
         {}},
        {"cameras gone while offline", [&] { elevator->SetRelatedCamera({}); }, {"record 5 1  2 1001", cameras}},
    });
}

TEST_F(CElevatorTest, FloorStatesLiveInTheElevatorNotInTheFloorObjects) {
    const CElevatorElement::Ref elevator(new CElevatorElement(ElevatorRecord("e", {Floor(51, "ground", 2, 3)})));
    // The states start out as those of the floor's record, before any setter has run.
    EXPECT_EQ(elevator->GetFloorElementLockState(51), 2);
    EXPECT_EQ(elevator->GetFloorElementPolicyState(51), 3);

    elevator->SetFloorElementLockState(51, Lock(1));
    elevator->SetFloorElementPolicyState(51, Policy(7));
    EXPECT_EQ(elevator->GetFloorElementLockState(51), 1);
    EXPECT_EQ(elevator->GetFloorElementPolicyState(51), 7);

    // Fetched after both setters, yet it still answers 2 and 3. Code that needs the current state
    // has to ask the elevator, not the floor object.
    const CFloorElement::Ref floor = elevator->FindFloorElementByID(51);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->GetLockState(), 2) << "the floor keeps the state it was made with";
    EXPECT_EQ(floor->GetOpenPolicyState(), 3);
    EXPECT_EQ(floor->GetFloorElementName(), "ground");
    EXPECT_EQ(floor->GetFloorRemoteElementID(), 951u);
    EXPECT_EQ(floor->GetFloorGuid(), "guid-ground");
    EXPECT_EQ(floor->GetFloorNo(), 1u);
    // The entry 42 is there to show that GetPermission replaces the contents of the vector rather
    // than adding to them.
    std::vector<ID> permission{42};
    floor->GetPermission(permission);
    EXPECT_EQ(permission, (std::vector<ID>{1, 2}));
}

TEST_F(CElevatorTest, UnknownFloorsAnswerTheDefaults) {
    const CElevatorElement::Ref elevator(new CElevatorElement(ElevatorRecord("e", {Floor(51, "ground", 2, 3)})));
    EXPECT_FALSE(elevator->FindFloorElementByID(99));
    EXPECT_EQ(elevator->GetFloorElementLockState(99), Inventory::DOOR_LOCK_STATE_DEFAULT);
    EXPECT_EQ(elevator->GetFloorElementPolicyState(99), Inventory::DOOR_OPEN_POLICY_DEFAULT);
    // Pins the numbers behind the names, since the expected journal lines of the other tests write
    // these defaults as 0 and 4.
    EXPECT_EQ(Inventory::DOOR_LOCK_STATE_DEFAULT, 0);
    EXPECT_EQ(Inventory::DOOR_OPEN_POLICY_DEFAULT, 4);
}

// The elevator keeps floor objects and floor records separately, and a state can be read or set
// only where both exist for the id.
TEST_F(CElevatorTest, AFloorNeedsBothItsObjectAndItsRecord) {
    const auto elevator = Watched<CElevatorElement>(ElevatorRecord("e", {Floor(51, "ground", 2, 3)}), 0);
    // New floor objects only: 60 has no record, 51 no object any more.
    elevator->SetRelatedFloorElements({Floor(60, "new", 1, 1)});
    EXPECT_EQ(FloorIds(*elevator), (std::vector<ID>{60}));
    // Neither id has both halves now: 60 has just an object, 51 just a record. All three calls are
    // therefore dropped without a notice.
    elevator->SetFloorElementLockState(60, Lock(3));
    elevator->SetFloorElementPolicyState(60, Policy(3));
    elevator->SetFloorElementLockState(51, Lock(3));
    EXPECT_EQ(Settled(), Lines{});
    // The answers are the defaults, neither the 1 that floor 60 was made with nor the 3 passed to
    // the setters.
    EXPECT_EQ(elevator->GetFloorElementLockState(60), 0);
    EXPECT_EQ(elevator->GetFloorElementPolicyState(60), 4);
    EXPECT_EQ(elevator->GetFloorElementLockState(51), 0) << "the record of 51 is held, its object is not";
}

TEST_F(CElevatorTest, ModifyAppliesNameCamerasFloorsAndOnlineInOrder) {
    const auto elevator = Watched<CElevatorElement>(ElevatorRecord("e", {Floor(51, "ground", 2, 3)}), kElevatorType);
    // Taken before the modify to show later that the floors are exchanged for new objects, not
    // changed in place.
    const CFloorElement::Ref oldGround = elevator->FindFloorElementByID(51);
    // Moves the lock from 2 to 1, so the 5 found after the modify must come from the new record.
    // The notice this sends is thrown away by the next line.
    elevator->SetFloorElementLockState(51, Lock(1));
    Settled();

    ElevatorElementStruct record = ElevatorRecord("lift", {Floor(53, "cellar", 0, 4), Floor(51, "ground2", 5, 6)});
    record.element_attribute.b_online = true;
    record.element_attribute.related_elements[comm_method::RESOURCE_CAMERA] = {7};
    elevator->SetBasicInfor(record);

    // The statuses prove the order. The cameras arrive while the elevator is still offline, giving
    // 12, and going online afterwards gives 11. The other element does it the other way round,
    // with the online state before the cameras. The floors add no line of their own.
    EXPECT_EQ(Settled(), (Lines{"notice 5 2 name=lift floor=- lock=0 policy=4", "record 5 2 lift 1 1001",
                                "record 5 1  12 1001", "notice 5 3 name= floor=- lock=0 policy=4",
                                "notice 5 0 name= floor=- lock=0 policy=4", "record 5 1  11 1001"}));
    // The list follows the new record, with 53 ahead of 51, and is not sorted by id.
    EXPECT_EQ(FloorIds(*elevator), (std::vector<ID>{53, 51}));
    EXPECT_EQ(elevator->GetFloorElementLockState(51), 5) << "the record's states replace the ones set";
    EXPECT_EQ(elevator->GetFloorElementPolicyState(51), 6);
    EXPECT_EQ(oldGround->GetFloorElementName(), "ground") << "a held floor stays as it was";
    EXPECT_EQ(elevator->FindFloorElementByID(51)->GetFloorElementName(), "ground2");
    EXPECT_EQ(elevator->GetElevatorElementName(), "lift");
    EXPECT_EQ(elevator->GetElevatorElementID(), kElevator);
}

// A failed rename sets the last error to 20 and 2, keeps the old name and sends nothing.
TEST_F(CElevatorTest, RenamingARemovedElevatorFails) {
    const auto elevator = Watched<CElevatorElement>(ElevatorRecord("e", {}), kElevatorType);
    elevator->MarkNotAlive();
    EXPECT_FALSE(elevator->SetNickName("other"));
    const Wren::Base::Error::ErrorCode error = Wren::Base::Error::GetLastError();
    EXPECT_EQ(error.GetMainError(), 20);
    EXPECT_EQ(error.GetSubError(), 2);
    EXPECT_EQ(elevator->GetElevatorElementName(), "e");
    EXPECT_EQ(Settled(), Lines{});
}

// Three kinds of thread meet here: readers, one thread that sets floor states, and this one, which
// exchanges the floors underneath both.
TEST_F(CElevatorTest, FloorsReadAndWrittenConcurrently) {
    const CElevatorElement::Ref elevator(
        new CElevatorElement(ElevatorRecord("e", {Floor(51, "a", 0, 4), Floor(52, "b", 0, 4)})));
    constexpr int kRounds = 400;
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                CElevatorElement::FloorList floors;
                elevator->GetRleatedFloorElements(floors);
                for (const CFloorElement::Ref& floor : floors) {
                    EXPECT_FALSE(floor->GetFloorElementName().empty());
                }
                const CFloorElement::Ref found = elevator->FindFloorElementByID(51);
                // A null result is accepted, so the check covers only a floor that was found.
                if (found) {
                    EXPECT_EQ(found->GetFloorElementID(), 51u);
                }
                const int lock = elevator->GetFloorElementLockState(51);
                // Every source of this value stays within 0 to 2: the starting record has 0, the
                // setter gives round % 3, the modify gives 2, and a missing floor answers 0.
                EXPECT_TRUE(lock >= 0 && lock < 3);
                EXPECT_GE(static_cast<int>(elevator->GetFloorElementPolicyState(52)), 0);
                EXPECT_FALSE(elevator->GetElevatorElementName().empty());
            }
        });
    }
    std::thread states([&] {
        for (int round = 0; round < kRounds; ++round) {
            // Floor 52 comes and goes while this runs, so some of the policy calls may meet an
            // unknown floor and do nothing.
            elevator->SetFloorElementLockState(51, Lock(round % 3));
            elevator->SetFloorElementPolicyState(52, Policy(round % 5));
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        // Even rounds exchange only the floor objects, for 51 and 52; odd rounds apply a whole
        // record that has 51 alone. The states thus meet floors with both halves, with one and
        // with none.
        if (round % 2 == 0) {
            elevator->SetRelatedFloorElements({Floor(51, "a" + std::to_string(round), 1, 1), Floor(52, "b", 0, 4)});
        } else {
            elevator->SetBasicInfor(ElevatorRecord("e" + std::to_string(round), {Floor(51, "a", 2, 2)}));
        }
    }
    // The state thread is joined before stop is set, so the readers keep running until both
    // writers have finished.
    states.join();
    stop.store(true);
    for (std::thread& reader : readers) {
        reader.join();
    }
    // Round 399 comes last and is odd, so its modify leaves just floor 51.
    EXPECT_EQ(FloorIds(*elevator), (std::vector<ID>{51}));
    // Lets the notification loop work off whatever the setters queued before the test ends.
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
}

}  // namespace
}  // namespace KindsTest
