// The radar list over HTTP: paging, the arming state, the one details
// request for the radars not marked deleted, how zones and alarm lines reach
// the records, and which failures fail the whole request.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "ElementRequestsFixture.h"
#include "central_sim/Faults.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::ResourceTypes::kCamera;
using CentralSim::ResourceTypes::kRadar;
using Inventory::CmsRadarElementList;

using RuleSpecs = std::vector<std::pair<std::int64_t, std::string>>;  // id (-1: none), name

// Radar records with zones and alarm lines are put on the server, the list is fetched, and the
// requests and the resulting radars are checked. A fetch pages the radars, then asks for missing
// related cameras, then asks once for the details of the radars that are not deletions; a failed
// page stops it before the last two steps. Zones and lines reach the radars only through the
// details answer, so an error there fails the whole fetch. SetRules and RadarWithRules write rules
// into records, and Rules reads them back as comparable tuples. The parser tests work on JSON text
// without a server.
void SetRules(rapidjson::Document& record, const char* path, const RuleSpecs& rules) {
    auto& a = record.GetAllocator();
    rapidjson::Value array(rapidjson::kArrayType);
    for (const auto& [id, name] : rules) {
        rapidjson::Value rule(rapidjson::kObjectType);
        // A negative id leaves the key out, which makes a rule without an id rather than one with
        // the id -1.
        if (id >= 0) {
            CentralSim::SetInt(rule, "ID", id, a);
        }
        CentralSim::SetString(rule, "BaseInfo/Name", name, a);
        // The move empties `rule`, so each round has to build a new one. Everything is allocated
        // from the record's own allocator and so lives as long as the record.
        array.PushBack(std::move(rule), a);
    }
    CentralSim::SetValue(record, path, std::move(array), a);
}

// An empty rule list still writes its key, with an empty array as value.
rapidjson::Document RadarWithRules(std::uint32_t id, const RuleSpecs& zones, const RuleSpecs& lines) {
    rapidjson::Document radar = ElementRecord(kRadar, id);
    SetRules(radar, "RadarZoneList/RadarZone", zones);
    SetRules(radar, "AlarmLineRuleList/AlarmLineRule", lines);
    return radar;
}

// (id, name, radar) of each rule.
std::vector<std::tuple<Inventory::ID, std::string, Inventory::ID>> Rules(const Inventory::RuleInRadarList& rules) {
    // The rules are held through pointers; copying their values out lets the tests compare content
    // and order instead of addresses.
    std::vector<std::tuple<Inventory::ID, std::string, Inventory::ID>> out;
    for (const auto& rule : rules) {
        out.emplace_back(rule->GetVal_id(), rule->GetVal_name(), rule->GetVal_radar_id());
    }
    return out;
}

class RadarListTest : public ElementRequestsFixture {
protected:
    bool Fetch(const Inventory::ElementRequest& request = {}) {
        return CmsRadarElementList::GetCmsRadarElementList(list, request);
    }

    // Returns the first radar with this id, or nullptr. The pointer leads into `list` and holds
    // only until the list changes, for example through another Fetch.
    const Inventory::CmsRadar* Radar(Inventory::ID id) const {
        for (const Inventory::CmsRadar& radar : list.element_list) {
            if (radar.element_attribute.element_id == id) {
                return &radar;
            }
        }
        return nullptr;
    }

    std::string DetailsIdsAsked() const {
        const auto details = Requests(kRadarDetailsPath);
        // With any number of details requests other than one, the text becomes something like "<0
        // details requests>". It can never equal a list of ids, so the comparison fails and shows
        // the count.
        return details.size() == 1 && details[0].body
                   ? CentralSim::GetString(*details[0].body, "RadarDetailsRequest/ExtraRequest/RadarElementIDs")
                   : "<" + std::to_string(details.size()) + " details requests>";
    }

    CmsRadarElementList list;
};

TEST_F(RadarListTest, PagesTheListThenAsksTheDetailsOfEveryRadarOnce) {
    // 1004 radars make a page of 1000 and one of 4, which shows that the single details request
    // covers both pages.
    AddMany(kRadar, 1, 1004);
    ASSERT_TRUE(Model().Replace(kRadar, 5, RadarWithRules(5, {{51, "Zone A"}, {52, "Zone B"}}, {{61, "Line"}})));
    ASSERT_TRUE(Fetch()) << list.error_code.ToString();

    const auto pages = ElementRequestsFor("1006");
    ASSERT_EQ(Pages(pages), (std::vector<int>{1, 2}));
    EXPECT_TRUE(CentralSim::JsonEquals(*pages[1].body, FullListBody(kRadar, 2))) << pages[1].rawBody;
    ASSERT_EQ(list.element_list.size(), 1004u);
    EXPECT_EQ(list.total_num, 1004u);

    const auto details = Requests(kRadarDetailsPath);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].method, "GET");
    EXPECT_EQ(details[0].module.value_or(""), "intrusionalarm.s");
    EXPECT_EQ(details[0].timeoutMs.value_or(""), "30000");
    std::string ids;
    // Builds "1,2,...,1004" in list order, the form in which the details request names its radars.
    for (int id = 1; id <= 1004; ++id) {
        ids += (id == 1 ? "" : ",") + std::to_string(id);
    }
    EXPECT_TRUE(CentralSim::JsonEquals(*details[0].body,
                                       R"({"RadarDetailsRequest":{"ExtraRequest":{"RadarElementIDs":")" + ids + R"("}}})"));

    const Inventory::CmsRadar* five = Radar(5);
    ASSERT_NE(five, nullptr);
    using Rule = std::tuple<Inventory::ID, std::string, Inventory::ID>;
    // The third value is the id of the owning radar, which each rule has to carry although it was
    // not written into the rule's record.
    EXPECT_EQ(Rules(five->radar_attribute.zones), (std::vector<Rule>{{51, "Zone A", 5}, {52, "Zone B", 5}}));
    EXPECT_EQ(Rules(five->radar_attribute.alarm_lines), (std::vector<Rule>{{61, "Line", 5}}));
    EXPECT_TRUE(Radar(6)->radar_attribute.zones.empty());
}

TEST_F(RadarListTest, ReadsTheArmingStateFromTheCentralLayoutOnEverySite) {
    rapidjson::Document remote = ElementRecord(kRadar, 8, 4);
    // The two layouts contradict each other on purpose: reading the remote one would give 0, not
    // armed.
    CentralSim::SetInt(remote, "Device/ChannelInfo/ArmingStatus", 1, remote.GetAllocator());
    CentralSim::SetInt(remote, "RsmChannel/ArmingStatus", 0, remote.GetAllocator());
    Add(kRadar, 8, std::move(remote));
    rapidjson::Document silent = ElementRecord(kRadar, 9);
    CentralSim::RemovePath(silent, "Device/ChannelInfo/ArmingStatus");
    Add(kRadar, 9, std::move(silent));

    ASSERT_TRUE(Fetch());
    ASSERT_NE(Radar(8), nullptr);
    EXPECT_EQ(Radar(8)->device_attribute.workstation_id, 4u);
    EXPECT_EQ(Radar(8)->radar_attribute.guard_status, Inventory::RadarStatus::ARMING_STATUS_ARMED);
    // The cast is needed because -1 is compared as a number and not as a named state.
    EXPECT_EQ(static_cast<int>(Radar(9)->radar_attribute.guard_status), -1) << "no arming state reported";
}

TEST_F(RadarListTest, DeletedRadarsAreLeftOutOfTheDetailsRequest) {
    AddMany(kRadar, 5, 3);
    // Read after the radars were added, so the changes hold just the two replacements and the
    // removal below.
    const int version = Model().Version();
    ASSERT_TRUE(Model().Replace(kRadar, 5, RadarWithRules(5, {{1, "z"}}, {})));
    // An identical record still counts as a change, so radar 7 is delivered and its details are
    // asked for.
    ASSERT_TRUE(Model().Replace(kRadar, 7, ElementRecord(kRadar, 7)));
    ASSERT_TRUE(Model().Remove(kRadar, 6));
    Inventory::ElementRequest changes;
    changes.nVersion = version;

    ASSERT_TRUE(Fetch(changes)) << list.error_code.ToString();
    ASSERT_EQ(list.element_list.size(), 3u);
    ASSERT_NE(Radar(6), nullptr);
    // The deletion stays in the list, because the receiver has to learn of it; it is only left out
    // of the details ids.
    EXPECT_EQ(Radar(6)->method, Inventory::RECORD_METHOD_DELETE);
    EXPECT_EQ(DetailsIdsAsked(), "5,7");
    EXPECT_EQ(Radar(5)->radar_attribute.zones.size(), 1u);
}

TEST_F(RadarListTest, OnlyDeletedRadarsSendNoDetailsRequest) {
    AddMany(kRadar, 5, 2);
    const int version = Model().Version();
    ASSERT_TRUE(Model().Remove(kRadar, 5));
    ASSERT_TRUE(Model().Remove(kRadar, 6));
    Inventory::ElementRequest changes;
    changes.nVersion = version;
    ASSERT_TRUE(Fetch(changes));
    // Both deletions are delivered, but no id is left to ask for, and the request is dropped
    // rather than sent with an empty id list.
    EXPECT_EQ(list.element_list.size(), 2u);
    EXPECT_TRUE(Requests(kRadarDetailsPath).empty());
}

TEST_F(RadarListTest, APageWithoutTotalEndsThePaging) {
    AddMany(kRadar, 1, 1004);
    // Without a total the paging cannot know of the remaining four radars and stops after page 1,
    // yet the fetch counts as a success.
    Fault(FaultKind::kMissingTotalNum, kElementsPath, 1);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(Pages(ElementRequestsFor("1006")), std::vector<int>{1});
    EXPECT_EQ(list.element_list.size(), 1000u);
    // This is -1, the value of a missing number, seen as an unsigned 32-bit one.
    EXPECT_EQ(list.total_num, 0xFFFFFFFFu);
}

TEST_F(RadarListTest, TheMissingRelatedCamerasComeBeforeTheDetails) {
    rapidjson::Document radar = ElementRecord(kRadar, 5);
    // Out of order and with a duplicate, so that the expected "30,31" shows both the sorting and
    // the removal of repeats.
    RelateCameras(radar, {31, 30, 31});
    Add(kRadar, 5, std::move(radar));
    Add(kCamera, 30, ElementRecord(kCamera, 30));
    Add(kCamera, 31, ElementRecord(kCamera, 31));
    ASSERT_TRUE(Fetch()) << list.error_code.ToString();

    // The whole journal is needed here, since Requests returns one path at a time and would lose
    // the order between the two.
    const auto all = server->Journal().Snapshot();
    std::vector<std::string> order;
    for (const CentralSim::JournalEntryStruct& entry : all) {
        if (entry.path == kRadarDetailsPath) {
            order.push_back("details");
        } else if (entry.path == kElementsPath) {
            order.push_back(CentralSim::GetString(*entry.body, "ElementsRequest/Types"));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1006", "1001", "details"}));
    const auto cameras = ElementRequestsFor("1001");
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(CentralSim::GetString(*cameras[0].body, "ElementsRequest/ExtraRequest/ExtraRequestID"), "30,31");
}

// Which details answers fail the whole request. The radars are kept either
// way.
struct DetailsCase {
    const char* name;
    FaultKind fault;
    bool result;
    int subError;  // -99: not checked
    // Looked for in the error log; the case of a refused connection gives only the beginning, as
    // the rest depends on the error.
    const char* errorLine;  // "" for none
};

class RadarDetailsFailureTest : public RadarListTest, public ::testing::WithParamInterface<DetailsCase> {};

TEST_P(RadarDetailsFailureTest, KeepsTheRadarsAndReportsTheDetailsOutcome) {
    const DetailsCase& c = GetParam();
    // The server does hold a zone for this radar, so an empty zone list afterwards proves that the
    // details did not arrive.
    Add(kRadar, 5, RadarWithRules(5, {{1, "z"}}, {}));
    // The details are not paged, hence page 0. The error code 7 returns as sub error in the
    // envelope case.
    Fault(c.fault, kRadarDetailsPath, 0, false, 7);
    InventoryTest::LogCapture capture;
    EXPECT_EQ(Fetch(), c.result);
    ASSERT_EQ(list.element_list.size(), 1u);
    EXPECT_TRUE(list.element_list[0].radar_attribute.zones.empty());
    if (c.subError != -99) {
        EXPECT_EQ(list.error_code.GetSubError(), c.subError);
    }
    if (*c.errorLine != '\0') {
        EXPECT_TRUE(capture.Contains(kError, c.errorLine)) << ::testing::PrintToString(capture.Texts(kError));
    }
}

// An empty body is the one outcome here that does not fail the fetch: the radar is kept without
// zones and the result stays true.
INSTANTIATE_TEST_SUITE_P(
    Answers, RadarDetailsFailureTest,
    ::testing::Values(
        // A refusal of the module is a failure like a send that failed: the
        // radars must not be applied as if they had no zones.
        DetailsCase{"ErrorEnvelope", FaultKind::kErrorEnvelope, false, 7,
                    "[GetCmsRadarDetails]failed, [MainError: 20],[SubError: 7]"},
        DetailsCase{"NoErrorCode", FaultKind::kMissingErrorCode, false, -1, ""},
        DetailsCase{"Refused", FaultKind::kRefuse, false, -99, "[GetCmsRadarDetails]failed, [MainError: "},
        DetailsCase{"EmptyBody", FaultKind::kEmptyBody, true, -99, ""}),
    [](const ::testing::TestParamInfo<DetailsCase>& info) { return std::string(info.param.name); });

TEST_F(RadarListTest, AFailedPageMakesNoCameraAndNoDetailsRequest) {
    AddMany(kRadar, 1, 1004);
    // Radar 1 is on the page that succeeds and relates a camera the store lacks, so both follow-up
    // requests would be due if the second page had not failed.
    rapidjson::Document radar = ElementRecord(kRadar, 1);
    RelateCameras(radar, {30});
    ASSERT_TRUE(Model().Replace(kRadar, 1, std::move(radar)));
    Fault(FaultKind::kErrorEnvelope, kElementsPath, 2, false, 3);
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(list.element_list.size(), 1000u);
    EXPECT_EQ(list.error_code.GetSubError(), 3);
    EXPECT_TRUE(ElementRequestsFor("1001").empty());
    EXPECT_TRUE(Requests(kRadarDetailsPath).empty());
}

TEST_F(RadarListTest, AnEmptyFirstPageIsAFailureWithoutFurtherRequests) {
    // The server has a radar, so the failure comes from the empty answer and not from an empty
    // list.
    Add(kRadar, 5, ElementRecord(kRadar, 5));
    Fault(FaultKind::kEmptyBody, kElementsPath, 1);
    EXPECT_FALSE(Fetch());
    EXPECT_TRUE(Requests(kRadarDetailsPath).empty());
}

// The details parser on answers the server would not give.
TEST(RadarDetailParser, ALaterEntryForTheSameRadarWinsAndAZoneWithoutIdIsNone) {
    CmsRadarElementList list;
    list.element_list.resize(2);
    list.element_list[0].element_attribute.element_id = 5;
    list.element_list[1].element_attribute.element_id = 6;
    // Gives radar 6 a zone beforehand; only then can the last check show that its entry without
    // zones clears the old ones.
    list.element_list[1].radar_attribute.zones.push_back(std::make_shared<Inventory::CRuleInRadar>());
    // Radar 5 appears twice, radar 6 without any rules, and id 77 matches no radar in the list.
    const std::string answer = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"RadarElementList":
        {"RadarElement":[
          {"ID":5,"RadarZoneList":{"RadarZone":[{"ID":1,"BaseInfo":{"Name":"first"}}]}},
          {"ID":5,"RadarZoneList":{"RadarZone":[{"BaseInfo":{"Name":"second"}}]},
                  "AlarmLineRuleList":{"AlarmLineRule":[{"ID":9}]}},
          {"ID":6},
          {"ID":77,"RadarZoneList":{"RadarZone":[{"ID":3}]}}]}}}})";
    ASSERT_TRUE(Inventory::details::ParseRawRadarDetailData(list, answer));
    using Rule = std::tuple<Inventory::ID, std::string, Inventory::ID>;
    // The second entry replaces the first instead of adding to it: zone 1 is gone, and the zone
    // without an id reads INVALID_ID.
    EXPECT_EQ(Rules(list.element_list[0].radar_attribute.zones),
              (std::vector<Rule>{{Inventory::INVALID_ID, "second", 5}}));
    EXPECT_EQ(Rules(list.element_list[0].radar_attribute.alarm_lines), (std::vector<Rule>{{9, "", 5}}));
    EXPECT_TRUE(list.element_list[1].radar_attribute.zones.empty()) << "an entry without zones replaces them too";
}

TEST(RadarDetailParser, AnErrorAnswerAttachesNothingAndFails) {
    CmsRadarElementList list;
    list.element_list.resize(1);
    list.element_list[0].element_attribute.element_id = 5;
    // The error answer carries a zone all the same, to prove that the error is judged before any
    // data is attached.
    const std::string answer = R"({"ResponseStatus":{"ErrorModule":4,"ErrorCode":12,"Data":{"RadarElementList":
        {"RadarElement":[{"ID":5,"RadarZoneList":{"RadarZone":[{"ID":1}]}}]}}}})";
    EXPECT_FALSE(Inventory::details::ParseRawRadarDetailData(list, answer));
    EXPECT_TRUE(list.element_list[0].radar_attribute.zones.empty());
    // ErrorModule becomes the main error and ErrorCode the sub error.
    EXPECT_EQ(list.error_code.GetMainError(), 4);
    EXPECT_EQ(list.error_code.GetSubError(), 12);
}

// The store's area request hands back radars made from the list without
// storing them; a failure leaves what the caller held.
TEST_F(RadarListTest, TheStoresAreaRequestReturnsRadarsItDoesNotKeep) {
    AddMany(kRadar, 1, 3);
    auto& store = Inventory::CElementManagerInner::Instance();
    const auto request = std::make_shared<Inventory::CElementRequest>();
    Inventory::CElementManagerInner::RefList<Inventory::CRadarElement> radars;
    // A value no request would return, so the 3 expected below must have been written by the call.
    int total = -5;
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(store.RequestRadarByAreaId(radars, total, error, request)) << error.ToString();
    ASSERT_EQ(radars.size(), 3u);
    EXPECT_EQ(total, 3);
    for (const auto& radar : radars) {
        EXPECT_FALSE(store.FindRadarElementByID(radar->GetID())) << "area request radars are not stored";
    }

    InventoryTest::LogCapture capture;
    Fault(FaultKind::kErrorEnvelope, kElementsPath, 1, false, 3);
    // The same variables go in again, still filled by the first call. A failure may write only the
    // error, so the three radars and the total have to survive.
    EXPECT_FALSE(store.RequestRadarByAreaId(radars, total, error, request));
    EXPECT_EQ(error.GetSubError(), 3);
    EXPECT_EQ(radars.size(), 3u);
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo", "RequestRadarByAreaId failed"));
}

}  // namespace
}  // namespace ElementRequestsTest
