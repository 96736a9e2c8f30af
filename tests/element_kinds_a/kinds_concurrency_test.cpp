// Readers on other threads while the door and the alarm input take later
// records and state changes: every read sees a whole record (run under
// ThreadSanitizer).

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "KindsFixture.h"

namespace ElementKindsTest {
namespace {

using Inventory::AlarmInputStruct;
using Inventory::CAlarmInputElement;
using Inventory::CDoorElement;
using Inventory::DoorStruct;

class CKindsConcurrencyTest : public CElementKindsTest {};

TEST_F(CKindsConcurrencyTest, ConcurrentReadersWhileRecordsAreReplaced) {
    DoorStruct door = {};
    door.element_attribute = ElementAttribute(7, "door", true, comm_method::RESOURCE_DOOR);
    // Each later SetBasicInfor passes this same struct with its three entries, so the readers can
    // expect size 3 at any moment.
    door.door_attribute.door_status_show_type = {1, 2, 3};
    CDoorElement::Ref doorElement(new CDoorElement(door));
    AlarmInputStruct input = {};
    input.element_attribute = ElementAttribute(12, "zone", true, comm_method::RESOURCE_ALARM_INPUT);
    input.alarm_input_attribute.related_alarm_host_arm = 9;
    // This name and "sub-yard", which the loop alternates with it, both have 8 characters, so the
    // readers can check the length whichever one they get.
    input.alarm_input_attribute.related_alarm_host_name = "sub-hall";
    CAlarmInputElement::Ref inputElement(new CAlarmInputElement(input));

    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            // Kept outside the loop on purpose: a getter that appended instead of replacing would
            // give 6 entries on the second pass.
            std::vector<int> list;
            while (!done.load()) {
                const std::string name = doorElement->GetDoorElementName();
                // rfind with position 0 tests for a prefix, which both the first name "door" and
                // later ones such as "door 17" have.
                EXPECT_TRUE(name.rfind("door", 0) == 0) << name;
                doorElement->GetDoorStatusShowType(list);
                EXPECT_EQ(list.size(), 3u);
                (void)doorElement->GetPolicyState();
                (void)doorElement->IsMagnetState();
                EXPECT_EQ(inputElement->GetRelatedAlarmHostName().size(), 8u);
                (void)inputElement->GetBypassStatus();
                (void)inputElement->GetAlarmInputElementName();
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        // Only this thread touches the struct once the readers run; they go through the element
        // alone.
        door.element_attribute.name = "door " + std::to_string(round);
        door.door_attribute.policy_state = round + 1;
        doorElement->SetBasicInfor(door);
        doorElement->SetMagnetState(round % 2 == 0);
        inputElement->SetRelatedAlarmHostArm(9, round % 2 == 0 ? "sub-hall" : "sub-yard");
        // The remainder steps through the values 0, 1 and 2.
        inputElement->SetBypassStatus(static_cast<Inventory::AlarmInputStatus::BypassStatus>(round % 3));
        inputElement->SetNickName("zone " + std::to_string(round));
    }
    done.store(true);
    for (std::thread& reader : readers) {
        reader.join();
    }
    // The last round is 199 and stores 199 + 1.
    EXPECT_EQ(doorElement->GetPolicyState(), 200);
}

}  // namespace
}  // namespace ElementKindsTest
