// The person records and their wrappers: defaults, the list accessors' copy
// and append rules, and what a wrapper shares with its record.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "Resource/Entity/Person/PersonStruct.h"

namespace PersonsTest {
namespace {

using namespace Inventory;

TEST(PersonRecordsTest, ADefaultPersonHasNoIdsTheOpenValidityAndAShownGroup) {
    const CPersonInfor person;
    EXPECT_EQ(person.GetVal_person_id(), INVALID_ID);
    EXPECT_EQ(person.GetVal_person_group_id(), INVALID_ID);
    EXPECT_TRUE(person.GetVal_b_group_path_valid());
    EXPECT_EQ(person.GetVal_begin_date(), -1);
    EXPECT_EQ(person.GetVal_end_date(), -1);
    EXPECT_EQ(person.GetVal_temperature_status(), -1);
    EXPECT_EQ(person.GetVal_gender(), 0);
    EXPECT_EQ(person.GetVal_person_type(), 0);
    EXPECT_EQ(person.GetVal_similarity(), 0);
    EXPECT_EQ(person.GetVal_disable_status(), 0);
    EXPECT_TRUE(person.GetVal_person_full_name().empty());
    std::vector<std::shared_ptr<CCardInfo>> cards;
    EXPECT_TRUE(person.GetVal_vc_card(cards));
    EXPECT_TRUE(cards.empty());
    std::vector<unsigned int> devices{9};
    EXPECT_TRUE(person.GetVal_resident_info()->GetVal_device_ids(devices));
    EXPECT_TRUE(devices.empty());
}

TEST(PersonRecordsTest, NestedRecordsDefaultTheirIdsAndErrorsDefaultToZero) {
    EXPECT_EQ(CCardInfo().GetVal_id(), INVALID_ID);
    EXPECT_EQ(CFingerPrintInfo().GetVal_id(), INVALID_ID);
    EXPECT_EQ(CFaceMatchGroupInPerson().GetVal_id(), INVALID_ID);
    EXPECT_EQ(CCustomFieldInfor().GetVal_id(), INVALID_ID);
    EXPECT_EQ(CStruPresetValue().GetVal_id_preset(), INVALID_ID);
    EXPECT_EQ(CFaceMatchPersonError().GetVal_person_id(), 0u);
    EXPECT_EQ(CFaceMatchPersonError().GetVal_group_id(), 0u);
    EXPECT_EQ(CCustomFieldPersonError().GetVal_field_id(), 0u);
    EXPECT_FALSE(CCardInfo().GetVal_is_temp_card());
    EXPECT_EQ(CCardInfo().GetVal_tmpcard_startvalid_date(), 0);
}

TEST(PersonRecordsTest, ADefaultSearchAsksForPageOneOf500WithoutALimit) {
    const CPersonnelPoolParam param;
    EXPECT_EQ(param.GetVal_page_index(), 1);
    EXPECT_EQ(param.GetVal_page_size(), 500);
    EXPECT_EQ(param.GetVal_max_num(), INVALID_ID);
    EXPECT_EQ(param.GetVal_addtiondal_info_field(), "4,20,10,11,74");
    EXPECT_FALSE(param.GetVal_is_video_person());
    EXPECT_FALSE(param.GetVal_b_depth_traversal());
    EXPECT_FALSE(param.GetVal_b_logical_operator());
}

TEST(PersonRecordsTest, ListGettersReplaceTheCallersListWithCopies) {
    CPersonInfor person;
    auto card = std::make_shared<CCardInfo>();
    card->SetVal_card_no("C1");
    person.SetVal_vc_card({card, card});

    std::vector<std::shared_ptr<CCardInfo>> out{std::make_shared<CCardInfo>()};
    ASSERT_TRUE(person.GetVal_vc_card(out));
    ASSERT_TRUE(person.GetVal_vc_card(out));
    ASSERT_EQ(out.size(), 2u) << "emptied first, so a second call yields the cards once";
    EXPECT_EQ(out[0]->GetVal_card_no(), "C1");

    out[0]->SetVal_card_no("changed");
    std::vector<std::shared_ptr<CCardInfo>> again;
    person.GetVal_vc_card(again);
    EXPECT_EQ(again[0]->GetVal_card_no(), "C1") << "a handed-out card is a copy";
    card->SetVal_card_no("changed too");
    EXPECT_EQ(again[1]->GetVal_card_no(), "C1") << "the setter copied the wrapper's record";

    person.SetVal_vc_custom_fields({std::make_shared<CCustomFieldInfor>()});
    person.SetVal_vc_custom_fields({});
    std::vector<std::shared_ptr<CCustomFieldInfor>> fields;
    person.GetVal_vc_custom_fields(fields);
    EXPECT_TRUE(fields.empty()) << "an empty list empties the field";
}

TEST(PersonRecordsTest, PresetValuesAreAppendedAndIdListsReplaced) {
    CCustomFieldInfor field;
    auto red = std::make_shared<CStruPresetValue>();
    red->SetVal_id_preset(1);
    red->SetVal_str_preset_value("Red");
    const std::list<std::shared_ptr<CStruPresetValue>> presets{red};
    field.SetVal_list_preset_values(presets);
    field.SetVal_list_preset_values(presets);
    const auto held = field.GetVal_list_preset_values();
    ASSERT_EQ(held.size(), 2u) << "the setter appends";
    EXPECT_EQ(held.front()->GetVal_str_preset_value(), "Red");

    CSendPersonToFaceMatchGroupsParam links;
    links.SetVal_group_ids({4, 5});
    links.SetVal_group_ids({6});
    std::vector<unsigned int> ids{1, 2, 3};
    ASSERT_TRUE(links.GetVal_group_ids(ids));
    EXPECT_EQ(ids, (std::vector<unsigned int>{6}));
}

TEST(PersonRecordsTest, ResidentInformationIsCopiedInAndOut) {
    CPersonInfor person;
    auto resident = std::make_shared<CResidentInfo>();
    resident->SetVal_device_ids({3, 4});
    resident->SetVal_resident_no("R-1");
    person.SetVal_resident_info(resident);
    resident->SetVal_resident_no("later");
    const auto copy = person.GetVal_resident_info();
    EXPECT_EQ(copy->GetVal_resident_no(), "R-1");
    copy->SetVal_device_name("not written back");
    EXPECT_TRUE(person.GetVal_resident_info()->GetVal_device_name().empty());
    person.SetVal_resident_info(nullptr);
    EXPECT_EQ(person.GetVal_resident_info()->GetVal_resident_no(), "R-1") << "an empty pointer changes nothing";
}

TEST(PersonRecordsTest, AWrapperOfASharedRecordSeesItsChangesAndOneOfACopyDoesNot) {
    auto record = std::make_shared<PersonInfor>();
    const CPersonInfor shared(record);
    const CPersonInfor copied(*record);
    record->person_full_name = "Ann";
    EXPECT_EQ(shared.GetVal_person_full_name(), "Ann");
    EXPECT_TRUE(copied.GetVal_person_full_name().empty());
    EXPECT_EQ(shared.GetDataPtr(), record);
}

TEST(PersonRecordsTest, NoticeConstructorsSetTheirFieldsAndTheDefaults) {
    const PersonnelPoolManagerObserverParam code(PersonnelPoolManagerStates::GET_PERSON_CODE_SUCCESS, "P7");
    EXPECT_EQ(code.enum_state_, 4);
    EXPECT_EQ(code.person_code_, "P7");
    EXPECT_TRUE(code.error_code_.IsSuccess());
    EXPECT_EQ(code.person_id_, INVALID_ID);
    EXPECT_FALSE(code.upload_all_success_);

    const PersonnelPoolManagerObserverParam failed(PersonnelPoolManagerStates::SEARCH_FAILED,
                                                   Wren::Base::Error::ErrorCode(1, 20, 77));
    const CPersonnelPoolManagerObserverParam wrapper(failed);
    EXPECT_EQ(wrapper.GetVal_enum_state_(), CPersonnelPoolManagerObserverParam::SEARCH_FAILED);
    EXPECT_EQ(wrapper.GetVal_error_code_().GetSubError(), 77);
    EXPECT_TRUE(wrapper.GetVal_person_code_().empty());
    EXPECT_EQ(CPersonnelPoolManagerObserverParam().GetVal_enum_state_(), 0);
}

}  // namespace
}  // namespace PersonsTest
