// The alarm input: what each setter notices (only on a real change, with the
// status fields the state carries), the states that exist only inside a
// sub-system, Modify's order, and that it sends no records.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KindsFixture.h"

namespace ElementKindsTest {
namespace {

using Inventory::AlarmInputStruct;
using Inventory::CAlarmInputElement;
namespace Status = Inventory::AlarmInputStatus;

constexpr ID kInput = 12;
constexpr ID kSubsystem = 9;

AlarmInputStruct InputRecord(ID subsystem = kSubsystem) {
    AlarmInputStruct record;
    record.element_attribute = ElementAttribute(kInput, "zone", false, comm_method::RESOURCE_ALARM_INPUT);
    record.alarm_input_attribute.related_alarm_host_arm = subsystem;
    record.alarm_input_attribute.related_alarm_host_name = "hall";
    record.alarm_input_attribute.bypass_status = static_cast<Status::BypassStatus>(1);
    record.alarm_input_attribute.alarm_host_no = "1:2";
    return record;
}

class CAlarmInputTest : public CElementKindsTest {
protected:
    // An input whose notices go to the journal; its records would too, were
    // there any (1003 and the door's 1002 are both listened to).
    CAlarmInputElement::Ref WatchedInput(const AlarmInputStruct& record = InputRecord()) {
        CAlarmInputElement::Ref input(new CAlarmInputElement(record));
        recorder = &Watch<CAlarmInputRecorder>(input, comm_method::RESOURCE_ALARM_INPUT);
        ListenTo(comm_method::RESOURCE_DOOR, kInput);
        return input;
    }

    // "<state> <bypass> <fault> <alarm> <arming>" per notice.
    std::vector<std::string> Noticed() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return recorder->Lines();
    }

    CAlarmInputRecorder* recorder = nullptr;
};

// ---- State inputs and what they notice ------------------------------------------

struct InputCase {
    const char* what;
    ID subsystem;
    std::function<void(CAlarmInputElement&)> input;
    std::vector<std::string> noticed;
};

// Names the case in failure messages.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.what; }

class CAlarmInputStateTest : public CAlarmInputTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(CAlarmInputStateTest, NoticesWhatTheChangeCallsAndSendsNoRecord) {
    const InputCase& input = GetParam();
    auto element = WatchedInput(InputRecord(input.subsystem));

    input.input(*element);

    EXPECT_EQ(Noticed(), input.noticed) << input.what;
    EXPECT_TRUE(journal.Records().empty()) << input.what;
}

const auto kNone = std::vector<std::string>{};

INSTANTIATE_TEST_SUITE_P(
    Inputs, CAlarmInputStateTest,
    ::testing::Values(
        InputCase{"online", kSubsystem, [](CAlarmInputElement& e) { EXPECT_TRUE(e.SetOnlineStatus(true)); },
                  {"0 -1 0 0 0"}},
        InputCase{"offline unchanged", kSubsystem,
                  [](CAlarmInputElement& e) { EXPECT_FALSE(e.SetOnlineStatus(false)); }, kNone},
        InputCase{"rename", kSubsystem, [](CAlarmInputElement& e) { EXPECT_TRUE(e.SetNickName("zone 2")); },
                  {"4 -1 0 0 0"}},
        InputCase{"same name", kSubsystem, [](CAlarmInputElement& e) { EXPECT_TRUE(e.SetNickName("zone")); }, kNone},
        InputCase{"armed", kSubsystem,
                  [](CAlarmInputElement& e) { e.SetAccessControlGuardStatus(true, static_cast<Status::ArmStatus>(1)); },
                  {"2 -1 0 0 0"}},
        InputCase{"armed twice", kSubsystem,
                  [](CAlarmInputElement& e) {
                      e.SetAccessControlGuardStatus(true, static_cast<Status::ArmStatus>(1));
                      e.SetAccessControlGuardStatus(true, static_cast<Status::ArmStatus>(1));
                  },
                  {"2 -1 0 0 0"}},
        InputCase{"armed, disarmed", kSubsystem,
                  [](CAlarmInputElement& e) {
                      e.SetAccessControlGuardStatus(true, static_cast<Status::ArmStatus>(1));
                      e.SetAccessControlGuardStatus(false, static_cast<Status::ArmStatus>(0));
                  },
                  {"2 -1 0 0 0", "3 -1 0 0 0"}},
        InputCase{"disarmed unchanged", kSubsystem,
                  [](CAlarmInputElement& e) { e.SetAccessControlGuardStatus(false, static_cast<Status::ArmStatus>(0)); },
                  kNone},
        InputCase{"bypass", kSubsystem,
                  [](CAlarmInputElement& e) { e.SetBypassStatus(static_cast<Status::BypassStatus>(2)); },
                  {"5 2 0 0 0"}},
        InputCase{"bypass unchanged", kSubsystem,
                  [](CAlarmInputElement& e) { e.SetBypassStatus(static_cast<Status::BypassStatus>(1)); }, kNone},
        InputCase{"fault", kSubsystem,
                  [](CAlarmInputElement& e) { e.SetFaultStatus(static_cast<Status::FaultStatus>(3)); },
                  {"6 1 3 0 0"}},
        InputCase{"alarm after fault", kSubsystem,
                  [](CAlarmInputElement& e) {
                      e.SetFaultStatus(static_cast<Status::FaultStatus>(3));
                      e.SetAlarmStatus(static_cast<Status::AlarmStatus>(1));
                  },
                  {"6 1 3 0 0", "7 1 3 1 0"}},
        InputCase{"alarm unchanged", kSubsystem,
                  [](CAlarmInputElement& e) { e.SetAlarmStatus(static_cast<Status::AlarmStatus>(0)); }, kNone},
        InputCase{"no sub-system: bypass, fault, alarm", INVALID_ID,
                  [](CAlarmInputElement& e) {
                      e.SetBypassStatus(static_cast<Status::BypassStatus>(2));
                      e.SetFaultStatus(static_cast<Status::FaultStatus>(3));
                      e.SetAlarmStatus(static_cast<Status::AlarmStatus>(1));
                  },
                  kNone},
        InputCase{"detached", kSubsystem, [](CAlarmInputElement& e) { e.SetRelatedAlarmHostArm(INVALID_ID, ""); },
                  {"5 -1 0 0 0"}},
        InputCase{"moved to another sub-system", kSubsystem,
                  [](CAlarmInputElement& e) { e.SetRelatedAlarmHostArm(4, "yard"); }, kNone},
        InputCase{"detectors", kSubsystem,
                  [](CAlarmInputElement& e) {
                      e.SetDetectorConnectStatus(static_cast<Status::DetectorConnectStatus>(1));
                      e.SetDetectorPowerStatus(static_cast<Status::DetectorPowerStatus>(2));
                  },
                  kNone}));

TEST_F(CAlarmInputTest, WithoutASubsystemBypassAndFaultReadAsNone) {
    AlarmInputStruct record = InputRecord(INVALID_ID);
    record.alarm_input_attribute.bypass_status = static_cast<Status::BypassStatus>(2);
    record.alarm_input_attribute.fault_status = static_cast<Status::FaultStatus>(3);
    auto input = WatchedInput(record);
    EXPECT_EQ(input->GetBypassStatus(), -1);
    EXPECT_EQ(input->GetFaultStatus(), 0);

    input->SetRelatedAlarmHostArm(kSubsystem, "hall");
    EXPECT_EQ(input->GetBypassStatus(), 2);
    EXPECT_EQ(input->GetFaultStatus(), 3);
    EXPECT_TRUE(Noticed().empty());
}

TEST_F(CAlarmInputTest, DetachingNoticesTheClearedBypassThenStoresTheSubsystem) {
    AlarmInputStruct record = InputRecord();
    record.alarm_input_attribute.bypass_status = static_cast<Status::BypassStatus>(2);
    auto input = WatchedInput(record);

    input->SetRelatedAlarmHostArm(INVALID_ID, "");
    input->SetRelatedAlarmHostArm(INVALID_ID, "");  // bypass already -1

    EXPECT_EQ(Noticed(), (std::vector<std::string>{"5 -1 0 0 0"}));
    EXPECT_EQ(input->GetRelatedAlarmHostArm(), INVALID_ID);
    EXPECT_EQ(input->GetRelatedAlarmHostName(), "");
    input->SetRelatedAlarmHostArm(kSubsystem, "hall");
    EXPECT_EQ(input->GetBypassStatus(), -1);
}

TEST_F(CAlarmInputTest, TheArmStatusIsStoredEvenWhenTheFlagStays) {
    auto input = WatchedInput();
    input->SetAccessControlGuardStatus(true, static_cast<Status::ArmStatus>(1));
    input->SetAccessControlGuardStatus(true, static_cast<Status::ArmStatus>(4));
    EXPECT_TRUE(input->GetAccessControlGuardStatus());
    EXPECT_EQ(input->GetArmStatus(), 4);
    EXPECT_EQ(Noticed(), (std::vector<std::string>{"2 -1 0 0 0"}));
}

TEST_F(CAlarmInputTest, ModifyAppliesTheRecordInItsOrder) {
    auto input = WatchedInput();
    AlarmInputStruct later = InputRecord(INVALID_ID);
    later.element_attribute.name = "zone 2";
    later.element_attribute.b_online = true;
    later.element_attribute.ability = {5};
    later.alarm_input_attribute.bypass_status = static_cast<Status::BypassStatus>(2);
    later.alarm_input_attribute.fault_status = static_cast<Status::FaultStatus>(1);
    later.alarm_input_attribute.alarm_status = static_cast<Status::AlarmStatus>(3);
    later.alarm_input_attribute.b_arming_enable = true;
    later.alarm_input_attribute.arm_status = static_cast<Status::ArmStatus>(1);
    later.alarm_input_attribute.b_support_guard = true;

    input->Modify(later);

    // Bypass and fault judged while still in the sub-system, then the
    // detachment clears the bypass; the alarm state comes unnoticed.
    EXPECT_EQ(Noticed(), (std::vector<std::string>{"4 -1 0 0 0", "5 2 0 0 0", "6 2 1 0 0", "5 -1 1 0 0",
                                                   "2 -1 0 0 0", "0 -1 0 0 0"}));
    EXPECT_TRUE(journal.Records().empty());
    EXPECT_EQ(input->GetAlarmStatus(), 3);
    EXPECT_EQ(input->GetRelatedAlarmHostArm(), INVALID_ID);
    EXPECT_EQ(input->GetAlarmInputElementName(), "zone 2");
    EXPECT_TRUE(input->GetSupportGuard());
    EXPECT_TRUE(input->CheckAbility(5));
    EXPECT_TRUE(input->IsOnline());
}

TEST_F(CAlarmInputTest, ADeadInputIsStillRenamed) {
    auto input = WatchedInput();
    input->MarkNotAlive();
    EXPECT_TRUE(input->SetNickName("zone 2"));
    EXPECT_EQ(input->GetName(), "zone 2");
    EXPECT_EQ(Noticed(), (std::vector<std::string>{"4 -1 0 0 0"}));
    ASSERT_EQ(journal.Notices().size(), 1u);
    EXPECT_EQ(journal.Notices()[0]->GetVal_strName(), "zone 2");
}

TEST_F(CAlarmInputTest, GettersForwardTheRecord) {
    auto input = WatchedInput();
    EXPECT_EQ(input->GetAlarmInputElementID(), kInput);
    EXPECT_EQ(input->GetAlarmInputNo(), kInput);
    EXPECT_EQ(input->GetAlarmInputID(), 100 + kInput);
    EXPECT_EQ(input->GetAlarmHostNo(), "1:2");
    EXPECT_EQ(input->GetRelatedAlarmHostName(), "hall");
    EXPECT_EQ(input->GetDetectorConnectStatus(), -1);
    EXPECT_EQ(input->GetDetectorPowerStatus(), -1);
    EXPECT_FALSE(input->GetSupportBypass());
}

}  // namespace
}  // namespace ElementKindsTest
