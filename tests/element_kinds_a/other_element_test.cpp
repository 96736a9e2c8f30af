// The other element: notices and records filed under the element's own type,
// online records that ignore related cameras, SetBasicInfor's order, and the
// rename of a dead element.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KindsFixture.h"

namespace ElementKindsTest {
namespace {

using Inventory::COtherElement;
using Inventory::OtherElementStruct;

// The expected journal lines spell this id out as 21, so the two must change together.
constexpr ID kOther = 21;

// 2004 is an other-element type the resource-update manager keeps observers
// for, so its records can be watched.
OtherElementStruct OtherRecord(comm_method::ResourceType type = comm_method::RESOURCE_OTHER_ELEMENT_2004) {
    OtherElementStruct record;
    record.element_attribute = ElementAttribute(kOther, "output", true, type);
    record.other_element_attribute.value = 3;
    return record;
}

class COtherElementTest : public CElementKindsTest {
protected:
    // Builds the element from the parts of the record and attaches the recorder under the record's
    // own element type. A test that passes another type therefore also moves the type whose
    // records are watched.
    COtherElement::Ref WatchedOther(const OtherElementStruct& record = OtherRecord()) {
        COtherElement::Ref other(new COtherElement(record.device_attribute, record.element_attribute,
                                                   record.other_element_attribute, record.element_attribute.area_id));
        Watch<COtherRecorder>(other, record.element_attribute.element_type);
        return other;
    }
};

struct OtherCase {
    const char* what;
    // May be null, in which case the input meets the element as WatchedOther made it: online,
    // named "output" and without cameras.
    std::function<void(COtherElement&)> setup;  // before the journal is cleared
    std::function<void(COtherElement&)> input;
    std::vector<std::string> sent;
};

// Names the case in failure messages.
void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.what; }

class COtherInputTest : public COtherElementTest, public ::testing::WithParamInterface<OtherCase> {};

// Each case runs on a fresh element, so no state carries over from one row to the next.
TEST_P(COtherInputTest, SendsWhatTheChangeCalls) {
    const OtherCase& input = GetParam();
    auto other = WatchedOther();
    if (input.setup) {
        input.setup(*other);
    }
    // Notices arrive on another thread. Without this flush, one queued by the setup could land
    // after the journal is cleared and be taken for a result of the input.
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    journal.Clear();

    input.input(*other);

    EXPECT_EQ(Settled(), input.sent) << input.what;
}

// Setup for the rows that start with camera 3 in place; its own record and notice are cleared
// before the input runs.
const auto kWithCamera = [](COtherElement& other) { other.SetRelatedCamera({3}); };

// In the record lines the number before 1001 is 1 for online and 2 for offline, with 10 added in
// records sent by a camera change that leaves cameras. Online changes leave the 10 out: "offline
// with cameras" gives 2, not 12. A camera record is sent only when the list turns from empty to
// filled or back, so going from {3} to {4} gives just the notice. Two spaces in a row mark an
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Inputs, COtherInputTest,
    ::testing::Values(
        OtherCase{"new name", nullptr, [](COtherElement& o) { EXPECT_TRUE(o.SetNickName("siren")); },
                  {"notice 21 2", "record 21 2 siren 1 1001 "}},
        OtherCase{"same name", nullptr, [](COtherElement& o) { EXPECT_TRUE(o.SetNickName("output")); }, {}},
        OtherCase{"offline", nullptr, [](COtherElement& o) { EXPECT_TRUE(o.SetOnlineStatus(false)); },
                  {"notice 21 1", "record 21 1  2 1001 "}},
        OtherCase{"offline with cameras", kWithCamera,
                  [](COtherElement& o) { EXPECT_TRUE(o.SetOnlineStatus(false)); },
                  {"notice 21 1", "record 21 1  2 1001 "}},
        OtherCase{"online with cameras", [](COtherElement& o) {
                      // The element starts online, so the setup has to take it offline first;
                      // otherwise the input would change nothing and return false, as in "online
                      // unchanged".
                      o.SetRelatedCamera({3});
                      o.SetOnlineStatus(false);
                  },
                  [](COtherElement& o) { EXPECT_TRUE(o.SetOnlineStatus(true)); },
                  {"notice 21 0", "record 21 1  1 1001 "}},
        OtherCase{"online unchanged", nullptr, [](COtherElement& o) { EXPECT_FALSE(o.SetOnlineStatus(true)); }, {}},
        OtherCase{"first cameras", nullptr, [](COtherElement& o) { o.SetRelatedCamera({1}); },
                  {"record 21 1  11 1001 ", "notice 21 3"}},
        OtherCase{"cameras gone", kWithCamera, [](COtherElement& o) { o.SetRelatedCamera({}); },
                  {"record 21 1  1 1001 ", "notice 21 3"}},
        OtherCase{"other cameras", kWithCamera, [](COtherElement& o) { o.SetRelatedCamera({4}); },
                  {"notice 21 3"}},
        OtherCase{"same cameras", kWithCamera, [](COtherElement& o) { o.SetRelatedCamera({3}); }, {}}));

TEST_F(COtherElementTest, RecordsAreFiledUnderTheElementsOwnType) {
    // A 1008 element: nothing reaches the listeners of other types for its id.
    auto other = WatchedOther(OtherRecord(comm_method::RESOURCE_ALARM_SUBSYSTEM));
    // Both extra listeners use the element's own id, so only the type can keep its records away
    // from them. The two changes would each have given a record line next to the notice.
    ListenTo(comm_method::RESOURCE_DOOR, kOther);
    ListenTo(comm_method::RESOURCE_CAMERA, kOther);

    EXPECT_TRUE(other->SetOnlineStatus(false));
    EXPECT_TRUE(other->SetNickName("subsystem"));

    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 21 1", "notice 21 2"}));
}

// The order shows in the status numbers. The name goes first, then offline gives status 2, and the
// cameras come last with 12, which is offline plus 10. Cameras applied before the online state
// would have given 11.
TEST_F(COtherElementTest, SetBasicInforAppliesNameOnlineThenCameras) {
    auto other = WatchedOther();
    OtherElementStruct later = OtherRecord();
    later.element_attribute.name = "siren";
    later.element_attribute.b_online = false;
    later.element_attribute.related_elements[comm_method::RESOURCE_CAMERA] = {5, 6};
    later.element_attribute.ability = {8};
    later.other_element_attribute.value = 11;

    other->SetBasicInfor(later);

    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 21 2", "record 21 2 siren 1 1001 ", "notice 21 1",
                                                   "record 21 1  2 1001 ", "record 21 1  12 1001 ",
                                                   "notice 21 3"}));
    // The attribute value and the ability add no journal lines, so they are checked through the
    // getters.
    EXPECT_EQ(other->GetOtherElementAttribute().value, 11u);
    std::vector<ID> cameras;
    EXPECT_TRUE(other->GetRelatedCamera(cameras));
    EXPECT_EQ(cameras, (std::vector<ID>{5, 6}));
    EXPECT_TRUE(other->CheckAbility(8));
}

// The rename must fail without side effects: the old name stays and neither a notice nor a record
// goes out.
TEST_F(COtherElementTest, RenameOfADeadElementFailsWithLastError20_2) {
    auto other = WatchedOther();
    other->MarkNotAlive();
    EXPECT_FALSE(other->SetNickName("siren"));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetMainError(), 20);
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 2);
    EXPECT_EQ(other->GetName(), "output");
    EXPECT_TRUE(Settled().empty());
}

}  // namespace
}  // namespace ElementKindsTest
