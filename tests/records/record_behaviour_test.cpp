// Behaviour the records carry beyond their accessors: login-change test,
// medium-to-server mapping, appending indoor-station lists, the request an area
// makes for its elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/IBasePublicDef.h"

namespace Inventory {
namespace {

LoginParam HeldLogin() {
    LoginParam login;
    login.enumLoginMode = LOGIN_MODE_ADDRESS;
    login.strLoginAddress = "10.0.0.5";
    login.uLoginPort = 8000;
    login.file_transfer_port = 9000;
    login.strUserName = "admin";
    login.strUserPwd = "pw";
    login.strLoginServerID = "SN1";
    login.lan_ip_port = {{"192.168.1.5", 8000}};
    login.enable_tls = false;
    return login;
}

struct LogoutCase {
    const char* change;
    std::function<void(LoginParam&)> apply;
    bool needLogout;
};

// A released copy leaves no password behind in the memory it held. The
// password is short enough to be held inside the record itself, where the
// test can still look after the record is gone.
TEST(LoginParamBehaviour, AReleasedRecordLeavesNoPasswordInItsMemory) {
    const std::string password = "pw-Qx71";
    LoginParam held = HeldLogin();
    held.strUserPwd = password;
    alignas(LoginParam) unsigned char storage[sizeof(LoginParam)];
    unsigned char* const end = storage + sizeof(storage);
    LoginParam* copy = new (storage) LoginParam(held);
    ASSERT_NE(std::search(storage, end, password.begin(), password.end()), end) << "held inside the record";
    copy->~LoginParam();
    EXPECT_EQ(std::search(storage, end, password.begin(), password.end()), end);
    EXPECT_EQ(held.strUserPwd, password) << "the copy taken from stays whole";
}

TEST(LoginParamBehaviour, OnlyAddressPortUserAndPasswordForceALogout) {
    const LogoutCase cases[] = {
        {"nothing", [](LoginParam&) {}, false},
        {"address", [](LoginParam& p) { p.strLoginAddress = "10.0.0.6"; }, true},
        {"port", [](LoginParam& p) { p.uLoginPort = 8001; }, true},
        {"user name", [](LoginParam& p) { p.strUserName = "guest"; }, true},
        {"password", [](LoginParam& p) { p.strUserPwd = "pw2"; }, true},
        {"login mode", [](LoginParam& p) { p.enumLoginMode = LOGIN_MODE_RESOLUTION_SERVER; }, false},
        {"file-transfer port", [](LoginParam& p) { p.file_transfer_port = 9001; }, false},
        {"login server id", [](LoginParam& p) { p.strLoginServerID = "SN2"; }, false},
        {"LAN list", [](LoginParam& p) { p.lan_ip_port.clear(); }, false},
        {"TLS flag", [](LoginParam& p) { p.enable_tls = true; }, false},
    };
    const LoginParam held = HeldLogin();
    for (const LogoutCase& c : cases) {
        LoginParam next = held;
        c.apply(next);
        EXPECT_EQ(held.IsNeedLogout(next), c.needLogout) << c.change;
        EXPECT_EQ(LoginParam::IsNeedLogout(held, next), c.needLogout) << c.change;
        EXPECT_EQ(next.IsNeedLogout(held), c.needLogout) << c.change << " (reversed)";
    }
}

TEST(StorageServerBehaviour, StorageMediumMapsToRecordServerType) {
    const std::map<std::int32_t, std::int32_t> expected = {
        {-2, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 6},  {4, 4},         {5, 5},
        {6, 0},  {7, 7},  {8, 0}, {9, 0}, {10, 10}, {11, 0}, {INT32_MIN, 0}, {INT32_MAX, 0},
    };
    for (const auto& [media, type] : expected) {
        EXPECT_EQ(StorageServerStruct::SwitchRecordServerType(static_cast<StorageMediaType>(media)), type)
            << "medium " << media;
    }
}

std::shared_ptr<CRelationIndoor> Indoor(ID id, const std::string& room) {
    auto indoor = std::make_shared<CRelationIndoor>();
    indoor->SetVal_id(id);
    auto location = std::make_shared<CDeviceLocationInfo>();
    location->SetVal_str_room_number(room);
    indoor->SetVal_device_localtion(location);
    return indoor;
}

TEST(VideoIntercomBehaviour, SettingIndoorStationsAppendsCopies) {
    CVideoIntercomExtend intercom;
    auto first = Indoor(11, "101");
    intercom.SetVal_vs_relation_indoors({first});
    intercom.SetVal_vs_relation_indoors({Indoor(12, "102"), nullptr});

    first->SetVal_id(99);  // the stored entry is a copy

    const auto& stored = intercom.GetDataPtr()->vs_relation_indoors;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].id, 11u);
    EXPECT_EQ(stored[0].device_localtion.str_room_number, "101");
    EXPECT_EQ(stored[1].id, 12u);
}

TEST(VideoIntercomBehaviour, GettingIndoorStationsAppendsNewWrappers) {
    CVideoIntercomExtend intercom;
    intercom.SetVal_vs_relation_indoors({Indoor(11, "101"), Indoor(12, "102")});

    CVideoIntercomExtend::RelationIndoorList out{Indoor(1, "kept")};
    intercom.GetVal_vs_relation_indoors(out);
    intercom.GetVal_vs_relation_indoors(out);

    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0]->GetVal_id(), 1u);
    EXPECT_EQ(out[1]->GetVal_id(), 11u);
    EXPECT_EQ(out[2]->GetVal_id(), 12u);
    EXPECT_EQ(out[3]->GetVal_id(), 11u);
    EXPECT_EQ(out[4]->GetVal_device_localtion()->GetVal_str_room_number(), "102");
    EXPECT_NE(out[1], out[3]);

    out[1]->SetVal_name("changed");  // handed-out wrappers hold copies
    EXPECT_TRUE(intercom.GetDataPtr()->vs_relation_indoors[0].name.empty());
}

// The fields of the area search filter, as an area hands them over.
struct AreaFilterFields {
    std::map<comm_method::ResourceType, std::vector<unsigned int>> ability_set;
    std::int32_t ability_logical_operator = 1;
    std::string custom_ability_set;
    std::vector<comm_method::ResourceType> vc_types;
    std::vector<comm_method::ResourceType> vc_device_type;
    std::vector<Device::AccessProtocol> protocal_type;
    std::vector<unsigned int> vc_permission;
    std::int32_t online_element = -1;
};

TEST(ReqElementsInAreaBehaviour, AreaFilterBecomesTheElementFilterOfOneType) {
    AreaFilterFields area;
    area.ability_set = {{comm_method::RESOURCE_CAMERA, {7, 8}}, {comm_method::RESOURCE_DOOR, {9}}};
    area.ability_logical_operator = 3;
    area.custom_ability_set = "(7&8)";
    area.vc_types = {comm_method::RESOURCE_CAMERA};
    area.vc_device_type = {comm_method::RESOURCE_ENCODE_DEVICE};
    area.protocal_type = {Device::ACCESS_PROTOCOL_SDK};
    area.vc_permission = {5};
    area.online_element = 1;

    const ReqElementsInArea request(area, comm_method::RESOURCE_CAMERA, 2, 40);
    EXPECT_EQ(request.element_type, comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(request.workstation_id, 2u);
    EXPECT_EQ(request.area_id, 40u);
    EXPECT_TRUE(request.is_depth_traversal);
    ASSERT_NE(request.filter_param, nullptr);

    const FilterElementParam& filter = *request.filter_param->GetDataPtr();
    EXPECT_EQ(filter.device_types, area.vc_device_type);
    EXPECT_EQ(filter.vc_ability, (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(filter.ability_logical_operator, 3);
    EXPECT_EQ(filter.custom_ability_set, "(7&8)");
    EXPECT_EQ(filter.protocal_type, area.protocal_type);
    EXPECT_EQ(filter.vc_permission, (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(filter.online_element, FILTER_ONLINE_ONLINE_ONLY);
}

TEST(ReqElementsInAreaBehaviour, TypeWithoutAbilitiesGetsNone) {
    AreaFilterFields area;
    area.ability_set = {{comm_method::RESOURCE_DOOR, {9}}};
    const ReqElementsInArea request(area, comm_method::RESOURCE_ALARM_INPUT, 0, 1);
    EXPECT_TRUE(request.filter_param->GetDataPtr()->vc_ability.empty());
    EXPECT_EQ(request.filter_param->GetVal_online_element(), FILTER_ONLINE_BOTH);
}

}  // namespace
}  // namespace Inventory
