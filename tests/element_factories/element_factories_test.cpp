// The element factories, one table row per kind: records added, modified
// and deleted reach the store, the area counts follow, the area-update
// message names the areas the list touched under the kind's source type,
// new elements are announced only when asked, and the cameras that came
// with a list go through the camera factory without announcement.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Download/ElementFactories.h"
#include "ElementFactoryFixture.h"

namespace ElementFactoriesTest {
namespace {

using Inventory::CElementManagerInner;

// One record of a list: the parts the factories read.
struct RecordSpec {
    // A constructor, so that a record can be written as {101, 7, 0} and the name left out.
    RecordSpec(ID elementId, ID areaId, int changeMethod, std::string elementName = "")
        : id(elementId), area(areaId), method(changeMethod), name(std::move(elementName)) {}

    ID id;
    ID area;
    // The change the record carries, as the factories read it: 0 adds, 1 modifies and 2 deletes.
    // The tests use 5 and 9 as values that stand for no change.
    int method;
    std::string name;
};

// Fills the fields shared by the record types, always for site 0. The guid is derived from the id,
// so a later record for the same element carries the same guid and differs just in what the test
// changes.
template <typename Record>
Record MakeRecord(const RecordSpec& spec, comm_method::ResourceType type) {
    Record record;
    record.device_attribute.workstation_id = 0;
    record.element_attribute.element_id = spec.id;
    record.element_attribute.area_id = spec.area;
    record.element_attribute.element_type = type;
    // An empty name gets a default, so id 101 becomes "element 101".
    record.element_attribute.name = spec.name.empty() ? "element " + std::to_string(spec.id) : spec.name;
    record.element_attribute.guid = "guid-" + std::to_string(spec.id);
    record.method = spec.method;
    return record;
}

// Builds the raw list that a factory takes. The record type is read off the list's own
// element_list, so naming the list type is enough.
template <typename List>
List MakeList(const std::vector<RecordSpec>& records, const std::vector<RecordSpec>& cameras,
              comm_method::ResourceType type) {
    List list;
    using Record = typename decltype(list.element_list)::value_type;
    for (const RecordSpec& spec : records) {
        list.element_list.push_back(MakeRecord<Record>(spec, type));
    }
    // Decided at compile time: for these three list types the loop is not instantiated and any
    // cameras passed in are dropped. The related_cameras flag of the table must agree with this
    // condition.
    if constexpr (!std::is_same_v<List, Inventory::CmsCameraElementList> &&
                  !std::is_same_v<List, Inventory::CmsAlarmInputElementList> &&
                  !std::is_same_v<List, Inventory::CmsThirdPartyElementList>) {
        for (const RecordSpec& spec : cameras) {
            list.camera_list.push_back(MakeRecord<Inventory::CameraStruct>(spec, comm_method::RESOURCE_CAMERA));
        }
    }
    return list;
}

using ApplyFn = std::function<void(const std::vector<RecordSpec>& records, const std::vector<RecordSpec>& cameras,
                                   bool announce, std::string& message, bool send)>;

// One row per factory. The flags state how the kinds differ, and the three functions hide the
// different list types and getters behind one signature.
struct KindCase {
    const char* name;
    comm_method::ResourceType type;
    bool area_message;     // false: the kind tells no areas
    bool related_cameras;  // its lists bring cameras
    // The cameras go through the camera factory, which sends their own
    // message.
    bool cameras_tell_areas;
    // The message is both input and output: the factory may replace the caller's text or leave it,
    // and tests check both.
    ApplyFn apply;
    std::function<bool(std::string& message)> apply_null;  // the factory with a null list
    std::function<Wren::Base::CScopedRefptr<Inventory::CElement>(ID)> find;
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) { return out << c.name; }

// A row of the table: `factory` has the signature of the door factory.
template <typename List, typename Factory, typename Find>
KindCase Row(const char* name, comm_method::ResourceType type, bool areaMessage, bool relatedCameras,
             bool camerasTellAreas, Factory factory, Find find) {
    // The three functions start empty and are filled below. The order of the values must follow
    // the order of the fields.
    KindCase row{name, type, areaMessage, relatedCameras, camerasTellAreas, {}, {}, {}};
    row.apply = [type, factory](const std::vector<RecordSpec>& records, const std::vector<RecordSpec>& cameras,
                                bool announce, std::string& message, bool send) {
        // The list exists for this one call and is handed over by address. The type captured from
        // the row goes into the records, so they always match the kind under test.
        const List list = MakeList<List>(records, cameras, type);
        EXPECT_TRUE(factory(&list, announce, message, send));
    };
    // Asks for announcement and sending as well, so that silence is owed to the null list and not
    // to a flag.
    row.apply_null = [factory](std::string& message) { return factory(nullptr, true, message, true); };
    // The explicit result type converts the reference to the concrete element into one to the
    // common base, which lets the tests read name and area alike for all kinds.
    row.find = [find](ID id) -> Wren::Base::CScopedRefptr<Inventory::CElement> {
        return (CElementManagerInner::Instance().*find)(id);
    };
    return row;
}

constexpr comm_method::ResourceType kAlarmOutput = comm_method::RESOURCE_OTHER_ELEMENT_1004;
constexpr comm_method::ResourceType kOther1026 = comm_method::RESOURCE_OTHER_ELEMENT_1026;

// The factory for other elements wants a type between the announce flag and the message. Making
// the type a template argument gives a plain function with the door factory's signature, which Row
// can take.
template <comm_method::ResourceType Type>
bool ApplyOther(const Inventory::CmsOtherElementList* list, bool announce, std::string& message, bool send) {
    return Inventory::COtherElementFactory::CreateOtherElementsFromRawData(list, announce, Type, message, send);
}

// This factory knows neither a message nor a send flag. Both are accepted and ignored, so the
// caller's text stays as it was; the row says so with area_message false.
bool ApplyAlarmInputs(const Inventory::CmsAlarmInputElementList* list, bool announce, std::string&, bool) {
    return Inventory::CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(list, announce);
}

// The two rows for other elements share a list type and a getter and differ in the type passed to
// the factory, which shows that the type is carried through and not assumed.
const std::vector<KindCase>& Kinds() {
    using Store = CElementManagerInner;
    using namespace Inventory;
    static const std::vector<KindCase> kinds = {
        Row<CmsCameraElementList>("Camera", comm_method::RESOURCE_CAMERA, true, false, false,
                                  &CCameraElementFactory::CreateCameraElementsFromRawData,
                                  &Store::FindCameraElementByID),
        Row<CmsAlarmInputElementList>("AlarmInput", comm_method::RESOURCE_ALARM_INPUT, false, false, false,
                                      &ApplyAlarmInputs, &Store::FindAlarmInputElementByID),
        Row<CmsDoorElementList>("Door", comm_method::RESOURCE_DOOR, true, true, true,
                                &CDoorElementFactory::CreateDoorElementsFromRawData, &Store::FindDoorElementByID),
        Row<CmsRadarElementList>("Radar", comm_method::RESOURCE_RADAR, true, true, true,
                                 &CRadarElementFactory::CreateRadarElementsFromRawData, &Store::FindRadarElementByID),
        Row<CmsElevatorElementList>("Elevator", comm_method::RESOURCE_ELEVATOR, true, true, true,
                                    &CElevatorElementFactory::CreateElevatorElementsFromRawData,
                                    &Store::FindElevatorElementByID),
        Row<CmsThirdPartyElementList>("ThirdParty", comm_method::RESOURCE_THIRD_PARTY_ELEMENT, true, false, false,
                                      &CThirdPartyElementFactory::CreateThirdPartyElementFromRawData,
                                      &Store::FindThirdPartyElementByID),
        Row<CmsOtherElementList>("AlarmOutput1004", kAlarmOutput, true, true, true, &ApplyOther<kAlarmOutput>,
                                 &Store::FindOtherElementByID),
        Row<CmsOtherElementList>("Other1026", kOther1026, true, true, true, &ApplyOther<kOther1026>,
                                 &Store::FindOtherElementByID),
    };
    return kinds;
}

class ElementFactoryTest : public ElementStoreTest, public ::testing::WithParamInterface<KindCase> {
protected:
    const KindCase& Kind() const { return GetParam(); }

    // Starts with an empty text, so `written` shows what this call produced. Tests about text that
    // was there before call the row's function directly.
    void Apply(const std::vector<RecordSpec>& records, bool announce = false, bool send = true,
               const std::vector<RecordSpec>& cameras = {}) {
        std::string message;
        Kind().apply(records, cameras, announce, message, send);
        written = message;
    }

    // Counts the row's type alone, so cameras that came with a list do not add to it.
    std::uint32_t Count(ID area) const {
        return CElementManagerInner::Instance().CountElementsByAreaID(area, Kind().type);
    }

    std::string written;  // the text the last Apply left in the caller's buffer
};

TEST_P(ElementFactoryTest, AddedModifiedAndDeletedRecordsReachTheStoreAndTheCounts) {
    Apply({{101, 7, 0}, {102, 7, 0}, {103, 9, 0}});
    for (ID id : {101u, 102u, 103u}) {
        EXPECT_TRUE(Kind().find(id)) << id;
    }
    EXPECT_EQ(Count(7), 2u);
    EXPECT_EQ(Count(9), 1u);

    // Forgets the message of the first list, so that the one expected below belongs to the
    // changes.
    messages.Clear();
    // 101 renamed and moved from 7 to 9, 102 deleted, 104 carries no change
    // operation.
    Apply({{101, 9, 1, "renamed"}, {102, 7, 2}, {104, 7, 5}});
    const auto renamed = Kind().find(101);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetName(), "renamed");
    EXPECT_EQ(renamed->GetAreaID(), 9u);
    EXPECT_FALSE(Kind().find(102));
    EXPECT_FALSE(Kind().find(104));
    // Area 7 had 101 and 102: one moved away, the other was deleted, and 104 never came in, so 2
    // becomes 0. Area 9 had 103 and gains 101, so 1 becomes 2.
    EXPECT_EQ(Count(7), 0u);
    EXPECT_EQ(Count(9), 2u);

    const std::vector<AreaMessageStruct> sent = SentMessages();
    if (!Kind().area_message) {
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(written.empty());
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].source_type, std::to_string(Kind().type));
    EXPECT_EQ(sent[0].areas, (std::set<ID>{7, 9})) << "both the area left and the area entered";
    // The text left in the caller's buffer names the same areas as the message that was sent.
    EXPECT_EQ(ReadAreaMessage(written).areas, sent[0].areas);
}

TEST_P(ElementFactoryTest, WithoutSendingTheMessageIsOnlyWritten) {
    // The arguments are announce and then send, both false.
    Apply({{101, 7, 0}}, false, false);
    EXPECT_TRUE(SentMessages().empty());
    if (Kind().area_message) {
        EXPECT_EQ(ReadAreaMessage(written).areas, std::set<ID>{7});
    }
}

TEST_P(ElementFactoryTest, ADeletionOfAnElementNotHeldChangesNothing) {
    Apply({{101, 7, 0}});
    messages.Clear();
    std::string message = "untouched";
    // Neither record finds an element: 555 is a deletion and 556 carries no change operation. With
    // INVALID_ID as the area there is no area to report either, so the text passed in must survive
    // even though announcement is asked for.
    Kind().apply({{555, INVALID_ID, 2}, {556, INVALID_ID, 9}}, {}, true, message, false);
    EXPECT_TRUE(Kind().find(101));
    EXPECT_FALSE(Kind().find(556));
    EXPECT_EQ(Count(7), 1u);
    EXPECT_EQ(message, "untouched") << "no area known, no message";
}

TEST_P(ElementFactoryTest, ElementsWithoutAnAreaLeaveTheTextAsItWasAndThatTextIsSent) {
    if (!Kind().area_message) {
        GTEST_SKIP() << "the kind sends no message";
    }
    // A complete message with a source type of its own, so that its arrival shows which text went
    // out. The factory writes nothing when no area is known, and then sends what the buffer holds.
    // A caller that reuses a buffer therefore sends the earlier text again.
    std::string message = R"({"AreaUpdateFinish":{"Sites":[],"SourceType":"earlier"}})";
    Kind().apply({{101, INVALID_ID, 0}}, {}, false, message, true);
    EXPECT_TRUE(Kind().find(101));
    ASSERT_EQ(SentMessages().size(), 1u);
    EXPECT_EQ(SentMessages()[0].source_type, "earlier");
}

TEST_P(ElementFactoryTest, NewElementsAreAnnouncedOnlyWhenAsked) {
    // Has to be registered before the list is applied, since it records what is announced from
    // then on.
    CRecorder area7(comm_method::RESOURCE_AREA, "7");
    Apply({{101, 7, 0}}, false);
    EXPECT_TRUE(Announced(area7).empty());
    Apply({{102, 7, 0}}, true);
    // Exactly 102: the element added quietly before is not announced late.
    EXPECT_EQ(Announced(area7), std::set<std::string>{"102"});
}

TEST_P(ElementFactoryTest, AModificationOfAnElementNotHeldCreatesItAnnounced) {
    CRecorder area7(comm_method::RESOURCE_AREA, "7");
    // The flag is false and the element is announced nonetheless. It governs records that add; a
    // modification that ends up creating an element is announced regardless.
    Apply({{120, 7, 1}}, false);
    EXPECT_TRUE(Kind().find(120));
    EXPECT_EQ(Announced(area7), std::set<std::string>{"120"});
}

TEST_P(ElementFactoryTest, RelatedCamerasComeQuietlyWithAMessageOfTheirOwn) {
    if (!Kind().related_cameras) {
        GTEST_SKIP() << "the kind's lists bring no cameras";
    }
    CRecorder area9(comm_method::RESOURCE_AREA, "9");
    // The element goes to area 7 and its camera to area 9, so the two messages can be told apart
    // by area. Announcement is on, which makes the silence of area 9 a property of related
    // cameras.
    Apply({{101, 7, 0}}, true, true, {{900, 9, 0}});

    const auto camera = CElementManagerInner::Instance().FindCameraElementByID(900);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetAreaID(), 9u);
    EXPECT_TRUE(Announced(area9).empty()) << "related cameras are never announced";

    std::vector<AreaMessageStruct> sent = SentMessages();
    if (Kind().cameras_tell_areas) {
        // The cameras' message comes first. It is checked and then removed, so that the rest can
        // treat the kind's own message as the single one left.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].source_type, "1001");
        EXPECT_EQ(sent[0].areas, std::set<ID>{9});
        sent.erase(sent.begin());
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].source_type, std::to_string(Kind().type));
    EXPECT_EQ(sent[0].areas, std::set<ID>{7});
    EXPECT_EQ(ReadAreaMessage(written).source_type, std::to_string(Kind().type))
        << "the cameras' message does not touch the caller's text";
}

TEST_P(ElementFactoryTest, ANullListChangesNothing) {
    std::string message = "untouched";
    // A null list counts as success with nothing to do, not as an error.
    EXPECT_TRUE(Kind().apply_null(message));
    EXPECT_EQ(message, "untouched");
    EXPECT_TRUE(SentMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ElementFactoryTest, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(ElementStoreTest, AnOtherKindDeletesOnlyUnderItsOwnType) {
    // Getting an element by id takes no type, but deleting does. All three steps use id 301, so
    // what decides is the type handed to the factory.
    std::string message;
    Inventory::CmsOtherElementList outputs = MakeList<Inventory::CmsOtherElementList>({{301, 7, 0}}, {}, kAlarmOutput);
    Inventory::COtherElementFactory::CreateOtherElementsFromRawData(&outputs, false, kAlarmOutput, message, false);
    ASSERT_TRUE(CElementManagerInner::Instance().FindOtherElementByID(301));

    // The same id deleted by a list of another kind stays.
    Inventory::CmsOtherElementList others = MakeList<Inventory::CmsOtherElementList>({{301, 7, 2}}, {}, kOther1026);
    Inventory::COtherElementFactory::CreateOtherElementsFromRawData(&others, false, kOther1026, message, false);
    EXPECT_TRUE(CElementManagerInner::Instance().FindOtherElementByID(301));

    // The same deletion under the right type works, which shows that the element survived before
    // because of the type and not because the record was unusable.
    outputs = MakeList<Inventory::CmsOtherElementList>({{301, 7, 2}}, {}, kAlarmOutput);
    Inventory::COtherElementFactory::CreateOtherElementsFromRawData(&outputs, false, kAlarmOutput, message, false);
    EXPECT_FALSE(CElementManagerInner::Instance().FindOtherElementByID(301));
}

}  // namespace
}  // namespace ElementFactoriesTest
