// The element base and its view of the encoding device: abilities, related
// cameras, the placeholder device, the host area's name and path, and the
// device getters with their fall-backs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ElementCameraFixture.h"
#include "Keystone/TovikAccount.h"
#include "Resource/Entity/Logical/Element.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace ElementCameraTest {
namespace {

using Inventory::CElement;
using Inventory::ElementAttributeStruct;
using Inventory::EncodeDeviceAttribute;
using ElementRef = Wren::Base::CScopedRefptr<CElement>;

ElementAttributeStruct Attributes(ID id, ID area = INVALID_ID) {
    ElementAttributeStruct attr;
    attr.element_id = id;
    attr.area_id = area;
    return attr;
}

ElementRef Element(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device = EncodeDeviceAttribute()) {
    return ElementRef(new CElement(attr, device));
}

std::string PendingAreaMessage() {
    std::string message;
    Inventory::CAreaManager::Instance().GetAreaSendMsg(message, {1001});
    return message;
}

class CElementBaseTest : public CElementCameraTest {};

TEST_F(CElementBaseTest, ModAbilityIgnoresOrderAndQueuesTheHostAreaOnAChange) {
    ASSERT_TRUE(Inventory::CAreaManager::Instance().CreateArea(AreaRecord(9, INVALID_ID, "hall"), false));
    ElementAttributeStruct attr = Attributes(1, 9);
    attr.ability = {1, 3};
    auto element = Element(attr);
    PendingAreaMessage();  // nothing pending from before

    EXPECT_FALSE(element->ModAbility({3, 1}));
    EXPECT_TRUE(PendingAreaMessage().empty());

    EXPECT_TRUE(element->ModAbility({1}));
    EXPECT_NE(PendingAreaMessage().find("\"ID\":9"), std::string::npos);
    std::vector<unsigned int> abilities;
    element->GetAbility(abilities);
    EXPECT_EQ(abilities, (std::vector<unsigned int>{1}));
    EXPECT_TRUE(element->CheckAbility(1));
    EXPECT_FALSE(element->CheckAbility(3));

    EXPECT_FALSE(Element(Attributes(2))->ModAbility({}));
}

TEST_F(CElementBaseTest, RelatedCamerasComeFromThe1001Entry) {
    auto without = Element(Attributes(1));
    std::vector<ID> cameras{7};
    EXPECT_TRUE(without->GetRelatedCamera(cameras));  // left as it was
    EXPECT_EQ(cameras, (std::vector<ID>{7}));
    EXPECT_FALSE(without->IsRelatedCamera());

    ElementAttributeStruct attr = Attributes(2);
    attr.related_elements[comm_method::RESOURCE_CAMERA] = {};
    EXPECT_FALSE(Element(attr)->IsRelatedCamera());
    attr.related_elements[comm_method::RESOURCE_CAMERA] = {5, 6};
    auto with = Element(attr);
    EXPECT_TRUE(with->GetRelatedCamera(cameras));
    EXPECT_EQ(cameras, (std::vector<ID>{5, 6}));
}

TEST_F(CElementBaseTest, AnElementWithADeviceHasAnInvisiblePlaceholderHeld) {
    EncodeDeviceAttribute device;
    device.device_id = 70;
    device.workstation_id = 2;
    device.alias = "recorder";
    device.device_category = comm_method::RESOURCE_ACCESS_CONTROLLER;
    device.protocol_type_category = 2;
    device.login_address = "10.2.0.7";
    ElementAttributeStruct attr = Attributes(1);
    attr.wakeup_state = 1;
    auto element = Element(attr, device);

    auto held = Inventory::CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(2, 70);
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->IsVisible());
    EXPECT_EQ(element->GetDeviceName(), "recorder");
    EXPECT_EQ(element->GetDeviceType(), comm_method::RESOURCE_ACCESS_CONTROLLER);
    EXPECT_EQ(element->GetAccessProtocol(), Inventory::Device::ACCESS_PROTOCOL_OTHER_MAKER);
    EXPECT_EQ(element->GetIPAddress(), "10.2.0.7");
    EXPECT_EQ(element->GetWorkStationID(), 2u);

    // A second element of the same device finds it held and changes nothing.
    device.alias = "renamed";
    Element(Attributes(2), device);
    EXPECT_EQ(element->GetDeviceName(), "recorder");
}

TEST_F(CElementBaseTest, APlaceholderNeverOverwritesADownloadedDevice) {
    Inventory::EncodeDeviceStruct downloaded;
    downloaded.id = 70;
    downloaded.name = "downloaded";
    Inventory::CDeviceManager::Instance().CreateDevice(downloaded);
    Inventory::EncodeDeviceStruct placeholder = downloaded;
    placeholder.name = "placeholder";
    placeholder.visible = false;
    Inventory::CDeviceManager::Instance().CreateDevice(placeholder);
    EXPECT_EQ(Inventory::CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(0, 70)->GetName(), "downloaded");
}

TEST_F(CElementBaseTest, AnElementWithoutDeviceCreatesNoPlaceholderAndFallsBack) {
    auto element = Element(Attributes(1));
    EXPECT_FALSE(Inventory::CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(0, INVALID_ID));
    EXPECT_FALSE(element->FindDevice());
    EXPECT_EQ(element->GetDeviceName(), "");
    EXPECT_EQ(element->GetDeviceGuid(), "");
    EXPECT_FALSE(element->IsDeviceOnline());
    EXPECT_EQ(element->GetCompanyType(), 0);
    EXPECT_EQ(element->GetCompanyName(), "Orvanta");
    EXPECT_FALSE(element->GetLoginParam());
    EXPECT_EQ(element->GetStreamSecretKey(), "");
    EXPECT_EQ(element->GetDeviceType(), comm_method::RESOURCE_ENCODE_DEVICE);
    EXPECT_EQ(static_cast<std::uint32_t>(element->GetEncodeDeviceClass(true)), 0xFFFFFFFFu);
    EXPECT_EQ(element->GetSNBase(), "");
    EXPECT_EQ(element->GetAccessProtocol(), Inventory::Device::ACCESS_PROTOCOL_SDK);
    EXPECT_EQ(element->GetOvlinkProtocolVersion(), "");
    EXPECT_EQ(element->GetDeviceNetwork(), 3);
    EXPECT_EQ(element->GetIPAddress(), "");
    EXPECT_EQ(element->GetPort(), 0);
    EXPECT_EQ(element->GetStartAChanNo(), 0xFFFFFFFFu);
    EXPECT_EQ(element->GetStartDChanNo(), 0xFFFFFFFFu);
    EXPECT_EQ(element->GetTalkStartDChanNo(), 0xFFFFFFFFu);
    EXPECT_EQ(element->GetUserID(), -1);
    EXPECT_EQ(element->GetDeviceSubType(), 1);
    element->SetIPModeLoginParam(std::make_shared<Inventory::CLoginParam>());  // nothing to do, no failure
}

TEST_F(CElementBaseTest, DeviceGettersForwardToTheHeldDevice) {
    Inventory::EncodeDeviceStruct device;
    device.id = 71;
    device.site_id = 0;
    device.name = "nvr";
    device.company_name = "maker";
    device.serial_number = "SN-1";
    device.login_param.strLoginAddress = "10.0.0.71";
    device.login_param.uLoginPort = 8000;
    Inventory::CDeviceManager::Instance().CreateDevice(device);
    EncodeDeviceAttribute key;
    key.device_id = 71;
    auto element = Element(Attributes(1), key);

    EXPECT_EQ(element->GetDeviceName(), "nvr");
    EXPECT_EQ(element->GetCompanyName(), "maker");
    EXPECT_EQ(element->GetSNBase(), "SN-1");
    EXPECT_EQ(element->GetPort(), 8000);
    EXPECT_EQ(element->GetUserID(), -1);

    auto login = std::make_shared<Inventory::CLoginParam>();
    login->SetVal_strLoginAddress("10.0.0.99");
    element->SetIPModeLoginParam(login);
    EXPECT_EQ(element->GetIPAddress(), "10.0.0.99");
}

TEST_F(CElementBaseTest, TheCloudAccountIsReadFromTheSystemConfiguration) {
    auto element = Element(Attributes(1));
    std::string address = "a";
    std::string platform = "p";
    std::string token = "t";
    element->GetTovikParam(address, platform, token);
    EXPECT_EQ(address + platform + token, "apt");
    EXPECT_EQ(element->GetTovikToken(), "");

    Keystone::TovikAccountStruct account{"token-1", "https://auth", "cloud"};
    Inventory::CPMXSystermConfigManager::Instance().SetTovikAccount(std::make_shared<Keystone::CTovikAccount>(account));
    element->GetTovikParam(address, platform, token);
    EXPECT_EQ(address, "https://auth");
    EXPECT_EQ(platform, "cloud");
    EXPECT_EQ(token, "token-1");
    EXPECT_EQ(element->GetTovikToken(), "token-1");
}

TEST_F(CElementBaseTest, AHeldHostAreaGivesItsNameParentAndPath) {
    auto& areas = Inventory::CAreaManager::Instance();
    ASSERT_TRUE(areas.CreateArea(AreaRecord(1, INVALID_ID, "site top"), false));
    ASSERT_TRUE(areas.CreateArea(AreaRecord(2, 1, "floor"), false));
    auto element = Element(Attributes(10, 2));

    EXPECT_EQ(element->GetAreaName(), "floor");
    EXPECT_EQ(element->GetAreaParentID(), 1u);
    ASSERT_TRUE(element->GetArea());
    Inventory::AreaIdNameList names;
    element->GetAreaPath(names);
    EXPECT_EQ(names, (Inventory::AreaIdNameList{{1, "site top"}, {2, "floor"}}));
    Inventory::AreaLinkList links{{99, nullptr}};
    element->GetAreaPath(links);
    ASSERT_EQ(links.size(), 3u);  // inserted in front of what was there
    EXPECT_EQ(links[0].first, 1u);
    EXPECT_EQ(links[1].second->GetAreaName(), "floor");
    EXPECT_EQ(links[2].first, 99u);
}

TEST_F(CElementBaseTest, AnUnheldHostAreaFallsBackOnTheStoreAndTheRecordsLinks) {
    ElementAttributeStruct attr = Attributes(10, 77);
    auto top = std::make_shared<Inventory::CAreaInfoBrief>();
    top->SetAreaName("top");
    auto low = std::make_shared<Inventory::CAreaInfoBrief>();
    low->SetAreaName("low");
    attr.area_path = {{76, top}, {77, low}};
    auto element = Element(attr);
    auto& store = Inventory::CElementManagerInner::Instance();

    store.DeleteAreaInfor(77);
    EXPECT_EQ(element->GetAreaName(), "");
    store.AddAreaInfor(77, "remembered");
    EXPECT_EQ(element->GetAreaName(), "remembered");
    store.DeleteAreaInfor(77);
    EXPECT_EQ(element->GetAreaParentID(), INVALID_ID);

    Inventory::AreaIdNameList names{{1, "kept"}};
    element->GetAreaPath(names);
    EXPECT_EQ(names, (Inventory::AreaIdNameList{{1, "kept"}, {76, "top"}, {77, "low"}}));
    Inventory::AreaLinkList links{{1, nullptr}};
    element->GetAreaPath(links);
    ASSERT_EQ(links.size(), 2u);  // replaced, the briefs shared
    EXPECT_EQ(links[1].second, low);

    element->SetHostArea(5);
    EXPECT_EQ(element->GetAreaID(), 5u);
}

// Every member of the record, for the round trips below.
void ExpectSameRecord(const ElementAttributeStruct& got, const ElementAttributeStruct& want) {
    EXPECT_EQ(got.element_id, want.element_id);
    EXPECT_EQ(got.area_id, want.area_id);
    EXPECT_EQ(got.area_name, want.area_name);
    EXPECT_EQ(got.channel_id, want.channel_id);
    EXPECT_EQ(got.guid, want.guid);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.channel_no, want.channel_no);
    EXPECT_EQ(got.channel_type, want.channel_type);
    EXPECT_EQ(got.b_online, want.b_online);
    EXPECT_EQ(got.element_type, want.element_type);
    EXPECT_EQ(got.wakeup_state, want.wakeup_state);
    EXPECT_EQ(got.b_enable, want.b_enable);
    EXPECT_EQ(got.opcal_no, want.opcal_no);
    EXPECT_EQ(got.remote_channel_id, want.remote_channel_id);
    EXPECT_EQ(got.picture_storage_cfg_id, want.picture_storage_cfg_id);
    EXPECT_EQ(got.protocol_type, want.protocol_type);
    EXPECT_EQ(got.ability, want.ability);
    EXPECT_EQ(got.related_elements, want.related_elements);
    EXPECT_EQ(got.permission, want.permission);
    EXPECT_EQ(got.area_path, want.area_path);  // the same briefs
    EXPECT_EQ(got.raw_info, want.raw_info);
    EXPECT_EQ(got.channel_address, want.channel_address);
    EXPECT_EQ(got.channel_port, want.channel_port);
}

// Records with the members an element holds apart set or left empty in
// every combination that matters: texts, code lists, the rarely set part.
std::vector<ElementAttributeStruct> RecordCases() {
    ElementAttributeStruct full(31, "0c9a4e2f-6b1d-4f3a-9e77-2d5b8c1a0f64", "gate camera", 5, 2, true,
                                comm_method::RESOURCE_CAMERA);
    full.element_id = 3;
    full.area_id = 77;
    full.area_name = "hall";
    full.wakeup_state = 1;
    full.b_enable = false;
    full.opcal_no = 6;
    full.remote_channel_id = 7;
    full.picture_storage_cfg_id = 8;
    full.protocol_type = static_cast<Inventory::Stream::ProtocolType>(2);
    full.ability = {4, 1, 4};
    full.related_elements[comm_method::RESOURCE_CAMERA] = {};
    full.related_elements[comm_method::RESOURCE_OTHER_ELEMENT_1027] = {9, 10};
    full.permission = {1, 2, 3};
    full.area_path = {{76, std::make_shared<Inventory::CAreaInfoBrief>()}, {77, nullptr}};
    full.raw_info = std::string("{\"ID\":3}\0tail", 13);
    full.channel_address = "10.0.0.3";
    full.channel_port = 8000;

    ElementAttributeStruct textsOnly;
    textsOnly.element_id = 4;
    textsOnly.name = "n";
    ElementAttributeStruct areaNameOnly;
    areaNameOnly.element_id = 5;
    areaNameOnly.area_name = "only the area";
    ElementAttributeStruct rareOnly;
    rareOnly.element_id = 6;
    rareOnly.channel_address = "10.0.0.6";
    ElementAttributeStruct emptyRelatedEntry;
    emptyRelatedEntry.element_id = 7;
    emptyRelatedEntry.related_elements[comm_method::RESOURCE_CAMERA] = {};
    return {ElementAttributeStruct(), full, textsOnly, areaNameOnly, rareOnly, emptyRelatedEntry};
}

TEST_F(CElementBaseTest, EveryMemberReadsBackAsGiven) {
    for (const ElementAttributeStruct& attr : RecordCases()) {
        SCOPED_TRACE(attr.element_id);
        auto element = Element(attr);
        ElementAttributeStruct copy;
        copy.name = "left over";
        copy.ability = {99};
        element->GetElementAttributeStruct(copy);
        ExpectSameRecord(copy, attr);
        EXPECT_EQ(element->GetGuid(), attr.guid);
        EXPECT_EQ(element->GetName(), attr.name);
        EXPECT_EQ(element->GetChannelAdress(), attr.channel_address);
        std::string raw = "left over";
        element->GetRawInfo(raw);
        EXPECT_EQ(raw, attr.raw_info);
        Inventory::RelatedElementMap related{{comm_method::RESOURCE_DOOR, {1}}};
        element->GetRelatedElements(related);
        EXPECT_EQ(related, attr.related_elements);
        EXPECT_EQ(element->IsRelatedCamera(), false);

        // An edit of one member keeps every other.
        element->SetHostArea(1234);
        ElementAttributeStruct edited = attr;
        edited.area_id = 1234;
        element->GetElementAttributeStruct(copy);
        ExpectSameRecord(copy, edited);
    }
}

TEST_F(CElementBaseTest, ElementsWithEqualListsKeepTheirOwnOnAChange) {
    ElementAttributeStruct attr = Attributes(1);
    attr.ability = {1, 2};
    attr.permission = {797};
    auto first = Element(attr);
    attr.element_id = 2;
    auto second = Element(attr);

    EXPECT_TRUE(first->ModAbility({3}));
    std::vector<unsigned int> abilities;
    second->GetAbility(abilities);
    EXPECT_EQ(abilities, (std::vector<unsigned int>{1, 2}));
    first->GetAbility(abilities);
    EXPECT_EQ(abilities, (std::vector<unsigned int>{3}));
    EXPECT_TRUE(second->HasPermission(0));  // through 797

    // The permission table holds the codes of each id: a change of one
    // leaves the other's equal list as it was.
    auto& permissions = Inventory::CWorkStationManager::Instance();
    std::vector<unsigned int> codes;
    permissions.SetPermission(comm_method::RESOURCE_CAMERA, 2, {5});
    permissions.GetPermission(codes, comm_method::RESOURCE_CAMERA, 2);
    EXPECT_EQ(codes, (std::vector<unsigned int>{5}));
    permissions.GetPermission(codes, comm_method::RESOURCE_CAMERA, 1);
    EXPECT_EQ(codes, (std::vector<unsigned int>{797}));
    second->GetPermission(codes);
    EXPECT_EQ(codes, (std::vector<unsigned int>{797}));
}

TEST_F(CElementBaseTest, TheRecordIsCopiedOutWhole) {
    ElementAttributeStruct attr(3, "guid-3", "door", 4, 1, true, comm_method::RESOURCE_DOOR);
    attr.element_id = 3;
    attr.raw_info = R"({"ID":3})";
    attr.channel_address = "10.0.0.3";
    attr.permission = {1, 2};
    auto element = Element(attr);

    ElementAttributeStruct copy;
    element->GetElementAttributeStruct(copy);
    EXPECT_EQ(copy.guid, "guid-3");
    EXPECT_EQ(copy.channel_no, 4u);
    EXPECT_EQ(element->GetElementType(), comm_method::RESOURCE_DOOR);
    EXPECT_TRUE(element->IsOnline());
    EXPECT_TRUE(element->IsEnable());
    EXPECT_EQ(element->GetChannelAdress(), "10.0.0.3");
    std::string raw;
    element->GetRawInfo(raw);
    EXPECT_EQ(raw, R"({"ID":3})");
    std::vector<unsigned int> permission{9};
    element->GetPermission(permission);
    EXPECT_EQ(permission, (std::vector<unsigned int>{1, 2}));
}

}  // namespace
}  // namespace ElementCameraTest
