// What wrappers share and what they copy.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/IBasePublicDef.h"

namespace Inventory {
namespace {

// Setters are callable only on a modifiable wrapper held by name.
template <typename Wrapper, typename = void>
struct SetterCallableOnTemporary : std::false_type {};
template <typename Wrapper>
struct SetterCallableOnTemporary<
    Wrapper, decltype(std::declval<Wrapper&&>().SetVal_online_num(0), void())> : std::true_type {};
template <typename Wrapper, typename = void>
struct SetterCallableOnConst : std::false_type {};
template <typename Wrapper>
struct SetterCallableOnConst<
    Wrapper, decltype(std::declval<const Wrapper&>().SetVal_online_num(0), void())> : std::true_type {};
template <typename Wrapper, typename = void>
struct SetterCallableOnLvalue : std::false_type {};
template <typename Wrapper>
struct SetterCallableOnLvalue<
    Wrapper, decltype(std::declval<Wrapper&>().SetVal_online_num(0), void())> : std::true_type {};

static_assert(SetterCallableOnLvalue<CElementCount>::value, "setters work on a named wrapper");
static_assert(!SetterCallableOnTemporary<CElementCount>::value, "setters are lvalue-qualified");
static_assert(!SetterCallableOnConst<CElementCount>::value, "setters need a modifiable wrapper");
static_assert(std::has_virtual_destructor<CElementCount>::value, "wrappers release through their base");

TEST(WrapperSemantics, WrappersMadeFromOnePointerSeeEachOthersChanges) {
    auto record = std::make_shared<ElementCount>();
    CElementCount first(record);
    CElementCount second(record);

    first.SetVal_online_num(3);
    second.SetVal_total_num(9);

    EXPECT_EQ(second.GetVal_online_num(), 3);
    EXPECT_EQ(first.GetVal_total_num(), 9);
    EXPECT_EQ(record->online_num, 3);
    EXPECT_EQ(first.GetDataPtr(), record);  // the pointer itself, not a copy
}

TEST(WrapperSemantics, WrapperMadeFromRecordHoldsItsOwnCopy) {
    ElementCount source;
    source.online_num = 1;
    CElementCount wrapper(source);

    wrapper.SetVal_online_num(7);
    source.total_num = 5;

    EXPECT_EQ(source.online_num, 1);
    EXPECT_EQ(wrapper.GetVal_online_num(), 7);
    EXPECT_EQ(wrapper.GetVal_total_num(), 0);

    CElementCount other(*wrapper.GetDataPtr());
    other.SetVal_online_num(8);
    EXPECT_EQ(wrapper.GetVal_online_num(), 7);
}

TEST(WrapperSemantics, CopiedOrAssignedWrapperSharesTheRecord) {
    CLoginParam original;
    CLoginParam copy = original;
    CLoginParam assigned;
    assigned = original;

    copy.SetVal_strLoginAddress("10.1.2.3");
    assigned.SetVal_uLoginPort(8000);

    EXPECT_EQ(original.GetVal_strLoginAddress(), "10.1.2.3");
    EXPECT_EQ(original.GetVal_uLoginPort(), 8000);
    EXPECT_EQ(copy.GetDataPtr(), original.GetDataPtr());
}

TEST(WrapperSemantics, MovedFromWrapperStillHoldsItsRecord) {
    CElementCount source;
    CElementCount target(std::move(source));
    // A wrapper never holds no record, so the source stays usable.
    ASSERT_NE(source.GetDataPtr(), nullptr);
    source.SetVal_online_num(2);
    EXPECT_EQ(target.GetVal_online_num(), 2);
}

TEST(WrapperSemantics, EmptyPointerGivesANewDefaultRecord) {
    const CElementRequest request{std::shared_ptr<ElementRequest>()};
    ASSERT_NE(request.GetDataPtr(), nullptr);
    EXPECT_EQ(request.GetVal_page_size(), -1);
}

TEST(WrapperSemantics, RecordValuedFieldIsCopiedInAndOut) {
    CElementRequest request;
    auto condition = std::make_shared<CElementFilterCondition>();
    condition->SetVal_filter_name_("lobby");
    request.SetVal_filter_cond_(condition);

    condition->SetVal_filter_name_("garage");
    EXPECT_EQ(request.GetVal_filter_cond_()->GetVal_filter_name_(), "lobby");

    auto got = request.GetVal_filter_cond_();
    got->SetVal_filter_arm_status_(static_cast<FilterArmStatus>(1));
    EXPECT_EQ(request.GetVal_filter_cond_()->GetVal_filter_arm_status_(), FILTER_ARM_STATUS_ANY);
    EXPECT_NE(request.GetVal_filter_cond_(), request.GetVal_filter_cond_());  // a new wrapper each time
}

TEST(WrapperSemantics, SettingRecordValuedFieldFromEmptyPointerChangesNothing) {
    CStorageServerStruct server;
    auto login = std::make_shared<CLoginParam>();
    login->SetVal_strUserName("operator");
    server.SetVal_struLoginParam(login);

    server.SetVal_struLoginParam(nullptr);
    EXPECT_EQ(server.GetVal_struLoginParam()->GetVal_strUserName(), "operator");
}

TEST(WrapperSemantics, SharedFilterOfAreaRequestIsNeverCopied) {
    CReqElementsInArea request;
    std::shared_ptr<CFilterElementParam> filter;
    request.GetVal_filter_param(filter);
    filter->SetVal_ability_logical_operator(2);

    std::shared_ptr<CFilterElementParam> again;
    request.GetVal_filter_param(again);
    EXPECT_EQ(again, filter);
    EXPECT_EQ(again->GetVal_ability_logical_operator(), 2);

    // Copying the plain record shares the filter too.
    const ReqElementsInArea copy = *request.GetDataPtr();
    EXPECT_EQ(copy.filter_param, filter);
}

TEST(WrapperSemantics, ElementRequestCopySharesTheFurtherFilter) {
    ElementRequest request;
    request.filter_cond_.filter_element_param_ = std::make_shared<FilterElementParam>();
    const ElementRequest copy = request;
    EXPECT_EQ(copy.filter_cond_.filter_element_param_, request.filter_cond_.filter_element_param_);

    CElementRequest wrapper(request);
    EXPECT_EQ(wrapper.GetVal_filter_cond_()->GetDataPtr()->filter_element_param_,
              request.filter_cond_.filter_element_param_);
}

TEST(WrapperSemantics, ListOfSharedWrappersKeepsTheSameObjects) {
    auto info = std::make_shared<CCustomResourceInfo>();
    CCustomResourceInArea batch;
    batch.SetVal_resource_data({info});

    std::vector<std::shared_ptr<CCustomResourceInfo>> got;
    batch.GetVal_resource_data(got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.front(), info);

    info->SetVal_method(2);
    batch.GetVal_resource_data(got);
    EXPECT_EQ(got.front()->GetVal_method(), 2);
}

TEST(WrapperSemantics, OutFormGettersReplaceTheCallersContent) {
    CElementRequest request;
    std::set<ID> ids{1, 2, 3};
    request.GetVal_extra_ids(ids);
    EXPECT_TRUE(ids.empty());  // an empty stored list empties the caller's

    request.SetVal_extra_ids({7});
    ids = {1, 2, 3};
    request.GetVal_extra_ids(ids);
    EXPECT_EQ(ids, (std::set<ID>{7}));

    CFilterElementParam filter;
    filter.SetVal_protocal_type({Device::ACCESS_PROTOCOL_SDK});
    std::vector<Device::AccessProtocol> protocols{Device::ACCESS_PROTOCOL_OTHER_MAKER,
                                                  Device::ACCESS_PROTOCOL_ANY};
    filter.GetVal_protocal_type(protocols);
    EXPECT_EQ(protocols, std::vector<Device::AccessProtocol>{Device::ACCESS_PROTOCOL_SDK});

    // The setter replaces the stored content as well.
    filter.SetVal_protocal_type({});
    filter.GetVal_protocal_type(protocols);
    EXPECT_TRUE(protocols.empty());
}

TEST(WrapperSemantics, CopyFormGetterIsDetachedFromTheRecord) {
    CDownloadLogicalResource request;
    request.SetVal_source_type({comm_method::RESOURCE_CAMERA});
    auto types = request.GetVal_source_type();
    types.push_back(comm_method::RESOURCE_DOOR);
    EXPECT_EQ(request.GetVal_source_type().size(), 1u);
}

}  // namespace
}  // namespace Inventory
