// The area manager: creation, modification, deletion, the index operations,
// lookups by id and name, listings, the exact log lines, UnInit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaFixture.h"
#include "support/LogCapture.h"

namespace AreaTest {
namespace {

// Checks the manager by what can be seen from outside: lookups after a change, log lines, messages
// heard by listeners, and the queue of areas waiting to be sent. The two helpers read that queue,
// one as raw text and one as a list of area ids. Creation with notification and modification fill
// the queue, while silent creation leaves it alone.
class AreaManagerTest : public CAreaTest {
protected:
    static std::string PendingMessage() {
        // The marker tells "nothing waiting" from "an empty message was written": GetAreaSendMsg
        // leaves its argument alone when no area is queued.
        std::string message = "untouched";
        Manager().GetAreaSendMsg(message, {1010});
        return message;
    }
    static std::vector<ID> PendingAreas() {
        std::string message;
        Manager().GetAreaSendMsg(message, {1010});
        std::vector<ID> ids;
        // With nothing queued the text stays empty. That is not valid JSON, so it must not reach
        // the parser, whose success is expected below.
        if (message.empty()) {
            return ids;
        }
        Wirelink::CRapidJsonProto document;
        EXPECT_TRUE(document.parse(message));
        // Positions in these paths count from 1, so both loops include the count itself: for two
        // areas they read Areas[1] and Areas[2].
        for (int site = 1; site <= document.get_count("/AreaUpdateFinish/Sites"); ++site) {
            const std::string prefix = "/AreaUpdateFinish/Sites[" + std::to_string(site) + "]/Areas";
            for (int area = 1; area <= document.get_count(prefix); ++area) {
                // An entry without an ID gives -1, which becomes the largest id value. It stays in
                // the list and makes the comparison fail instead of going unnoticed.
                ids.push_back(static_cast<ID>(document.get_int64(prefix + "[" + std::to_string(area) + "]/ID", -1)));
            }
        }
        return ids;
    }
};

TEST_F(AreaManagerTest, InvalidIdIsRefusedWithItsLogLine) {
    // Opened ahead of the four refused calls, which are then expected to log one line each, in
    // call order.
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Manager().CreateArea(AreaRecord(INVALID_ID, INVALID_ID, "x"), true));
    EXPECT_FALSE(Manager().DeleteArea(INVALID_ID));
    Manager().RemoveAreaFromIndex(INVALID_ID);
    EXPECT_FALSE(Manager().AddAreaToIndex(CArea::Ref()));
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryError"),
              (std::vector<std::string>{
                  "[CreateArea][CAreaManager::CreateArea] failed, area_id is invalid",
                  "[DeleteArea][CAreaManager::DeleteArea] failed, area id is invalid",
                  "[RemoveAreaFromIndex][CAreaManager::RemoveAreaFromIndex] failed, area_id is invalid",
                  "[AddAreaToIndex][CAreaManager::AddAreaToIndex] failed, ptr_area is null",
              }));
}

TEST_F(AreaManagerTest, RootCreatedWithNotificationTellsTheSiteAndQueuesTheArea) {
    // A root has no parent area to tell, so its site hears of it. The site has to exist and have a
    // listener before the root is created.
    Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(3));
    ListenTo(11000, "3");
    InventoryTest::LogCapture capture;

    CArea::Ref root = Manager().CreateArea(AreaRecord(7, INVALID_ID, "Root", 3), true);
    ASSERT_TRUE(root);
    EXPECT_EQ(Manager().FindAreaByID(7), root);
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryInfo"),
              (std::vector<std::string>{"[CreateArea][CAreaManager::CreateArea] Success. Area ID: 7"}));
    // The record is addressed to site 3 and names area 7.
    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 3 3 7 1010"}));
    EXPECT_EQ(PendingAreas(), (std::vector<ID>{7}));
}

TEST_F(AreaManagerTest, RootCreatedSilentlyIsListedButNobodyHears) {
    Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(0));
    ListenTo(11000, "0");
    CArea::Ref root = Create(7, INVALID_ID, "Root");
    std::vector<CArea::Ref> roots;
    Manager().GetAllNoParentsAreas(roots, 0);
    EXPECT_EQ(IdsOf(roots), (std::vector<ID>{7}));
    EXPECT_TRUE(Settled().empty());
    // Silent creation skips the queue as well as the messages, so the area would not be part of
    // the next update that is sent.
    EXPECT_EQ(PendingMessage(), "untouched");
}

TEST_F(AreaManagerTest, CreatingAnIndexedIdReturnsItUnchanged) {
    CArea::Ref first = Create(7, INVALID_ID, "Root");
    Watch(first);
    // Creation is no update: for an id already indexed the new record is dropped, even with
    // notification asked for, and the first area comes back. A changed name has to go through
    // ModifyArea.
    CArea::Ref again = Manager().CreateArea(AreaRecord(7, INVALID_ID, "Other"), true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->GetName(), "Root");
    EXPECT_TRUE(Settled().empty());
    EXPECT_EQ(PendingMessage(), "untouched");
}

TEST_F(AreaManagerTest, ChildBeforeItsParentIsRefusedUntilTheParentExists) {
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Create(2, 1, "Child"));
    // A missing parent is no logged error, unlike an invalid id. The caller learns of it only from
    // the empty reference.
    EXPECT_TRUE(ManagerLines(capture, "ClientInventoryError").empty());
    ASSERT_TRUE(Create(1, INVALID_ID, "Parent"));
    CArea::Ref child = Create(2, 1, "Child");
    ASSERT_TRUE(child);
    // A count of 1 after two attempts shows that the refused one left nothing behind at the
    // parent.
    EXPECT_EQ(Manager().FindAreaByID(1)->GetChildAreaCount(), 1u);
}

TEST_F(AreaManagerTest, ModifyOfAnUnknownIdCreatesWithNotification) {
    Create(1, INVALID_ID, "Parent");
    // The child does not exist yet, so its parent is watched: that is where a new child is
    // announced.
    Watch(Manager().FindAreaByID(1));
    EXPECT_TRUE(Manager().ModifyArea(AreaRecord(2, 1, "Child")));
    ASSERT_TRUE(Manager().FindAreaByID(2));
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 1 0 2", "record 1 3 2 1010"}));
    EXPECT_EQ(PendingAreas(), (std::vector<ID>{1, 2}));  // the new area, listed with its ancestor
    // Even a record that cannot be created answers true.
    EXPECT_TRUE(Manager().ModifyArea(AreaRecord(9, 8, "Orphan")));
    EXPECT_FALSE(Manager().FindAreaByID(9));
}

TEST_F(AreaManagerTest, ModifyInPlaceReplacesTheRecordAndQueuesTheArea) {
    Create(1, INVALID_ID, "Parent");
    Create(2, 1, "Child");
    Watch(Manager().FindAreaByID(2));
    EXPECT_TRUE(Manager().ModifyArea(AreaRecord(2, 1, "Renamed")));
    EXPECT_EQ(Manager().FindAreaByID(2)->GetName(), "Renamed");
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 2 31 4294967295", "record 2 2  1001",
                                                    "notice 2 35 4294967295", "record 2 8  1001"}));
    // Only area 2 was changed, but its ancestor is queued with it and listed first.
    EXPECT_EQ(PendingAreas(), (std::vector<ID>{1, 2}));
}

TEST_F(AreaManagerTest, MovingBelowAParentNotIndexedDropsTheArea) {
    Create(1, INVALID_ID, "Parent");
    Create(2, 1, "Child");
    Create(3, 2, "Grandchild");
    // Parent 99 is not indexed, so there is no place for the moved area. Area 2 is dropped
    // together with area 3 below it, and the call still answers true, so the result does not say
    // whether the area survived.
    EXPECT_TRUE(Manager().ModifyArea(AreaRecord(2, 99, "Child")));
    EXPECT_FALSE(Manager().FindAreaByID(2));
    EXPECT_FALSE(Manager().FindAreaByID(3));
    // The old parent lets go of the child as well; otherwise it would keep an area that the index
    // no longer knows.
    EXPECT_EQ(Manager().FindAreaByID(1)->GetChildAreaCount(), 0u);
}

TEST_F(AreaManagerTest, EmptyIndexEntryIsReportedWithTheFullWidthComma) {
    // AddAreaToIndex refuses a null area, so an empty entry has to be put in through the test
    // access.
    Inventory::CAreaManagerTestAccess::PutEmptyIndexEntry(5);
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Manager().ModifyArea(AreaRecord(5, INVALID_ID, "x")));
    // The text is compared byte by byte. The literal is split after \xAC because a hex escape
    // takes in all hex digits that follow, and the "a" of "area" is one of them.
    EXPECT_EQ(capture.Texts("ClientInventoryError"),
              (std::vector<std::string>{"[ModifyArea][CAreaManager::ModifyArea] failed\xA3\xAC"
                                        "area is null"}));
    EXPECT_FALSE(Manager().DeleteArea(5));
}

// Whatever takes an area out of the index, the presence test answers for it
// afresh, also right after it was answered for it (the test remembers the
// last area it found held); an empty index entry is no area held.
TEST_F(AreaManagerTest, APresenceTestAnswersForARemovalAtOnce) {
    struct RemovalCase {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*remove)();
    };
    const RemovalCase cases[] = {
        {"delete", [] { Manager().DeleteArea(6); }},
        {"out of the index", [] { Manager().RemoveAreaFromIndex(6); }},
        {"stop", [] { Manager().UnInit(); }},
    };
    for (const RemovalCase& removal : cases) {
        Create(5, INVALID_ID, "Root");
        Create(6, 5, "Child");
        EXPECT_TRUE(Manager().HoldsArea(5)) << removal.name;
        EXPECT_TRUE(Manager().HoldsArea(6)) << removal.name;
        // Asked twice so that the second answer can come from the remembered area. The miss on 7
        // does not replace it, so the removal hits the very area that is remembered.
        EXPECT_TRUE(Manager().HoldsArea(6)) << removal.name;
        EXPECT_FALSE(Manager().HoldsArea(7)) << removal.name;
        removal.remove();
        EXPECT_FALSE(Manager().HoldsArea(6)) << removal.name;
        // The quick answer has to agree with a real lookup in the index.
        EXPECT_EQ(Manager().HoldsArea(6), static_cast<bool>(Manager().FindAreaByID(6))) << removal.name;
        // After the first two removals area 5 is still indexed, and Create returns it as it is.
        // After the stop it is made anew. The same two lines therefore serve all three cases.
        Create(5, INVALID_ID, "Root");  // and held again
        Create(6, 5, "Child again");
        EXPECT_TRUE(Manager().HoldsArea(6)) << removal.name;
        Manager().UnInit();
        // Runs the delayed tasks of this case now, so that none is left over for the next one,
        // which uses the same ids.
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    }
    Inventory::CAreaManagerTestAccess::PutEmptyIndexEntry(8);
    EXPECT_FALSE(Manager().HoldsArea(8));
}

TEST_F(AreaManagerTest, DeletingAChildQueuesItsParentEvenWhenTheParentRefuses) {
    Create(1, INVALID_ID, "Parent");
    CArea::Ref child = Create(2, 1, "Child");
    // The area stays in the index while the parent no longer knows it, so the parent will have
    // nothing to remove when the deletion asks it to.
    Manager().FindAreaByID(1)->ModifyChildAreaParent(child, false);  // no longer in the parent's list
    InventoryTest::LogCapture capture;

    // False here does not mean that the area is still there. The parent's refusal is reported and
    // logged, but area 2 has left the index and its parent is queued.
    EXPECT_FALSE(Manager().DeleteArea(2));
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryError"),
              (std::vector<std::string>{"[DeleteArea][CAreaManager::DeleteArea] failed"}));
    EXPECT_FALSE(Manager().FindAreaByID(2));
    EXPECT_EQ(PendingAreas(), (std::vector<ID>{1}));
}

TEST_F(AreaManagerTest, DeletingAnUnknownIdIsQuiet) {
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Manager().DeleteArea(5));
    // Both an unknown and an invalid id answer false, but only the invalid one leaves an error
    // line.
    EXPECT_TRUE(ManagerLines(capture, "ClientInventoryError").empty());
}

TEST_F(AreaManagerTest, DeletingARootTellsItsSite) {
    Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(0));
    Create(7, INVALID_ID, "Root");
    ListenTo(11000, "0");
    EXPECT_TRUE(Manager().DeleteArea(7));
    // The same form of record as for a new root, with state 4 in place of 3.
    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 0 4 7 1010"}));
}

TEST_F(AreaManagerTest, IndexKeepsTheFirstAreaOfAnId) {
    CArea::Ref first = Create(7, INVALID_ID, "Root");
    InventoryTest::LogCapture capture;
    // This area is built directly and offered under an id that is taken.
    EXPECT_FALSE(Manager().AddAreaToIndex(CArea::Ref(new CArea(AreaRecord(7, INVALID_ID, "Impostor")))));
    EXPECT_EQ(ManagerLines(capture, "ClientInventoryError"),
              (std::vector<std::string>{"[AddAreaToIndex][CAreaManager::AddAreaToIndex] failed"}));
    EXPECT_EQ(Manager().FindAreaByID(7), first);
    EXPECT_EQ(Manager().FindAreaByName("Root", 0), first);
    // The refusal has to cover the name search too. A name filed before the id was checked would
    // leave "Impostor" findable.
    EXPECT_FALSE(Manager().FindAreaByName("Impostor", 0));
}

TEST_F(AreaManagerTest, SearchByNameGivesTheLowestIdOfTheSiteExactly) {
    Create(20, INVALID_ID, "Gate");
    Create(5, 20, "Gate");
    Create(9, INVALID_ID, "Gate", 1);
    Create(3, INVALID_ID, "gate");
    // Area 20 was created first and is the parent of 5, yet 5 is found: the lowest id wins, not
    // age or place in the tree. Area 9 has the same name but belongs to site 1.
    EXPECT_EQ(Manager().FindAreaByName("Gate", 0)->GetID(), 5u);
    EXPECT_EQ(Manager().FindAreaByName("Gate", 1)->GetID(), 9u);
    EXPECT_EQ(Manager().FindAreaByName("gate", 0)->GetID(), 3u);
    // Names are compared as they are: a trailing blank makes another name, just as a different
    // case does.
    EXPECT_FALSE(Manager().FindAreaByName("Gate ", 0));
    EXPECT_FALSE(Manager().FindAreaByName("Gate", 2));
}

TEST_F(AreaManagerTest, SearchByNameFollowsRenamesMovesAndDeletions) {
    Create(1, INVALID_ID, "Gate");
    Create(2, 1, "Yard");
    // This rename goes through the area and not through the manager, and the name search must
    // follow it all the same.
    Manager().FindAreaByID(2)->SetName("Dock");
    EXPECT_FALSE(Manager().FindAreaByName("Yard", 0));
    EXPECT_EQ(Manager().FindAreaByName("Dock", 0)->GetID(), 2u);

    Manager().ModifyArea(AreaRecord(1, INVALID_ID, "Entrance"));
    EXPECT_FALSE(Manager().FindAreaByName("Gate", 0));
    EXPECT_EQ(Manager().FindAreaByName("Entrance", 0)->GetID(), 1u);

    // Id and name stay while the site changes. The entry under site 0 has to go, or the search
    // would still find the area there.
    Manager().ModifyArea(AreaRecord(1, INVALID_ID, "Entrance", 4));  // now filed under site 4
    EXPECT_FALSE(Manager().FindAreaByName("Entrance", 0));
    EXPECT_EQ(Manager().FindAreaByName("Entrance", 4)->GetID(), 1u);

    Manager().DeleteArea(1);
    EXPECT_FALSE(Manager().FindAreaByName("Entrance", 4));
    EXPECT_FALSE(Manager().FindAreaByName("Dock", 0));
}

TEST_F(AreaManagerTest, StandAloneAreaRenameLeavesTheIndexAlone) {
    Create(1, INVALID_ID, "Gate");
    // Same id as the indexed area, but another object. If a rename went by the id alone, this one
    // would file area 1 under "Copy".
    CArea::Ref copy(new CArea(AreaRecord(1, INVALID_ID, "Gate")));
    copy->SetName("Copy");
    EXPECT_EQ(Manager().FindAreaByName("Gate", 0)->GetID(), 1u);
    EXPECT_FALSE(Manager().FindAreaByName("Copy", 0));
}

TEST_F(AreaManagerTest, TotalsCountTheIndexedAreasOfEachSite) {
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Create(3, 2, "C");
    Create(10, INVALID_ID, "X", 1);
    EXPECT_EQ(Manager().GetAreaTotalNum(0), 3u);
    EXPECT_EQ(Manager().GetAreaTotalNum(1), 1u);
    EXPECT_EQ(Manager().GetAreaTotalNum(2), 0u);
    Manager().DeleteArea(2);
    // Deleting area 2 takes area 3 along, so the total of site 0 falls from 3 to 1.
    EXPECT_EQ(Manager().GetAreaTotalNum(0), 1u);
}

TEST_F(AreaManagerTest, AllAreasOfASiteRunRootByRootInPreOrder) {
    Create(1, INVALID_ID, "A");
    Create(5, INVALID_ID, "E");
    Create(2, 1, "B");
    Create(6, 5, "F");
    Create(3, 2, "C");
    Create(4, 1, "D");
    Create(9, INVALID_ID, "Z", 1);
    // Area 9 belongs to site 1 and is put in by hand, to show that the listing appends to what the
    // caller already has.
    std::vector<CArea::Ref> out{Manager().FindAreaByID(9)};
    Manager().GetAllAreas(out, 0);
    // Each root is followed by its whole sub-tree, and a child's own children come before its
    // siblings: 1, 2, 3 below 2, then 4, and only then 5 and 6. The areas were created in the
    // order 1, 5, 2, 6, 3, 4.
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{9, 1, 2, 3, 4, 5, 6}));
    out.clear();
    Manager().GetAllAreas(out, 7);
    EXPECT_TRUE(out.empty());
}

TEST_F(AreaManagerTest, UnInitEmptiesEverythingAndLeavesTheManagerUsable) {
    Manager().UnInit();  // on an empty manager
    CArea::Ref held = Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    // These three calls fill the send queue, the download flags and the top-area lists, so that
    // the checks after UnInit have something to find missing.
    Manager().AddtoAreaSendMsg(1);
    Manager().SetSiteResourceDown(0, INVALID_ID, comm_method::RESOURCE_DOOR, true);
    Manager().SetTopAreaInfo(0, {Inventory::TopAreaStruct{1, INVALID_ID, 0}});

    Manager().UnInit();
    EXPECT_FALSE(Manager().FindAreaByID(1));
    EXPECT_FALSE(Manager().FindAreaByName("A", 0));
    EXPECT_EQ(Manager().GetAreaTotalNum(0), 0u);
    std::vector<CArea::Ref> roots;
    Manager().GetAllNoParentsAreas(roots, 0);
    EXPECT_TRUE(roots.empty());
    EXPECT_FALSE(Manager().GetSiteResourceIsDown(0, INVALID_ID, comm_method::RESOURCE_DOOR, true));
    std::vector<Inventory::TopAreaStruct> tops;
    EXPECT_FALSE(Manager().GetTopAreas(0, tops));
    EXPECT_EQ(PendingMessage(), "untouched");
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    // The reference keeps the object in memory, but once the delayed task has run the area no
    // longer counts as alive.
    EXPECT_FALSE(held->IsAlive());

    // The id can be used again even though a reference to the old area 1 is still held.
    EXPECT_TRUE(Create(1, INVALID_ID, "A again"));
    EXPECT_EQ(Manager().FindAreaByName("A again", 0)->GetID(), 1u);
}

}  // namespace
}  // namespace AreaTest
