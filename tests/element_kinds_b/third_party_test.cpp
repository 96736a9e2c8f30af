// The external-platform element: its notices and records, the online count
// it moves in its host area, its operations handed out as copies, and its
// icon question.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KindsFixture.h"

namespace KindsTest {
namespace {

using Inventory::CThirdPartyElement;
using Inventory::CThirdPartyOperation;
using Inventory::CThirdPartyOperationParam;
using Inventory::ThirdPartyElementStruct;
using Inventory::details::ElementCountChanges;

constexpr ID kElement = 30;
constexpr int kThirdPartyType = 15000;

ThirdPartyElementStruct ThirdPartyRecord(const std::string& name) {
    ThirdPartyElementStruct record;
    record.element_attribute = ElementPart(kElement, name, comm_method::RESOURCE_THIRD_PARTY_ELEMENT);
    record.third_party_attribute.type_name = "barrier";
    record.third_party_attribute.platform_name = "parking";
    return record;
}

Inventory::ThirdPartyOperation Operation(const std::string& name, std::vector<std::string> paramValues) {
    Inventory::ThirdPartyOperation operation;
    operation.str_guid = "guid-" + name;
    operation.name = name;
    operation.operation_return_result = true;
    for (const std::string& value : paramValues) {
        operation.vs_params.push_back({"p", value, "s", "d"});
    }
    return operation;
}

using CThirdPartyTest = CKindsTest;

TEST_F(CThirdPartyTest, StateChangesGiveTheirNoticesAndRecords) {
    const auto element = Watched<CThirdPartyElement>(ThirdPartyRecord("gate"), kThirdPartyType);
    RunSteps({
        {"rename", [&] { EXPECT_TRUE(element->SetNickName("gate2")); },
         {"notice 30 2 name=gate2", "record 30 2 gate2 1 1001"}},
        {"same name", [&] { EXPECT_TRUE(element->SetNickName("gate2")); }, {}},
        {"online", [&] { element->SetOnlineStatus(true); }, {"notice 30 0 name=", "record 30 1  1 1001"}},
        {"online again", [&] { element->SetOnlineStatus(true); }, {}},
        {"offline", [&] { element->SetOnlineStatus(false); }, {"notice 30 1 name=", "record 30 1  2 1001"}},
        {"removed, then renamed", [&] {
             element->MarkNotAlive();
             EXPECT_FALSE(element->SetNickName("gate3"));
             EXPECT_EQ(Wren::Base::Error::GetLastError().GetMainError(), 20);
             EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 2);
         },
         {}},
    });
    EXPECT_EQ(element->GetThirdPartyElementName(), "gate2");
    EXPECT_EQ(element->GetThirdPartyElementID(), kElement);
}

TEST_F(CThirdPartyTest, OnlineChangesMoveOnlyTheOnlineCount) {
    const ElementCountChanges up = CThirdPartyElement::OnlineCountChange(true);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up.begin()->first, comm_method::RESOURCE_THIRD_PARTY_ELEMENT);
    EXPECT_EQ(up.begin()->second.online_num, 1);
    EXPECT_EQ(up.begin()->second.total_num, 0);
    const ElementCountChanges down = CThirdPartyElement::OnlineCountChange(false);
    EXPECT_EQ(down.at(comm_method::RESOURCE_THIRD_PARTY_ELEMENT).online_num, -1);
    EXPECT_EQ(down.at(comm_method::RESOURCE_THIRD_PARTY_ELEMENT).total_num, 0);
}

TEST_F(CThirdPartyTest, OnlineChangesMoveTheHostAreasStoredCount) {
    Inventory::AreaStruct host;
    host.workstation_id = 0;
    host.id = 9;
    host.name = "gates";
    const auto area = Inventory::CAreaManager::Instance().CreateArea(host, false);
    ASSERT_TRUE(area);
    area->SetElementCount({{comm_method::RESOURCE_THIRD_PARTY_ELEMENT, Inventory::ElementCount{0, 2}}}, false);
    ThirdPartyElementStruct record = ThirdPartyRecord("gate");
    record.element_attribute.area_id = 9;
    const Wren::Base::CScopedRefptr<CThirdPartyElement> element(new CThirdPartyElement(record));

    const auto stored = [&area] {
        std::shared_ptr<Inventory::CElementCount> count;
        area->GetElementCount(comm_method::RESOURCE_THIRD_PARTY_ELEMENT, count);
        return std::make_pair(count->GetVal_online_num(), count->GetVal_total_num());
    };
    element->SetOnlineStatus(true);
    EXPECT_EQ(stored(), std::make_pair(1, 2));
    element->SetOnlineStatus(false);
    EXPECT_EQ(stored(), std::make_pair(0, 2));
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
}

TEST_F(CThirdPartyTest, WithoutAHostAreaOnlineChangesTouchNoArea) {
    const auto element = Watched<CThirdPartyElement>(ThirdPartyRecord("gate"), kThirdPartyType);
    EXPECT_FALSE(element->GetArea());
    element->SetOnlineStatus(true);
    EXPECT_TRUE(element->IsOnline());
    EXPECT_EQ(Settled(), (Lines{"notice 30 0 name=", "record 30 1  1 1001"}));
}

TEST_F(CThirdPartyTest, OperationsAreIndependentCopies) {
    ThirdPartyElementStruct record = ThirdPartyRecord("gate");
    const CThirdPartyElement::Ref bare(new CThirdPartyElement(record));
    EXPECT_TRUE(bare->GetOperations().empty());

    record.third_party_attribute.operations = {Operation("open", {"1", "2"}), Operation("close", {})};
    const CThirdPartyElement::Ref element(new CThirdPartyElement(record));
    const auto operations = element->GetOperations();
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0]->GetVal_name(), "open");
    EXPECT_EQ(operations[0]->GetVal_str_guid(), "guid-open");
    EXPECT_TRUE(operations[0]->GetVal_operation_return_result());

    std::vector<std::shared_ptr<CThirdPartyOperationParam>> params{std::make_shared<CThirdPartyOperationParam>()};
    EXPECT_TRUE(operations[0]->GetVal_vs_params(params));
    ASSERT_EQ(params.size(), 2u) << "the caller's list is emptied first";
    EXPECT_EQ(params[1]->GetVal_value(), "2");
    params[1]->SetVal_value("changed");
    operations[0]->SetVal_name("renamed");

    std::vector<std::shared_ptr<CThirdPartyOperationParam>> again;
    operations[0]->GetVal_vs_params(again);
    EXPECT_EQ(again[1]->GetVal_value(), "2") << "a parameter wrapper is a copy";
    const auto fresh = element->GetOperations();
    EXPECT_EQ(fresh[0]->GetVal_name(), "open") << "an operation wrapper is a copy";

    operations[0]->SetVal_vs_params({params[1], nullptr});
    operations[0]->GetVal_vs_params(again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->GetVal_value(), "changed");
    std::vector<std::shared_ptr<CThirdPartyOperationParam>> untouched;
    element->GetOperations()[0]->GetVal_vs_params(untouched);
    EXPECT_EQ(untouched.size(), 2u);
}

TEST_F(CThirdPartyTest, HasNoDeviceButKeepsItsSite) {
    ThirdPartyElementStruct record = ThirdPartyRecord("gate");
    record.device_attribute.device_id = 77;
    const CThirdPartyElement::Ref element(new CThirdPartyElement(record));
    EXPECT_EQ(element->GetDeviceID(), INVALID_ID);
    EXPECT_EQ(element->GetWorkStationID(), Inventory::kHostWorkstationID);
}

// Material managers with and without an icon store.
struct CIconStub {
    bool IsIconDefault() const { return is_default; }
    bool is_default = false;
};
struct IconStore {
    std::shared_ptr<CIconStub> FindIconByTypeName(const std::string& type) const {
        asked = type;
        return type == "known" ? icon : nullptr;
    }
    std::shared_ptr<CIconStub> icon = std::make_shared<CIconStub>();
    mutable std::string asked;
};

TEST_F(CThirdPartyTest, MaterialTypeIsDefaultOnlyWithADefaultIcon) {
    IconStore store;
    EXPECT_FALSE(Inventory::details::IsIconOfTypeDefault(store, "unknown")) << "no icon";
    EXPECT_EQ(store.asked, "unknown");
    EXPECT_FALSE(Inventory::details::IsIconOfTypeDefault(store, "known"));
    store.icon->is_default = true;
    EXPECT_TRUE(Inventory::details::IsIconOfTypeDefault(store, "known"));

    const CThirdPartyElement::Ref element(new CThirdPartyElement(ThirdPartyRecord("gate")));
    EXPECT_EQ(element->GetElementMaterialTypeName(), "barrier");
    EXPECT_FALSE(element->IsElementMaterialTypeDefault()) << "no icon held for the type";
}

TEST_F(CThirdPartyTest, ModifyRenamesGoesOnlineAndReplacesThePlatformPart) {
    const auto element = Watched<CThirdPartyElement>(ThirdPartyRecord("gate"), kThirdPartyType);
    ThirdPartyElementStruct record = ThirdPartyRecord("gate2");
    record.element_attribute.b_online = true;
    record.third_party_attribute.type_name = "turnstile";
    record.third_party_attribute.operations = {Operation("open", {})};
    EXPECT_TRUE(element->SetBasicInfor(record));
    EXPECT_EQ(Settled(), (Lines{"notice 30 2 name=gate2", "record 30 2 gate2 1 1001", "notice 30 0 name=",
                                "record 30 1  1 1001"}));
    EXPECT_EQ(element->GetElementMaterialTypeName(), "turnstile");
    EXPECT_EQ(element->GetOperations().size(), 1u);
}

}  // namespace
}  // namespace KindsTest
