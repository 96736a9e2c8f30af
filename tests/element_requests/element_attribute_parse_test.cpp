// The common element attributes read from one element of an answer: site
// layouts, defaults, the site rule, related elements, the area path, the
// stream key and the raw text other plug-ins receive.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Download/WebServiceComm/ElementAttributeParse.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "support/ScopedVisibleCipher.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using Inventory::ElementAttributeStruct;
using Inventory::EncodeDeviceAttribute;
using Inventory::INVALID_ID;

// Checks how one element of an answer becomes a device record and an element record. The parsing
// tests hand the JSON of a single element to Parse, which wraps it in the answer's envelope, runs
// XmlElementAttribute and returns both records. Some inputs carry decoys in the layout that should
// be ignored, so a read from the wrong place shows as 999 or 98. The raw-text test first declares
// its type in the connect manager, a process-wide object that keeps it afterwards; the stream key
// tests set up the fake cipher before they parse.
constexpr const char* kPrefix = "/ResponseStatus/Data/ElementList/Element[1]/";

struct Parsed {
    EncodeDeviceAttribute device;
    ElementAttributeStruct element;
};

// Parses `elementJson` as the first element of an answer.
Parsed Parse(const std::string& elementJson) {
    auto doc = std::make_shared<Wirelink::CRapidJsonProto>();
    // The tail closes the array and then the four objects opened before it. This check is an
    // EXPECT because the ASSERT macros of GoogleTest return without a value, which a function
    // returning Parsed cannot do.
    EXPECT_TRUE(doc->parse(R"({"ResponseStatus":{"ErrorCode":0,"Data":{"ElementList":{"Element":[)" + elementJson +
                           "]}}}}"));
    Parsed out;
    out.element.name = "stale";  // the element record is replaced whole
    // Both texts are seeded so that a leftover is visible: MissingKeysTakeTheReadDefaults expects
    // each to come back empty although its element has neither Name nor Type.
    out.element.raw_info = "stale";
    Inventory::details::XmlElementAttribute(out.device, out.element, doc, kPrefix);
    return out;
}

using InventoryTest::ScopedVisibleCipher;

// Without a SiteID the element is central: the device comes from Device/DeviceInfo and the channel
// from Device/ChannelInfo. RsmDevice and RsmChannel hold 999 and 98, which would turn up in
// device_id and channel_no if the remote layout were read.
TEST(ElementAttributeParseTest, ACentralElementReadsTheDeviceLayoutAndIsAlwaysEnabled) {
    const Parsed p = Parse(R"({"ID":17,"Type":1001,"Name":"gate","GUID":"g17","Online":1,"Disabled":1,
        "AreaID":4,"AreaName":"hall","Permission":"1,2,3","AbilitySet":"31,5033","WakeupState":1,
        "PictureStorageCfg":{"SettingID":8},
        "Device":{"DeviceInfo":{"BaseInfo":{"ID":300,"DeviceCategory":2002,"IPVersion":6,"Alias":"nvr",
                                           "LoginAddress":"10.0.0.9","DeviceClass":6,
                                           "AddByOvlink":{"OvlinkProtocolVersion":"2.1"}},
                                "Permission":"4,5"},
                  "ChannelInfo":{"ID":77,"No":3,"Type":2,"ProtocolType":1,"CameraOPCALNo":9,"RemoteID":12}},
        "RsmDevice":{"ID":999},"RsmChannel":{"No":98}})");
    EXPECT_EQ(p.device.workstation_id, 0u);
    EXPECT_EQ(p.device.device_id, 300u);
    EXPECT_EQ(p.device.device_category, 2002);
    EXPECT_EQ(p.device.ip_version, 6);
    EXPECT_EQ(p.device.alias, "nvr");
    EXPECT_EQ(p.device.login_address, "10.0.0.9");
    EXPECT_EQ(p.device.device_class, 6);
    EXPECT_EQ(p.device.ovlink_protocol_version, "2.1");
    EXPECT_EQ(p.device.device_permission, (std::vector<unsigned int>{4, 5}));

    EXPECT_EQ(p.element.element_id, 17u);
    EXPECT_EQ(p.element.name, "gate");
    EXPECT_EQ(p.element.guid, "g17");
    EXPECT_TRUE(p.element.b_online);
    EXPECT_TRUE(p.element.b_enable) << "a central element is enabled whatever Disabled says";
    EXPECT_EQ(p.element.area_id, 4u);
    EXPECT_EQ(p.element.area_name, "hall");
    EXPECT_EQ(p.element.channel_id, 77u);
    EXPECT_EQ(p.element.channel_no, 3u);
    EXPECT_EQ(p.element.channel_type, 2);
    EXPECT_EQ(p.element.opcal_no, 9u);
    EXPECT_EQ(p.element.remote_channel_id, 12u);
    EXPECT_EQ(p.element.picture_storage_cfg_id, 8u);
    EXPECT_EQ(p.element.wakeup_state, 1);
    EXPECT_EQ(p.element.permission, (std::vector<unsigned int>{1, 2, 3}));
    EXPECT_EQ(p.element.ability, (std::vector<unsigned int>{31, 5033}));
    EXPECT_EQ(p.element.raw_info, "") << "raw data is kept only for the kinds that cache it";
}

struct SiteRuleCase {
    const char* name;
    int disabled;
    bool enabled;
    bool online;
};

class SiteRuleTest : public ::testing::TestWithParam<SiteRuleCase> {};

// SiteID 3 makes the element remote, so RsmDevice and RsmChannel are read, and the values 999 and
// 98 now sit in the central layout as decoys. Unlike a central element, a remote one follows
// Disabled.
TEST_P(SiteRuleTest, ARemoteElementReadsTheRemoteLayoutAndADisabledOneIsOffline) {
    const SiteRuleCase& c = GetParam();
    const Parsed p = Parse(R"({"ID":5,"SiteID":3,"Type":1001,"Online":1,"Disabled":)" + std::to_string(c.disabled) +
                           R"(,"RsmDevice":{"ID":41,"OvlinkProtocolVersion":"3"},"RsmChannel":{"No":5,"ID":6},
                              "Device":{"DeviceInfo":{"BaseInfo":{"ID":999}},"ChannelInfo":{"No":98}}})");
    EXPECT_EQ(p.device.workstation_id, 3u);
    EXPECT_EQ(p.device.device_id, 41u);
    EXPECT_EQ(p.device.ovlink_protocol_version, "3");
    EXPECT_EQ(p.element.channel_no, 5u);
    EXPECT_EQ(p.element.b_enable, c.enabled);
    // Online is 1 in both cases, so the offline result with Disabled 1 can come only from the rule
    // that a disabled remote element counts as offline.
    EXPECT_EQ(p.element.b_online, c.online);
}

INSTANTIATE_TEST_SUITE_P(Disabled, SiteRuleTest,
                         ::testing::Values(SiteRuleCase{"Disabled", 1, false, false},
                                           SiteRuleCase{"Enabled", 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElementAttributeParseTest, MissingKeysTakeTheReadDefaults) {
    // BaseInfo is present but holds only DeviceClass 5, a value that is read and then dropped to
    // -1; the other fields checked show what an absent key gives.
    const Parsed p = Parse(R"({"ID":1,"Device":{"DeviceInfo":{"BaseInfo":{"DeviceClass":5}}}})");
    EXPECT_EQ(p.device.device_category, 2001);
    EXPECT_EQ(p.device.ip_version, -1) << "the read's default replaces the record's 4";
    EXPECT_EQ(p.device.device_class, -1) << "only class 6 is kept";
    EXPECT_EQ(p.device.device_id, INVALID_ID);
    EXPECT_EQ(p.element.remote_channel_id, 0u);
    EXPECT_EQ(p.element.wakeup_state, -1);
    EXPECT_TRUE(p.element.permission.empty());
    EXPECT_EQ(p.element.name, "");
    EXPECT_EQ(p.element.raw_info, "");
    EXPECT_EQ(p.element.area_id, INVALID_ID);
}

TEST(ElementAttributeParseTest, RelatedElementsAndTheAreaPathKeepAnswerOrder) {
    // Type 1001 appears first and third with 1003 between them, so the parse has to group by type
    // while keeping the order inside a group: 1001 gets 5 and 7, 1003 gets 9.
    const Parsed p = Parse(R"({"ID":1,"RelatedElementList":{"RelatedElement":[
        {"RelatedElementType":1001,"RelatedElementID":5},{"RelatedElementType":1003,"RelatedElementID":9},
        {"RelatedElementType":1001,"RelatedElementID":7}]},
        "Area":[{"ID":1,"Name":"root","AreaType":0},{"ID":4,"Name":"hall","AreaType":2}]})");
    const auto& related = p.element.related_elements;
    ASSERT_EQ(related.size(), 2u);
    EXPECT_EQ(related.at(static_cast<comm_method::ResourceType>(1001)), (std::vector<unsigned int>{5, 7}));
    EXPECT_EQ(related.at(static_cast<comm_method::ResourceType>(1003)), (std::vector<unsigned int>{9}));
    ASSERT_EQ(p.element.area_path.size(), 2u);
    EXPECT_EQ(p.element.area_path[1].first, 4u);
    EXPECT_EQ(p.element.area_path[1].second->GetAreaName(), "hall");
    EXPECT_EQ(static_cast<int>(p.element.area_path[1].second->GetAreaType()), 2);
}

// A step's brief behaves as a brief of its own record: copies and the
// record it hands out share that record, and keep it alive once the element
// record and the path are gone.
TEST(ElementAttributeParseTest, AnAreaStepsBriefSharesItsRecordAndKeepsItAlive) {
    // Declared outside the block so that it is the one owner left when the parsed records, the
    // path and the briefs made inside the block are destroyed.
    std::shared_ptr<Inventory::AreaInfoBrief> record;
    {
        Parsed p = Parse(R"({"ID":1,"Area":[{"ID":1,"Name":"root","AreaType":0},{"ID":4,"Name":"hall","AreaType":2}]})");
        ASSERT_EQ(p.element.area_path.size(), 2u);
        std::shared_ptr<Inventory::CAreaInfoBrief> brief = p.element.area_path[1].second;
        record = brief->GetDataPtr();
        Inventory::CAreaInfoBrief copy(*brief);
        // The rename goes through the copy after record was taken; seeing it through brief, and
        // later through record, shows one shared record instead of equal duplicates. Step 0 must
        // still be root, as the two steps do not share a record with each other.
        copy.SetAreaName("renamed");
        EXPECT_EQ(brief->GetAreaName(), "renamed");
        EXPECT_EQ(copy.GetDataPtr().get(), record.get());
        EXPECT_EQ(p.element.area_path[0].second->GetAreaName(), "root");
        Inventory::CAreaInfoBrief assigned;
        assigned = *brief;
        EXPECT_EQ(assigned.GetDataPtr().get(), record.get());
    }
    EXPECT_EQ(record->area_name, "renamed");
    EXPECT_EQ(static_cast<int>(record->area_type), 2);
}

struct StreamKeyCase {
    const char* name;
    int encryptType;
    bool failDecrypt;
    std::string expected;
};

class StreamKeyTest : public ::testing::TestWithParam<StreamKeyCase> {};

TEST_P(StreamKeyTest, TheKeyIsDecipheredNeverLoggedAndNeverKeptAsCipherText) {
    const StreamKeyCase& c = GetParam();
    ScopedVisibleCipher cipher;
    InventoryTest::LogCapture capture;
    // Set in each case, false included, so a case does not depend on the value an earlier one
    // left.
    Keystone::PrivateEncrypt::SetFakeDecryptFailure(c.failDecrypt);
    const std::string secret = "sk-4711-clear";
    const std::string cipherText = Keystone::PrivateEncrypt::FakeCipherText(secret, 0);
    const Parsed p = Parse(R"({"ID":1,"Device":{"DeviceInfo":{"BaseInfo":{"StreamSecretKey":")" + cipherText +
                           R"(","SecureEncryptType":)" + std::to_string(c.encryptType) + "}}}}");
    // When deciphering fails the field must be empty: handing on the cipher text would pass it off
    // as a usable key.
    EXPECT_EQ(p.device.stream_secret_key, c.expected);
    EXPECT_TRUE(capture.NoLineContains(secret));
    EXPECT_TRUE(capture.NoLineContains(cipherText));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StreamKeyTest,
    ::testing::Values(StreamKeyCase{"Sensitive", 1, false, "sk-4711-clear"},
                      StreamKeyCase{"Private", 0, false, "sk-4711-clear"},
                      StreamKeyCase{"UndecipherableIsEmpty", 1, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ElementAttributeParseTest, AnEmptyKeyIsNotDeciphered) {
    ScopedVisibleCipher cipher;
    Keystone::PrivateEncrypt::SetFakeDecryptFailure(true);  // a decryption would fail loudly
    const Parsed p = Parse(R"({"ID":1,"Device":{"DeviceInfo":{"BaseInfo":{"StreamSecretKey":""}}}})");
    EXPECT_EQ(p.device.stream_secret_key, "");
}

// Declares raw-data caching for one type, as another plug-in's published
// file would. The manager's sets only grow, so the type is one no other
// test of this program uses.
void DeclareRawDataCached(int type) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("element_requests_raw_" + std::to_string(type) + ".json");
    // The stream is a temporary and is destroyed at the end of this statement, which flushes and
    // closes the file before it is registered below.
    std::ofstream(file) << R"({"PublishAPI":{"PluginID":"other.plugin","ToPlugin":[{"PluginID":"inventory.c",
        "Description":{"ResourceUserDefined":{"ExtendSourceType":{"SupportRemote":"","CacheRawData":")"
                        << type << R"(","ElementNumCalculate":""}}}}]}})";
    // Clearing before registering leaves this file as the one registration Init finds; clearing
    // again afterwards removes it, while the type stays in the manager, as the caller's ASSERT
    // confirms.
    WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
    WrenHostDeck::CFrameworkManagerInterface::Instance().RegisterPublishAPIFile("inventory.c", file.string());
    Inventory::CIndustryConnectManager::Instance().Init();
    WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
    std::filesystem::remove(file);
}

TEST(ElementAttributeParseTest, RawTextOfACachedKindIsTheElementWithoutItsStreamKey) {
    DeclareRawDataCached(1027);
    ASSERT_TRUE(Inventory::CIndustryConnectManager::Instance().CheckCacheRawDataRes(
        static_cast<comm_method::ResourceType>(1027)));
    const Parsed p = Parse(R"({"ID":3,"Type":1027,"Name":"pump",
        "Device":{"DeviceInfo":{"BaseInfo":{"ID":8,"StreamSecretKey":"ENC[0]:hidden"}}},
        "RsmDevice":{"StreamSecretKey":"ENC[0]:hidden"}})");
    EXPECT_TRUE(Inventory::details::WithoutSecretMembers(p.element.raw_info) == p.element.raw_info);
    Wirelink::CRapidJsonProto raw;
    ASSERT_TRUE(raw.parse(p.element.raw_info)) << p.element.raw_info;
    EXPECT_EQ(raw.get_string("/Name", ""), "pump");
    EXPECT_EQ(raw.get_int("/Device/DeviceInfo/BaseInfo/ID", -1), 8);
    // The key is given in Device and in RsmDevice. With no SiteID just one of them feeds the
    // device record, but the raw text covers the whole element, so both have to be gone.
    EXPECT_EQ(p.element.raw_info.find("StreamSecretKey"), std::string::npos) << p.element.raw_info;
    EXPECT_EQ(p.element.raw_info.find("hidden"), std::string::npos);
}

TEST(ElementAttributeParseTest, SecretsAreRemovedAtAnyDepthAndBadTextGivesNothing) {
    // Removal goes by member name and not by value: the number 2 goes as well as the texts, in the
    // outer object and in an object inside an array. The array and the object in it stay, with b
    // as the one member left.
    EXPECT_EQ(Inventory::details::WithoutSecretMembers(
                  R"({"a":[{"StreamSecretKey":"x","b":1,"Password":"p"}],"StreamSecretKey":2})"),
              R"({"a":[{"b":1}]})");
    // Text that cannot be parsed cannot be searched for secrets, so the result is empty instead of
    // the input passed through.
    EXPECT_EQ(Inventory::details::WithoutSecretMembers("{not json"), "");
}

}  // namespace
}  // namespace ElementRequestsTest
