// The element filters: the simple and custom ability tests, and whole
// filters (abilities, device types, protocols, permissions, online state)
// applied to elements.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ElementCameraFixture.h"
#include "Resource/Entity/Logical/Element.h"
#include "Resource/Entity/Logical/ElementAbilityFilter.h"

namespace ElementCameraTest {
namespace {

using Inventory::FilterElementParam;
using Codes = std::vector<std::uint32_t>;

// ---- SimpleAbilityFilter ------------------------------------------------------

struct SimpleCase {
    Codes required;
    std::int32_t op;
    Codes abilities;
    bool passes;
};

void PrintTo(const SimpleCase& c, std::ostream* os) {
    *os << "required " << ::testing::PrintToString(c.required) << " op " << c.op << " held "
        << ::testing::PrintToString(c.abilities);
}

class CSimpleAbilityFilterTest : public ::testing::TestWithParam<SimpleCase> {};

TEST_P(CSimpleAbilityFilterTest, Decides) {
    const SimpleCase& c = GetParam();
    EXPECT_EQ(Inventory::details::SimpleAbilityFilter(c.required, c.op, c.abilities), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Table, CSimpleAbilityFilterTest,
                         ::testing::Values(SimpleCase{{}, 1, {}, true},          // nothing required
                                           SimpleCase{{5}, 1, {}, false},        // AND without abilities
                                           SimpleCase{{1, 3}, 1, {1, 3, 4}, true},
                                           SimpleCase{{1, 2}, 1, {1, 3, 4}, false},
                                           SimpleCase{{5, 6}, 2, {6}, true},     // OR, one present
                                           SimpleCase{{5, 6}, 2, {1}, false},
                                           SimpleCase{{5}, 7, {}, true}));       // unknown operator

// ---- DecodeCustomAbilityFilter ------------------------------------------------

struct DecodeCase {
    std::string expression;
    std::vector<std::string> groups;
    std::int32_t op;  // starting from 9, to see whether it is touched
};

// Printed through the C string, so gtest escapes it on one line.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.expression.c_str()); }

class CDecodeCustomAbilityFilterTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CDecodeCustomAbilityFilterTest, SplitsGroupsAndReadsTheLastOperator) {
    const DecodeCase& c = GetParam();
    std::vector<std::string> groups;
    std::int32_t op = 9;
    Inventory::details::DecodeCustomAbilityFilter(groups, op, c.expression);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(op, c.op);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CDecodeCustomAbilityFilterTest,
    ::testing::Values(DecodeCase{"", {}, 9}, DecodeCase{"1&3", {}, 9}, DecodeCase{"(1", {}, 9},
                      DecodeCase{"(1)", {"1"}, 9},  // one group leaves the operator
                      DecodeCase{"(1||2)&&(3&4)", {"1||2", "3&4"}, 1}, DecodeCase{"(2||5)||(3&4)", {"2||5", "3&4"}, 2},
                      DecodeCase{"(1&3) ||(5)", {"1&3", "5"}, 1},        // blank and bar: AND
                      DecodeCase{"(1)||(2)&&(3)", {"1", "2", "3"}, 1},   // the last operator decides
                      DecodeCase{"(1)||(2", {"1"}, 2}));                 // unclosed: the groups so far

// ---- CheckMeetFilter on elements ----------------------------------------------

struct FilterCase {
    const char* name;
    FilterElementParam filter;
    bool passes;  // for an online element with abilities {1, 3, 4}, permission {798}, no device held
};

// Builders of one-aspect filters.
FilterElementParam Abilities(Codes codes, std::int32_t op = 1) {
    FilterElementParam filter;
    filter.vc_ability = std::move(codes);
    filter.ability_logical_operator = op;
    return filter;
}
FilterElementParam Custom(const std::string& expression) {
    FilterElementParam filter;
    filter.ability_logical_operator = 3;
    filter.custom_ability_set = expression;
    return filter;
}
FilterElementParam Online(Inventory::FilterOnlineState state) {
    FilterElementParam filter;
    filter.online_element = state;
    return filter;
}
FilterElementParam Permissions(std::vector<unsigned int> codes) {
    FilterElementParam filter;
    filter.vc_permission = std::move(codes);
    return filter;
}
FilterElementParam DeviceTypes(std::vector<comm_method::ResourceType> types) {
    FilterElementParam filter;
    filter.device_types = std::move(types);
    return filter;
}
FilterElementParam Protocols(std::vector<Inventory::Device::AccessProtocol> protocols) {
    FilterElementParam filter;
    filter.protocal_type = std::move(protocols);
    return filter;
}
FilterElementParam With(FilterElementParam filter, std::function<void(FilterElementParam&)> change) {
    change(filter);
    return filter;
}

class CElementFilterTest : public CElementCameraTest, public ::testing::WithParamInterface<FilterCase> {
protected:
    static Wren::Base::CScopedRefptr<Inventory::CElement> OnlineElement() {
        Inventory::ElementAttributeStruct attr;
        attr.element_id = 40;
        attr.b_online = true;
        attr.ability = {1, 3, 4};
        attr.permission = {798};
        return new Inventory::CElement(attr, Inventory::EncodeDeviceAttribute());
    }
};

TEST_P(CElementFilterTest, Decides) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(OnlineElement()->CheckMeetFilter(std::make_shared<Inventory::CFilterElementParam>(c.filter)), c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CElementFilterTest,
    ::testing::Values(
        FilterCase{"EmptyFilterWhateverItsOperator", Custom(""), true},
        FilterCase{"OnlineOnly", Online(Inventory::FILTER_ONLINE_ONLINE_ONLY), true},
        FilterCase{"OfflineOnly", Online(Inventory::FILTER_ONLINE_OFFLINE_ONLY), false},
        FilterCase{"AllAbilitiesHeld", Abilities({1, 4}), true},
        FilterCase{"AnAbilityMissing", Abilities({1, 5}), false},
        FilterCase{"AnyAbility", Abilities({5, 4}, 2), true},
        FilterCase{"CustomAndOfGroups", Custom("(1||2)&&(3&4)"), true},
        FilterCase{"CustomOrOfGroups", Custom("(2||5)||(3&4)"), true},
        FilterCase{"CustomGroupFails", Custom("(1||2)&&(5)"), false},
        FilterCase{"CustomWithoutGroups", Custom("1&3"), true},
        FilterCase{"CustomBlankBarIsAnd", Custom("(1&3) ||(5)"), false},
        FilterCase{"CustomIgnoredUnderOperator1", With(Abilities({1}), [](auto& f) { f.custom_ability_set = "(9)"; }),
                   true},
        FilterCase{"PreviewHeldThroughStreamPermission", Permissions({5, 0}), true},
        FilterCase{"PermissionNotHeld", Permissions({797}), false},
        FilterCase{"DeviceTypeOfAnUnheldDeviceIs2001", DeviceTypes({comm_method::RESOURCE_ENCODE_DEVICE}), true},
        FilterCase{"OtherDeviceType", DeviceTypes({comm_method::RESOURCE_ACCESS_CONTROLLER}), false},
        FilterCase{"ProtocolOfAnUnheldDeviceIs1", Protocols({Inventory::Device::ACCESS_PROTOCOL_SDK}), true},
        FilterCase{"OtherProtocol", Protocols({Inventory::Device::ACCESS_PROTOCOL_OTHER_MAKER}), false},
        FilterCase{"OnlineTestFailsBeforeTheRest",
                   With(Abilities({1}), [](auto& f) { f.online_element = Inventory::FILTER_ONLINE_OFFLINE_ONLY; }),
                   false}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(CElementCameraTest, AnEmptyFilterPointerAdmitsAnOfflineElement) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = 41;
    Wren::Base::CScopedRefptr<Inventory::CElement> element(
        new Inventory::CElement(attr, Inventory::EncodeDeviceAttribute()));
    EXPECT_TRUE(element->CheckMeetFilter(nullptr));
    auto onlineOnly = std::make_shared<Inventory::CFilterElementParam>();
    onlineOnly->SetVal_online_element(Inventory::FILTER_ONLINE_ONLINE_ONLY);
    EXPECT_FALSE(element->CheckMeetFilter(onlineOnly));
}

TEST_F(CElementCameraTest, DeviceTestsReadTheHeldDevice) {
    Inventory::EncodeDeviceStruct device;
    device.id = 70;
    device.site_id = 0;
    device.device_type = comm_method::RESOURCE_ACCESS_CONTROLLER;
    device.access_protocol = Inventory::Device::ACCESS_PROTOCOL_OTHER_MAKER;
    Inventory::CDeviceManager::Instance().CreateDevice(device);
    Inventory::ElementAttributeStruct attr;
    attr.element_id = 42;
    Inventory::EncodeDeviceAttribute key;
    key.device_id = 70;
    Wren::Base::CScopedRefptr<Inventory::CElement> element(new Inventory::CElement(attr, key));

    auto filter = std::make_shared<Inventory::CFilterElementParam>();
    filter->SetVal_device_types({comm_method::RESOURCE_ACCESS_CONTROLLER});
    filter->SetVal_protocal_type({Inventory::Device::ACCESS_PROTOCOL_OTHER_MAKER});
    EXPECT_TRUE(element->CheckMeetFilter(filter));
    filter->SetVal_device_types({comm_method::RESOURCE_ENCODE_DEVICE});
    EXPECT_FALSE(element->CheckMeetFilter(filter));
}

// ---- HasPermission ------------------------------------------------------------

struct PermissionCase {
    std::vector<unsigned int> held;
    unsigned int code;
    bool has;
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << "held " << ::testing::PrintToString(c.held) << " code " << c.code;
}

class CHasPermissionTest : public CElementCameraTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(CHasPermissionTest, Decides) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = 43;
    attr.permission = GetParam().held;
    Wren::Base::CScopedRefptr<Inventory::CElement> element(
        new Inventory::CElement(attr, Inventory::EncodeDeviceAttribute()));
    EXPECT_EQ(element->HasPermission(GetParam().code), GetParam().has);
}

INSTANTIATE_TEST_SUITE_P(Table, CHasPermissionTest,
                         ::testing::Values(PermissionCase{{798}, 0, true}, PermissionCase{{797}, 0, true},
                                           PermissionCase{{799}, 0, true}, PermissionCase{{796, 800}, 0, false},
                                           PermissionCase{{1, 2}, 0, false}, PermissionCase{{0}, 798, false},
                                           PermissionCase{{0}, 0, true}, PermissionCase{{}, 0, false},
                                           PermissionCase{{1, 2}, 2, true}));

}  // namespace
}  // namespace ElementCameraTest
