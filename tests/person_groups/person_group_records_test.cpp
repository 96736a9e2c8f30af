// The person-group, search and visitor records as the other plug-ins use
// them, and the person group entity with its rename notices.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PersonGroupTestSupport.h"
#include "Resource/Entity/Person/PersonGroup.h"
#include "Resource/Entity/Person/PersonGroupStruct.h"
#include "Resource/Entity/Person/VisitorStruct.h"
#include "support/NotifyLoop.h"

namespace PersonGroupTest {
namespace {

using namespace Inventory;

TEST(PersonGroupRecordsTest, DefaultsAreTheOnesOtherPluginsRelyOn) {
    const CPersonGroupInfor group;
    EXPECT_EQ(group.GetVal_id(), 0xFFFFFFFFu);
    EXPECT_EQ(group.GetVal_parent_id(), 0xFFFFFFFFu);
    EXPECT_TRUE(group.GetVal_has_permission());
    EXPECT_FALSE(group.GetVal_has_sub_group());

    const CSearchPersonParam persons;
    EXPECT_EQ(persons.GetVal_addtiondal_info_field(), "4,6,10,11,74");
    const CSearchPersonGroupParam groups;
    EXPECT_EQ(groups.GetVal_parent_group_id(), INVALID_ID);

    const CPersonGroupManagerObserverParam notice;
    EXPECT_EQ(notice.GetVal_group_id_(), 0xFFFFFFFFu);
    EXPECT_EQ(notice.GetVal_enum_state_(), 0);

    const CVisitorParam visitors;
    EXPECT_EQ(visitors.GetVal_group_id(), INVALID_ID);
    EXPECT_EQ(visitors.GetVal_i_page_index(), -1);
    EXPECT_EQ(visitors.GetVal_i_page_size(), -1);
    EXPECT_EQ(CVisitorGroup().GetVal_id(), INVALID_ID);
}

std::shared_ptr<CCustomFieldInfor> Field(ID id) {
    auto field = std::make_shared<CCustomFieldInfor>();
    field->SetVal_id(id);
    return field;
}

TEST(PersonGroupRecordsTest, CustomFieldCriteriaAccumulateBothWays) {
    CSearchPersonParam criteria;
    const std::vector<std::shared_ptr<CCustomFieldInfor>> two{Field(4), Field(5)};
    criteria.SetVal_custom_field_infos(two);
    criteria.SetVal_custom_field_infos(two);  // every field now twice

    std::vector<std::shared_ptr<CCustomFieldInfor>> out{Field(99)};
    ASSERT_TRUE(criteria.GetVal_custom_field_infos(out));
    std::vector<ID> ids;
    for (const auto& f : out) {
        ids.push_back(f->GetVal_id());
    }
    EXPECT_EQ(ids, (std::vector<ID>{99, 4, 5, 4, 5}));
}

TEST(PersonGroupRecordsTest, ListGettersReplaceTheCallersListWithCopies) {
    SearchGroupResult record;
    record.vs_person_groups_.resize(2);
    record.vs_person_groups_[0].id = 7;
    CSearchGroupResult result(record);

    std::vector<std::shared_ptr<CPersonGroupInfor>> out{std::make_shared<CPersonGroupInfor>()};
    ASSERT_TRUE(result.GetVal_vs_person_groups_(out));
    ASSERT_EQ(out.size(), 2u);
    out[0]->SetVal_id(8);
    EXPECT_EQ(result.GetDataPtr()->vs_person_groups_[0].id, 7u);

    SearchVisitorResult page;
    page.vs_persons.resize(3);
    CSearchVisitorResult visitors(page);
    std::vector<std::shared_ptr<CPersonInfor>> persons{std::make_shared<CPersonInfor>()};
    ASSERT_TRUE(visitors.GetVal_vs_persons(persons));
    EXPECT_EQ(persons.size(), 3u);
}

TEST(PersonGroupRecordsTest, CriteriaOfAResultChangeOnlyWhenWrittenBack) {
    CSearchGroupResult result;
    std::shared_ptr<CSearchPersonGroupParam> criteria = result.GetVal_search_param();
    criteria->SetVal_filter_name("lobby");
    EXPECT_EQ(result.GetDataPtr()->search_param.filter_name, "");
    result.SetVal_search_param(criteria);
    EXPECT_EQ(result.GetDataPtr()->search_param.filter_name, "lobby");

    CSearchVisitorResult visitors;
    std::shared_ptr<CVisitorParam> visitorCriteria = visitors.GetVal_search_param();
    visitorCriteria->SetVal_group_id(3);
    EXPECT_EQ(visitors.GetDataPtr()->search_param.group_id, INVALID_ID);
    visitors.SetVal_search_param(visitorCriteria);
    EXPECT_EQ(visitors.GetDataPtr()->search_param.group_id, 3u);
}

class CRenameJournal : public CPersonGroupObserver {
public:
    void UpdatePersonGroupState(const Param& param) override { names.push_back(param->GetVal_strName()); }
    std::vector<std::string> names;  // written on the notification loop only
};

TEST(PersonGroupEntityTest, AnnouncesEachRealRenameOnce) {
    PersonGroupInfor infor;
    infor.id = 12;
    infor.name = "staff";
    Wren::Base::CScopedRefptr<CPersonGroup> group(new CPersonGroup(infor));
    CRenameJournal journal;
    group->AddObserver(&journal);

    EXPECT_EQ(group->GetID(), 12u);
    EXPECT_EQ(group->GetName(), "staff");
    group->ModifyInfor(infor);  // the name it was made with
    infor.name = "guests";
    group->ModifyInfor(infor);
    group->ModifyInfor(infor);  // again the same
    infor.name = "staff";
    group->ModifyInfor(infor);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());

    EXPECT_EQ(journal.names, (std::vector<std::string>{"guests", "staff"}));
    EXPECT_EQ(group->GetName(), "staff");
    group->RemoveObserver(&journal);
}

}  // namespace
}  // namespace PersonGroupTest
