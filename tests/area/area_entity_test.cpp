// The area entity: its record, renames, record replacement, custom fields,
// e-map relation, download notices and its pool.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "AreaFixture.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"
#include "WrenBase/Error.h"

namespace AreaTest {
namespace {

using Inventory::AreaCustomField;
using Inventory::CAreaCustomField;

// Drives one area object at a time, some made through the manager and some built directly, and
// checks both its state and what it sends out. Where messages matter, Watch comes after Create and
// before the call under test, so the expected lists hold nothing from the creation. Settled then
// gives notices and records as text in order of arrival, while journal keeps the same items for
// checks field by field.
class AreaEntityTest : public CAreaTest {};

TEST_F(AreaEntityTest, AreaBuiltFromAnIdAloneHasDefaults) {
    CArea::Ref area(new CArea(ID{42}));
    EXPECT_EQ(area->GetID(), 42u);
    EXPECT_EQ(area->GetWorkStationID(), INVALID_ID);
    EXPECT_EQ(area->GetParentID(), INVALID_ID);
    // An unset type has all 32 bits set rather than being zero. The cast to an unsigned type keeps
    // the comparison independent of the sign of the enum.
    EXPECT_EQ(static_cast<std::uint32_t>(area->GetType()), 0xFFFFFFFFu);
    EXPECT_TRUE(area->GetName().empty());
    EXPECT_TRUE(area->GetGuid().empty());
    EXPECT_EQ(area->ToStruct().id, 42u);
}

TEST_F(AreaEntityTest, RenameToTheSameNameSendsNothing) {
    CArea::Ref area = Create(1, INVALID_ID, "Lobby");
    Watch(area);
    // A rename to the current name counts as success, so the result does not tell a caller whether
    // anything was sent.
    EXPECT_TRUE(area->SetName("Lobby"));
    EXPECT_TRUE(Settled().empty());
}

TEST_F(AreaEntityTest, RenameSendsTheNoticeThenTheRecord) {
    CArea::Ref area = Create(1, INVALID_ID, "Lobby");
    Watch(area);
    ASSERT_TRUE(area->SetName("Hall"));
    // The order of the two lines is part of the check. The double space in the record line is an
    // empty field; the map relation records further down carry an area id in that place.
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 1 31 4294967295", "record 1 2  1001"}));
    const Notice notice = journal.Notices().at(0);
    EXPECT_EQ(notice->GetVal_strAreaName(), "Hall");
    // The area itself belongs to site 0, yet the notice carries INVALID_ID, so a receiver cannot
    // take the site from a rename notice.
    EXPECT_EQ(notice->GetVal_id_workstation(), INVALID_ID);
    EXPECT_EQ(notice->GetVal_uIndex(), 0u);
    EXPECT_FALSE(notice->GetVal_b_relate_map_());
    EXPECT_EQ(journal.Records().at(0).name, "Hall");
    EXPECT_EQ(area->GetName(), "Hall");
}

TEST_F(AreaEntityTest, RenameOfAnAreaThatLeftTheModelFailsWithError20_2) {
    // This reference keeps the object in memory after the manager has let go of it, so a rename
    // can still be tried.
    CArea::Ref area = Create(1, INVALID_ID, "Lobby");
    ASSERT_TRUE(Manager().DeleteArea(1));
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());  // the destroy task runs
    Watch(area);
    // Clears what earlier calls may have left, so that the code 20, 2 read below comes from
    // SetName.
    Wren::Base::Error::ClearLastError();

    EXPECT_FALSE(area->SetName("Hall"));
    EXPECT_EQ(Wren::Base::Error::GetLastError(), Wren::Base::Error::ErrorCode(20, 2));
    // The refusal comes before the name is written: the old name stays and nothing is sent.
    EXPECT_EQ(area->GetName(), "Lobby");
    EXPECT_TRUE(Settled().empty());
}

TEST_F(AreaEntityTest, ReplacingTheRecordWithTheSameNameSendsOnlyTheInfoChange) {
    CArea::Ref area = Create(1, INVALID_ID, "Lobby");
    Watch(area);
    Inventory::AreaStruct record = AreaRecord(1, INVALID_ID, "Lobby");
    record.guid = "new-guid";
    // The second number is the total: ElementCount{2, 3} reads back as total_num 3 below.
    record.element_counts[comm_method::RESOURCE_CAMERA] = Inventory::ElementCount{2, 3};
    area->ModofyAreaInfo(record);

    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 1 35 4294967295", "record 1 8  1001"}));
    // The text carries only a flag and not the counts 2 and 3, so a listener has to ask the area
    // for the new numbers.
    EXPECT_EQ(journal.Records().at(0).other_change_info, R"({"IsChildNumChanged":1})");
    EXPECT_EQ(area->GetGuid(), "new-guid");
    EXPECT_EQ(area->ToStruct().element_counts.at(comm_method::RESOURCE_CAMERA).total_num, 3);
}

TEST_F(AreaEntityTest, ReplacingTheRecordWithANewNameTellsTheRenameFirst) {
    CArea::Ref area = Create(1, INVALID_ID, "Lobby");
    Watch(area);
    area->ModofyAreaInfo(AreaRecord(1, INVALID_ID, "Hall"));
    // The first pair is what a plain SetName sends, the second what a replacement under the same
    // name sends. One replacement therefore gives two or four messages, depending on the name.
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 1 31 4294967295", "record 1 2  1001",
                                                    "notice 1 35 4294967295", "record 1 8  1001"}));
}

// The sub error alone decides the outcome. ErrorCode(5, 0) has a main code but a sub error of 0
// and still counts as finished, while ErrorCode(1, 20, 7) counts as failed.
TEST_F(AreaEntityTest, DownloadNoticeFailsOnlyOnASubError) {
    struct Case {
        Wren::Base::Error::ErrorCode error;
        bool deep;
        std::int32_t state;
    };
    const Case cases[] = {
        {Wren::Base::Error::ErrorCode(), true, AreaObserverParam::RESOURCE_DOWNLOAD_FINISH},
        {Wren::Base::Error::ErrorCode(5, 0), false, AreaObserverParam::RESOURCE_DOWNLOAD_FINISH},
        {Wren::Base::Error::ErrorCode(1, 20, 7), false, AreaObserverParam::RESOURCE_DOWNLOAD_FAIL},
    };
    CArea::Ref area = Create(1, INVALID_ID, "Lobby");
    Watch(area);
    for (const Case& c : cases) {
        area->SendResourceDownloadMessage(c.error, c.deep);
    }
    // Notices pass through a loop, which has to be drained before the journal is read.
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    const std::vector<Notice> notices = journal.Notices();
    // Stops the test on a wrong count, because the loop below uses the index of a notice to pick
    // its case.
    ASSERT_EQ(notices.size(), 3u);
    for (std::size_t i = 0; i < notices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notices[i]->GetVal_enumState(), cases[i].state);
        // Each outcome is checked by the field that goes with it: the depth flag for a finished
        // download, the error code for a failed one.
        if (cases[i].state == AreaObserverParam::RESOURCE_DOWNLOAD_FINISH) {
            EXPECT_EQ(notices[i]->GetVal_b_deep_traversal(), cases[i].deep);
        } else {
            EXPECT_EQ(notices[i]->GetVal_error_code_(), cases[i].error);
        }
    }
    // Download results go out as notices alone, unlike a rename, which sends a record as well.
    EXPECT_TRUE(journal.Records().empty());
}

TEST_F(AreaEntityTest, CameraAbilityChangeNamesTheCamera) {
    CArea::Ref area = Create(1, INVALID_ID, "Lobby");
    Watch(area);
    area->SendCameraElementAbilityChanged(ID{77});
    // The last number of a notice line is the id it names, here camera 77. No record follows.
    EXPECT_EQ(Settled(), (std::vector<std::string>{"notice 1 6 77"}));
}

// Makes a new field object on each call, so the cases below do not share fields. The method number
// keeps its default, since it matters only for changes.
std::shared_ptr<CAreaCustomField> Field(ID id, const std::string& name, const std::string& value) {
    AreaCustomField field;
    field.id = id;
    field.name = name;
    field.value = value;
    return std::make_shared<CAreaCustomField>(field);
}

// Reads through GetCustomField and so shows what a caller gets, in stored order and with repeated
// ids kept, for example "7:a=1", "8:b=2", "7:a2=3".
std::vector<std::string> FieldTexts(const CArea& area) {
    std::vector<std::shared_ptr<CAreaCustomField>> fields;
    area.GetCustomField(fields);
    std::vector<std::string> texts;
    for (const auto& field : fields) {
        texts.push_back(std::to_string(field->GetVal_id()) + ":" + field->GetVal_name() + "=" + field->GetVal_value());
    }
    return texts;
}

TEST_F(AreaEntityTest, CustomFieldChangesApplyToTheFirstFieldWithTheId) {
    struct Case {
        const char* what;
        ID id;
        std::int32_t method;
        std::vector<std::string> expected;
    };
    // Ids may repeat in the list, and a change stops at the first match: removing 7 takes "a" and
    // leaves "a2". Method 2 removes and 1 renames; 0 and 5 leave the list as it was.
    const Case cases[] = {
        {"remove", 7, 2, {"8:b=2", "7:a2=3"}},
        {"rename", 7, 1, {"7:renamed=1", "8:b=2", "7:a2=3"}},
        {"add changes nothing", 7, 0, {"7:a=1", "8:b=2", "7:a2=3"}},
        {"unknown method", 7, 5, {"7:a=1", "8:b=2", "7:a2=3"}},
        {"unknown id", 9, 2, {"7:a=1", "8:b=2", "7:a2=3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inventory::AreaStruct record = AreaRecord(1, INVALID_ID, "Lobby");
        record.custom_fields = {Field(7, "a", "1"), Field(8, "b", "2"), Field(7, "a2", "3")};
        // A new area for each case, built without the manager, so that no case sees the changes of
        // the one before.
        CArea::Ref area(new CArea(record));
        AreaCustomField change;
        change.id = c.id;
        change.name = "renamed";
        // A rename takes over the name only. "7:a=1" becomes "7:renamed=1", and this value must
        // not show up.
        change.value = "ignored";
        change.i_method = c.method;
        area->SetCustomField(change);
        EXPECT_EQ(FieldTexts(*area), c.expected);
    }
}

// Readers hold the fields they were given without the area's lock: a rename
// must leave those copies as they were.
TEST_F(AreaEntityTest, RenameLeavesFieldsAlreadyHandedOutUnchanged) {
    Inventory::AreaStruct record = AreaRecord(1, INVALID_ID, "Lobby");
    record.custom_fields = {Field(7, "a", "1"), Field(8, "b", "2")};
    CArea::Ref area(new CArea(record));
    std::vector<std::shared_ptr<CAreaCustomField>> given;
    area->GetCustomField(given);
    // The record copy and the list above both hold shared pointers to fields. A rename that edited
    // a shared field object in place would show through them, so the area has to put a new object
    // into its own list.
    const Inventory::AreaStruct copy = area->ToStruct();

    AreaCustomField change;
    change.id = 7;
    change.name = "renamed";
    change.i_method = 1;
    area->SetCustomField(change);

    EXPECT_EQ(given[0]->GetVal_name(), "a");
    EXPECT_EQ(copy.custom_fields[0]->GetVal_name(), "a");
    EXPECT_EQ(FieldTexts(*area), (std::vector<std::string>{"7:renamed=1", "8:b=2"}));
}

// Map 900 is placed in area 2, a child of area 1. The child is related to a map and the parent is
// not: the relation does not pass upwards.
TEST_F(AreaEntityTest, CentralAreaIsRelatedToAMapOnlyThroughItsOwnPlacements) {
    CArea::Ref top = Create(1, INVALID_ID, "Top");
    CArea::Ref below = Create(2, 1, "Below");
    auto info = std::make_shared<Inventory::CCustomResourceInfo>();
    info->SetVal_id(900);
    info->SetVal_area_id({2});
    info->SetVal_method(0);
    auto batch = std::make_shared<Inventory::CCustomResourceInArea>();
    batch->SetVal_source_type(comm_method::RESOURCE_EMAP);
    batch->SetVal_resource_data({info});
    Manager().SetCustomResourceInfoInArea(batch);

    EXPECT_TRUE(below->ISRelateMap());
    EXPECT_FALSE(top->ISRelateMap());
}

TEST_F(AreaEntityTest, RemoteAreaWithoutMapElementsIsNotRelated) {
    // The last argument puts the area into site 3 instead of site 0. It has no element counts and
    // no placements, so there is nothing to relate it to a map.
    CArea::Ref remote = Create(1, INVALID_ID, "Remote", 3);
    EXPECT_FALSE(remote->ISRelateMap());
}

TEST_F(AreaEntityTest, MapRelationSendsOnlyARecord) {
    CArea::Ref area = Create(5, INVALID_ID, "Lobby");
    Watch(area);
    area->SetRelateEmap(true);
    area->SetRelateEmap(false);
    // States 3 and 4 are also used when a child is added or removed, there with 1010 at the end. A
    // listener has to look at the last number before it reads the state.
    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 5 3 5 7001", "record 5 4 5 7001"}));
}

TEST_F(AreaEntityTest, ObserverParamConstructorsFillOnlyTheirFields) {
    // The type of the third argument picks the constructor. A plain 9 would convert to an id and
    // to bool equally well, so the id type is spelled out.
    const AreaObserverParam byChild(3, AreaObserverParam::CHILD_AREA_ADD, ID{9});
    EXPECT_EQ(byChild.id_chlid_node, 9u);
    EXPECT_FALSE(byChild.b_deep_traversal);
    const AreaObserverParam byFlag(3, AreaObserverParam::RESOURCE_DOWNLOAD_FINISH, true);
    EXPECT_TRUE(byFlag.b_deep_traversal);
    EXPECT_EQ(byFlag.id_chlid_node, INVALID_ID);
    const AreaObserverParam byError(3, AreaObserverParam::RESOURCE_DOWNLOAD_FAIL, Wren::Base::Error::ErrorCode(2, 3));
    EXPECT_EQ(byError.error_code_, Wren::Base::Error::ErrorCode(2, 3));
    EXPECT_EQ(byError.id_chlid_Type, comm_method::RESOURCE_NONE);

    Inventory::CAreaObserverParam wrapper(byError);
    Wren::Base::Error::ErrorCode copy = wrapper.GetVal_error_code_();
    // The copy is set to 99 and the wrapper still answers 3, so the two must not share state.
    copy.SetSubError(99);
    EXPECT_EQ(wrapper.GetVal_error_code_().GetSubError(), 3);
}

TEST_F(AreaEntityTest, AreasComeFromTheirClassPool) {
    // The pool belongs to the class and not to this test, so the counts are compared with the one
    // found at the start.
    const std::size_t before = CArea::memory_pool_.InUseCount();
    {
        // This area never enters the manager. Its last reference goes at the end of the block, and
        // its place in the pool is free at once, with no delayed task to run.
        CArea::Ref area(new CArea(ID{1}));
        EXPECT_EQ(CArea::memory_pool_.InUseCount(), before + 1);
    }
    EXPECT_EQ(CArea::memory_pool_.InUseCount(), before);
}

TEST_F(AreaEntityTest, PoolExhaustionReachesTheCreatorAndChangesNothing) {
    // Only the next allocation fails, so the creation throws and the one at the end gets its
    // memory.
    CArea::memory_pool_.FailNextAllocations(1);
    EXPECT_THROW(Manager().CreateArea(AreaRecord(1, INVALID_ID, "Lobby"), true), std::bad_alloc);
    EXPECT_FALSE(Manager().FindAreaByID(1));
    // The create lock was released: the next creation works.
    EXPECT_TRUE(Create(1, INVALID_ID, "Lobby"));
}

}  // namespace
}  // namespace AreaTest
