// One device's JSON read into EncodeDeviceStruct: the base fields and login,
// the secrets and their cipher, the time zone, the extension of each
// category, and the raw text kept for other plug-ins.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "support/ScopedVisibleCipher.h"
#include "Keystone/TimeZoneManager.h"
#include "support/LogCapture.h"

namespace PhysicalRequestsTest {
namespace {

namespace PE = Keystone::PrivateEncrypt;
using Inventory::EncodeDeviceStruct;

using InventoryTest::ScopedVisibleCipher;

// The by-id answer holding `device` (a JSON object text), read for `site`.
EncodeDeviceStruct ParseDevice(const std::string& device, Inventory::ID site = 0) {
    // The device text is wrapped in a successful answer and read by the same parser that handles
    // raw server answers, so no server is needed. The site is passed in as the one that answered;
    // it becomes the device's site and selects how its secrets are deciphered.
    Inventory::CmsEncodeDeviceList list;
    const std::string answer = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"Device":)" + device + "}}}";
    EXPECT_TRUE(Inventory::details::ParseRawEncodeDeviceData(list, answer, site));
    EXPECT_EQ(list.device_list.size(), 1u);
    // A failed parse gives back a default device, so that the test goes on to report its own
    // checks instead of reading past an empty list.
    return list.device_list.empty() ? EncodeDeviceStruct() : list.device_list[0];
}

// With the visible cipher a secret is written as ENC[site]:text, so ENC[3]:pw-12 deciphers to
// pw-12 for site 3 and is refused for other sites. Tests can then write enciphered secrets
// straight into the JSON.
class EncodeDeviceParseTest : public ::testing::Test {
protected:
    ScopedVisibleCipher cipher;
    InventoryTest::LogCapture capture;
};

// Several values are chosen to be changed by the parser. The empty part of "4,,9" is skipped,
// maker 7 turns into 999, and login mode 4 takes IPAddress and passes over LoginAddress.
TEST_F(EncodeDeviceParseTest, BaseFieldsAndLoginAreRead) {
    const EncodeDeviceStruct d = ParseDevice(R"({"BaseInfo":{"ID":12,"GUID":"g12","Alias":"Gate","SerialNumber":"S1",
        "ManufacturerName":"Other","Manufacturer":7,"AddByOvlink":{"OvlinkProtocolVersion":"2.1"},
        "IsSupportWakeup":1,"CapabilitySet":"4,,9","DeviceCategory":2001,"DeviceClass":6,"DeviceSubCategory":2,
        "DeviceConnetMethod":0,"ProtocolTypeCategory":3,"Method":1,
        "LoginMode":4,"LoginAddress":"ignored.example","IPAddress":"192.0.2.7","Port":70000,"UserName":"u",
        "SecureEncryptType":1,"Password":"ENC[3]:pw-12","EnableTLS":1},
        "Status":{"Network":1,"WakeupStatus":1},"Permission":"1,5"})",
                                             3);
    EXPECT_EQ(d.id, 12u);
    // The answer names no site, so this is the 3 given to ParseDevice.
    EXPECT_EQ(d.site_id, 3u);
    EXPECT_EQ(d.guid, "g12");
    EXPECT_EQ(d.name, "Gate");
    EXPECT_EQ(d.company_name, "Other");
    EXPECT_EQ(d.company_type, 999) << "any maker other than 0";
    EXPECT_EQ(d.ovlink_protocol_version, "2.1");
    EXPECT_TRUE(d.support_wakeup);
    EXPECT_EQ(d.ability, (std::vector<unsigned int>{4, 9}));
    EXPECT_EQ(d.device_class, 6);
    EXPECT_EQ(d.device_sub_type, 2);
    EXPECT_EQ(d.device_network, 0);
    EXPECT_EQ(d.access_protocol, 3);
    EXPECT_EQ(d.method, 1);
    EXPECT_TRUE(d.online);
    EXPECT_EQ(d.wakeup_status, 1);
    EXPECT_EQ(d.permission, (std::vector<unsigned int>{1, 5}));
    EXPECT_EQ(d.login_param.enumLoginMode, Inventory::LOGIN_MODE_ADDRESS) << "mode 4 is the address mode";
    EXPECT_EQ(d.login_param.strLoginAddress, "192.0.2.7");
    // The port is cut to 16 bits, so 70000 becomes 70000 - 65536 = 4464.
    EXPECT_EQ(d.login_param.uLoginPort, 70000 & 0xFFFF);
    EXPECT_EQ(d.login_param.strUserPwd, "pw-12") << "deciphered for the answering site";
    EXPECT_TRUE(d.login_param.enable_tls);
    EXPECT_TRUE(capture.NoLineContains("pw-12"));
}

// Most numbers fall back to -1, switches to false and texts to empty. The daylight switch is given
// because a zone without it is logged as a failure.
TEST_F(EncodeDeviceParseTest, MissingKeysTakeTheirParseDefaults) {
    const EncodeDeviceStruct d = ParseDevice(R"({"BaseInfo":{"Manufacturer":0},"TimeZoneInfo":{"DST":{"Enable":0}}})");
    EXPECT_EQ(d.id, Inventory::INVALID_ID);
    EXPECT_EQ(d.company_type, 0);
    EXPECT_EQ(d.device_type, -1);
    EXPECT_EQ(d.device_network, -1);
    EXPECT_EQ(d.wakeup_status, -1);
    EXPECT_FALSE(d.support_wakeup);
    EXPECT_FALSE(d.online);
    // The missing port is -1 too, which reads 65535 once it is cut to 16 bits.
    EXPECT_EQ(d.login_param.uLoginPort, 65535);
    EXPECT_EQ(d.login_param.strLoginAddress, "");
    EXPECT_EQ(d.stream_secret_key, "");
    EXPECT_EQ(d.method, 0);
    EXPECT_EQ(d.device_handle, -1) << "not read from the answer";
}

// A secret that cannot be read is stored empty, so a login cannot be tried with cipher text as its
// password. The first parse shows that the same text deciphers for site 0, which leaves the site
// or the cipher as the cause of the later failures.
TEST_F(EncodeDeviceParseTest, SecretsThatDoNotDecipherAreStoredEmpty) {
    const std::string device = R"({"BaseInfo":{"ID":1,"DeviceCategory":2001,"SecureEncryptType":2,
        "Password":"ENC[0]:pw-x","StreamSecretKey":"ENC[0]:key-x"}})";
    const EncodeDeviceStruct good = ParseDevice(device);
    EXPECT_EQ(good.login_param.strUserPwd, "pw-x");
    EXPECT_EQ(good.stream_secret_key, "key-x");

    // Deciphered for site 0, read for site 5: the cipher refuses.
    const EncodeDeviceStruct otherSite = ParseDevice(device, 5);
    EXPECT_EQ(otherSite.login_param.strUserPwd, "");
    EXPECT_EQ(otherSite.stream_secret_key, "");

    // Now decryption fails even for the right site, which covers a failure other than a wrong
    // site.
    PE::SetFakeDecryptFailure(true);
    const EncodeDeviceStruct failed = ParseDevice(device);
    EXPECT_EQ(failed.login_param.strUserPwd, "") << "never the cipher text";
    EXPECT_EQ(failed.stream_secret_key, "");
}

TEST_F(EncodeDeviceParseTest, TheTimeZoneGoesToTheManagerWithItsDates) {
    // Zones stay in the shared manager between tests, so it is cleared before the parse that
    // should fill it.
    Keystone::CTimeZoneManager::Instance().Reset();
    // The returned device is not used. What counts here is the zone that parsing hands to the time
    // zone manager.
    ParseDevice(R"({"BaseInfo":{"ID":21,"DeviceCategory":2005},"TimeZoneInfo":{"ID":3,"Bias":120,"TimeType":2,
        "DST":{"Enable":1,"DaylightBias":60,"DaylightDate":"3:5:0:2:0","StandardDate":"10:5:0:3:0"}}})",
                2);
    std::shared_ptr<Keystone::CTimeZoneInfor> zone;
    // The lookup needs the site given to ParseDevice and the device's own id and category, here 2,
    // 21 and 2005.
    ASSERT_TRUE(Keystone::CTimeZoneManager::Instance().GetTimeZoneInfor({2, 21, 0xFFFFFFFFu, -1, 2005}, zone));
    ASSERT_TRUE(zone);
    const Keystone::TimeZoneInfor& info = zone->GetTimeZoneInfor();
    EXPECT_EQ(info.id, 3);
    EXPECT_EQ(info.bias, 120);
    EXPECT_EQ(info.time_type, 2);
    EXPECT_EQ(info.daylight_bias, 60);
    // A date is five numbers separated by colons, kept in the order written.
    EXPECT_EQ(info.daylight_date, (std::array<std::int32_t, 5>{3, 5, 0, 2, 0}));
    EXPECT_EQ(info.standard_date, (std::array<std::int32_t, 5>{10, 5, 0, 3, 0}));
}

// Finding an entry does not mean there is a zone: the lookup returns true and hands back a null
// pointer. Callers have to check both. The brackets in the log line are empty because no date was
// sent.
TEST_F(EncodeDeviceParseTest, AZoneWithoutItsDaylightSwitchIsLostAndLogged) {
    Keystone::CTimeZoneManager::Instance().Reset();
    ParseDevice(R"({"BaseInfo":{"ID":22,"DeviceCategory":2001},"TimeZoneInfo":{"ID":3,"Bias":120}})");
    std::shared_ptr<Keystone::CTimeZoneInfor> zone;
    ASSERT_TRUE(Keystone::CTimeZoneManager::Instance().GetTimeZoneInfor({0, 22, 0xFFFFFFFFu, -1, 2001}, zone))
        << "handed over also without a zone";
    EXPECT_FALSE(zone);
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "DaylightDate failed[]"));
}

TEST_F(EncodeDeviceParseTest, ADateOfOtherThanFiveNumbersGivesNoZone) {
    // One number too few, one too many, one that is not a number, and a trailing space after the
    // last one.
    for (const char* date : {"3:5:0:2", "3:5:0:2:0:1", "3:5:x:2:0", "3:5:0:2:0 "}) {
        // Cleared on each pass, so that the entry of the date before cannot answer for this one.
        Keystone::CTimeZoneManager::Instance().Reset();
        // The daylight date is well formed, so the standard date is what makes the zone fail.
        ParseDevice(std::string(R"({"BaseInfo":{"ID":23,"DeviceCategory":2001},"TimeZoneInfo":{"DST":{"Enable":1,
            "DaylightDate":"1:1:1:1:1","StandardDate":")") + date + R"("}}})");
        std::shared_ptr<Keystone::CTimeZoneInfor> zone;
        // The result is left unchecked because what matters is the pointer, which starts out null
        // on each pass.
        Keystone::CTimeZoneManager::Instance().GetTimeZoneInfor({0, 23, 0xFFFFFFFFu, -1, 2001}, zone);
        EXPECT_FALSE(zone) << date;
        // The log keeps the lines of earlier passes. The closing bracket tells 3:5:0:2 from the
        // longer dates that begin the same way.
        EXPECT_TRUE(capture.Contains("ClientInventoryError", std::string("StandardDate failed[") + date + "]")) << date;
    }
}

// DeviceCategory decides which extension is created, and a reader has to check the pointer before
// using it. Category 2008, the video intercom, has its own test below.
TEST_F(EncodeDeviceParseTest, EachCategoryGetsItsOwnExtension) {
    const EncodeDeviceStruct access = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2002},
        "Status":{"BatteryStatus":2,"ArmingStatus":1},"CameraList":""})");
    ASSERT_TRUE(access.access_controller_extend);
    EXPECT_EQ(access.access_controller_extend->iBatteryStatus, 2);
    EXPECT_EQ(access.access_controller_extend->iArmingStatus, 1);
    EXPECT_FALSE(access.access_controller_extend->b_support_liveview) << "an empty camera list";
    EXPECT_FALSE(access.video_intercom_extend);

    // The alarm host type is the device's subcategory.
    const EncodeDeviceStruct host = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2005,"DeviceSubCategory":203}})");
    ASSERT_TRUE(host.alarm_host_extend);
    EXPECT_EQ(host.alarm_host_extend->alarm_host_type, 203);

    const EncodeDeviceStruct elevator = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2006},
        "Status":{"ArmingStatus":0,"ArmingIP":"198.51.100.4"}})");
    ASSERT_TRUE(elevator.elevator_controller_extend);
    // The elevator controller turns the arming status into a switch where 0 means true, while the
    // access controller above keeps the number as sent.
    EXPECT_TRUE(elevator.elevator_controller_extend->b_arming_status) << "0 is armed";
    EXPECT_EQ(elevator.elevator_controller_extend->str_arming_ip, "198.51.100.4");

    const EncodeDeviceStruct network = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2010,"SwitchType":2,
        "DeviceModel":"SW-8","PortNum":8},"Status":{"ErrorModule":1,"ErrorCode":5,"PasswordStrength":3,"IsActive":1},
        "PortList":{"Port":[{"ID":1,"No":1,"GUID":"p1","Name":"uplink","Enabled":1,"FlowCtrlEnabled":0,"Speed":3},
                            {"ID":2,"No":2}]}})");
    ASSERT_TRUE(network.network_device_extend);
    const Inventory::NetworkDeviceExtend& sw = *network.network_device_extend;
    EXPECT_EQ(sw.switch_type, 2);
    EXPECT_EQ(sw.device_model, "SW-8");
    EXPECT_EQ(sw.port_num, 8);
    EXPECT_EQ(sw.error_code, 5);
    EXPECT_EQ(sw.password_strength, 3);
    EXPECT_TRUE(sw.b_active);
    // The second port has little more than its number. It is still kept, and its missing speed and
    // mode read -1.
    ASSERT_EQ(sw.ports.size(), 2u);
    EXPECT_EQ(sw.ports[0].name, "uplink");
    EXPECT_TRUE(sw.ports[0].b_enabled);
    EXPECT_EQ(sw.ports[0].speed, 3);
    EXPECT_EQ(sw.ports[1].speed, -1);
    EXPECT_EQ(sw.ports[1].port_mode, -1);

    const EncodeDeviceStruct release = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2012},
        "ScreenList":{"Screen":[{"GUID":"s1","Name":"Hall","ID":4,"No":1,"Online":1}]}})");
    ASSERT_TRUE(release.information_release_extend);
    ASSERT_EQ(release.information_release_extend->screens.size(), 1u);
    EXPECT_EQ(release.information_release_extend->screens[0].name, "Hall");
    EXPECT_TRUE(release.information_release_extend->screens[0].b_online);

    const EncodeDeviceStruct plain = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2001}})");
    // An encode device gets no extension at all.
    EXPECT_FALSE(plain.access_controller_extend || plain.alarm_host_extend || plain.elevator_controller_extend ||
                 plain.video_intercom_extend || plain.network_device_extend || plain.information_release_extend);
}

// Both devices have category 2008 and carry the same list of related stations. MainType decides
// whether the list is read: 1001 reads it and 1000 leaves it empty.
TEST_F(EncodeDeviceParseTest, OnlyAnIndoorStationReadsItsRelatedStations) {
    const std::string related = R"("RelationIndoorList":{"RelationIndoor":[{"ID":40,"Guid":"i40","Name":"Flat 4",
        "Network":1,"DeviceLocationInfo":{"ManagerZone":"Z","BuildingNo":"B2","UintNo":"U3","RoomNo":"R4"}}]})";
    const EncodeDeviceStruct door = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2008,"MainType":1000,
        "AvailableDoorNum":2},"Status":{"ArmingStatus":0},"CameraList":[1],)" + related + "}");
    ASSERT_TRUE(door.video_intercom_extend);
    EXPECT_TRUE(door.video_intercom_extend->vs_relation_indoors.empty());
    EXPECT_EQ(door.video_intercom_extend->available_door_num, 2u);
    EXPECT_TRUE(door.video_intercom_extend->b_arming_status);
    // The camera list has one entry, which is enough to report live view; an empty one does not.
    EXPECT_TRUE(door.video_intercom_extend->b_support_liveview);

    const EncodeDeviceStruct indoor = ParseDevice(R"({"BaseInfo":{"DeviceCategory":2008,"MainType":1001,
        "DeviceLocationInfo":{"ManagerZone":"Z","BuildingNo":"B1","UnitNo":"U1","RoomNo":"R1"}},)" + related + "}");
    ASSERT_TRUE(indoor.video_intercom_extend);
    // The station's own unit number is read from UnitNo, unlike the one in the related list.
    EXPECT_EQ(indoor.video_intercom_extend->device_localtion_info.str_unit_number, "U1");
    ASSERT_EQ(indoor.video_intercom_extend->vs_relation_indoors.size(), 1u);
    const Inventory::RelationIndoor& station = indoor.video_intercom_extend->vs_relation_indoors[0];
    EXPECT_EQ(station.id, 40u);
    EXPECT_TRUE(station.b_online);
    EXPECT_EQ(station.device_localtion.str_unit_number, "U3") << "the related station's unit key is spelt UintNo";
}

// Declares raw-data caching for one device category, as another plug-in's
// published file would. The manager's sets only grow, so the category is one
// no other test of this program parses.
void DeclareRawDataCached(int type) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("physical_requests_raw_" + std::to_string(type) + ".json");
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before it is registered below.
    std::ofstream(file) << R"({"PublishAPI":{"PluginID":"other.plugin","ToPlugin":[{"PluginID":"inventory.c",
        "Description":{"ResourceUserDefined":{"ExtendSourceType":{"SupportRemote":"","CacheRawData":")"
                        << type << R"(","ElementNumCalculate":""}}}}]}})";
    // Reset first, so that Init sees this file and no earlier registration. The second Reset keeps
    // the registration from reaching later tests, while the connect manager keeps the category it
    // has read.
    WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
    WrenHostDeck::CFrameworkManagerInterface::Instance().RegisterPublishAPIFile("inventory.c", file.string());
    Inventory::CIndustryConnectManager::Instance().Init();
    WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
    // Removed after Init, by which time the file's content has been taken in.
    std::filesystem::remove(file);
}

// Parses the same device before and after its category is declared as cached. The order matters
// because a category cannot be withdrawn once declared.
TEST_F(EncodeDeviceParseTest, TheRawTextOfACachedCategoryLeavesTheSecretsOut) {
    const std::string device = R"({"BaseInfo":{"ID":31,"DeviceCategory":2020,"SecureEncryptType":1,
        "Password":"ENC[0]:raw-pw","StreamSecretKey":"ENC[0]:raw-key"},"Permission":"7,8"})";
    EXPECT_EQ(ParseDevice(device).raw_info, "") << "not cached";

    DeclareRawDataCached(2020);
    const EncodeDeviceStruct d = ParseDevice(device);
    ASSERT_FALSE(d.raw_info.empty());
    // Password and StreamSecretKey are cut out whole, names included, and the other members keep
    // their order.
    EXPECT_EQ(d.raw_info, R"({"BaseInfo":{"ID":31,"DeviceCategory":2020,"SecureEncryptType":1},"Permission":"7,8"})");
    // The secrets are missing from the raw text alone; the device itself still holds them
    // deciphered.
    EXPECT_EQ(d.login_param.strUserPwd, "raw-pw");
    EXPECT_EQ(d.stream_secret_key, "raw-key");
}

}  // namespace
}  // namespace PhysicalRequestsTest
