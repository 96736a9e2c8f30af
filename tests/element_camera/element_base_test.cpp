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
