// The announcement of elements entering and leaving an area: once per
// element until it leaves, the notice state of each type, and the records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaElementsFixture.h"

namespace AreaElementsTest {
namespace {

using Lines = std::vector<std::string>;

class AreaAnnouncementTest : public CAreaElementsTest {};

// The second add is silent because element 10 is still marked as announced. The removal clears the
// mark, so the third add is told again: four calls give three notices, each paired with its
// record.
TEST_F(AreaAnnouncementTest, AnElementIsAnnouncedOnceUntilItLeaves) {
    const CArea::Ref area = Create(7, INVALID_ID, "Lobby");
    Watch(area);
    area->SendAddElementMsg(10, comm_method::RESOURCE_CAMERA);
    area->SendAddElementMsg(10, comm_method::RESOURCE_CAMERA);
    area->SendDeleteElementMsg(10, comm_method::RESOURCE_CAMERA);
    area->SendAddElementMsg(10, comm_method::RESOURCE_CAMERA);
    // A notice line holds area, state and element; a record line adds the element's type at the
    // end.
    EXPECT_EQ(Settled(), (Lines{"notice 7 3 10", "record 7 3 10 1001", "notice 7 4 10", "record 7 4 10 1001",
                                "notice 7 3 10", "record 7 3 10 1001"}));
}

// The mark is kept by type and id together, so door 10 is told although camera 10 already was. The
// notice states differ (3 and 14), while both records carry state 3 and only the type tells them
// apart.
TEST_F(AreaAnnouncementTest, TheSameIdOfAnotherTypeIsAnotherElement) {
    const CArea::Ref area = Create(7, INVALID_ID, "Lobby");
    Watch(area);
    area->SendAddElementMsg(10, comm_method::RESOURCE_CAMERA);
    area->SendAddElementMsg(10, comm_method::RESOURCE_DOOR);
    EXPECT_EQ(Settled(), (Lines{"notice 7 3 10", "record 7 3 10 1001", "notice 7 14 10", "record 7 3 10 1002"}));
}

// Unlike an addition, a removal does not depend on an earlier mark: input 12 was never added, yet
// its notice and record go out.
TEST_F(AreaAnnouncementTest, LeavingIsToldEvenForAnElementNeverAnnounced) {
    const CArea::Ref area = Create(7, INVALID_ID, "Lobby");
    Watch(area);
    area->SendDeleteElementMsg(12, comm_method::RESOURCE_ALARM_INPUT);
    EXPECT_EQ(Settled(), (Lines{"notice 7 8 12", "record 7 4 12 1003"}));
}

TEST_F(AreaAnnouncementTest, EveryTypeIsToldWithItsOwnStates) {
    struct Case {
        int type;
        int added;
        int removed;
    };
    // Types 1004, 1007, 1026 and 2004 share the notice states 17 and 18. The record states are 3
    // and 4 for every type.
    const std::vector<Case> cases = {
        {1001, 3, 4},   {1002, 14, 15}, {1003, 7, 8},   {1004, 17, 18}, {1005, 21, 22}, {1006, 19, 20},
        {7000, 25, 26}, {15000, 23, 24}, {1007, 17, 18}, {1026, 17, 18}, {2004, 17, 18},
    };
    const CArea::Ref area = Create(7, INVALID_ID, "Lobby");
    Watch(area);
    ID element = 100;
    for (const Case& c : cases) {
        // Starting each case with an empty journal keeps the four expected lines free of those of
        // the case before.
        journal.Clear();
        const auto type = static_cast<comm_method::ResourceType>(c.type);
        area->SendAddElementMsg(element, type);
        area->SendDeleteElementMsg(element, type);
        const std::string id = std::to_string(element);
        const std::string code = std::to_string(c.type);
        EXPECT_EQ(Settled(), (Lines{"notice 7 " + std::to_string(c.added) + " " + id, "record 7 3 " + id + " " + code,
                                    "notice 7 " + std::to_string(c.removed) + " " + id,
                                    "record 7 4 " + id + " " + code}))
            << "type " << c.type;
        // Where several types share a state, only the child type in the notice separates them, so
        // it is checked on its own.
        for (const Notice& notice : journal.Notices()) {
            EXPECT_EQ(static_cast<int>(notice->GetVal_id_chlid_Type()), c.type);
        }
        ++element;
    }
}

TEST_F(AreaAnnouncementTest, RecordsCarryTheAreaAndTheElementAndNothingElse) {
    const CArea::Ref area = Create(7, INVALID_ID, "Lobby");
    Watch(area);
    area->SendAddElementMsg(10, comm_method::RESOURCE_OTHER_ELEMENT_1007);
    // Called here for the waiting alone; its lines are not needed, since the journal is read field
    // by field below.
    Settled();
    const std::vector<Record> records = journal.Records();
    ASSERT_EQ(records.size(), 1u);
    const Record& record = records.front();
    EXPECT_EQ(record.id, "7");
    EXPECT_EQ(record.enum_state, 3);
    EXPECT_EQ(record.child_id, "10");
    EXPECT_EQ(record.child_type, 1007);
    EXPECT_TRUE(record.name.empty());
    EXPECT_TRUE(record.other_change_info.empty());
    EXPECT_EQ(record.online_state, 1);
    EXPECT_EQ(journal.Events().back().record_type, 1010);
    const Notice notice = journal.Notices().at(0);
    // The notice names the kind of element in its state (17 in the table above), whereas the
    // record of the same addition holds the general state 3.
    EXPECT_EQ(notice->GetVal_enumState(), Inventory::AreaObserverParam::OTHER_ELEMENT_ADD);
    EXPECT_EQ(notice->GetVal_id_chlid_Type(), comm_method::RESOURCE_OTHER_ELEMENT_1007);
    EXPECT_EQ(notice->GetVal_id_workstation(), INVALID_ID);
}

// Setting a mark answers true only if it was not set yet. Clearing one answers by type rather than
// by id: it is false while the type is unknown to the area, and true afterwards, even for an id
// that was never marked.
TEST_F(AreaAnnouncementTest, MarkingAnswersWhetherItChangedSomething) {
    const CArea::Ref area = Create(7, INVALID_ID, "Lobby");
    EXPECT_FALSE(area->SetSendElementMsg(comm_method::RESOURCE_DOOR, 5, false));  // no door ever announced
    EXPECT_TRUE(area->SetSendElementMsg(comm_method::RESOURCE_DOOR, 5, true));
    EXPECT_FALSE(area->SetSendElementMsg(comm_method::RESOURCE_DOOR, 5, true));
    // Door 6 was never marked; the answer is true because marking door 5 made the type known.
    EXPECT_TRUE(area->SetSendElementMsg(comm_method::RESOURCE_DOOR, 6, false));  // doors are known
    EXPECT_TRUE(area->SetSendElementMsg(comm_method::RESOURCE_DOOR, 5, false));
    // Clearing door 5 made it new again, which is what lets an element be announced a second time
    // after it leaves.
    EXPECT_TRUE(area->SetSendElementMsg(comm_method::RESOURCE_DOOR, 5, true));
    EXPECT_TRUE(Settled().empty());  // marking alone tells nobody
}

}  // namespace
}  // namespace AreaElementsTest
