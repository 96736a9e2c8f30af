// Status lists applied to the model: by the status-change message and by the
// centre poll's routine, with and without the complement pass.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "WebSocket/CenterCameraStatusTask.h"
#include "WebSocketFixture.h"

namespace WebSocketTest {
namespace {

using Inventory::CCenterCameraStatusTask;
using Inventory::CResourceStatusManager;

// Applies lists of online and offline ids to a small model and checks the new states and the areas
// recorded as changed. Two tests call the centre poll's routine through Apply, where the version
// decides how a list is read: with 0xFFFFFFFF only the listed ids change, and with 0 the unlisted
// ones of that type also take the opposite state. The other three tests deliver messages of type 4
// and check the stored version, the area messages and the notices as well.
class StatusListsTest : public CWebSocketTest {
protected:
    void SetUp() override {
        CWebSocketTest::SetUp();
        AddCamera(12, kAreaA);
        AddCamera(15, kAreaA);
        AddCamera(20, kAreaB, true);
        AddDoor(30, kAreaB);
        AddOther(40, kAreaB, comm_method::RESOURCE_OTHER_ELEMENT_1004);
        AddOther(41, kAreaB, comm_method::RESOURCE_OTHER_ELEMENT_2004);
        AddDevice(50);
        AddDevice(51);
    }

    // One digit for each of cameras 12, 15 and 20, in that order; the model of SetUp gives "001".
    static std::string Cameras() {
        std::string states;
        for (ID id : {12u, 15u, 20u}) {
            states += CameraOnline(id) ? '1' : '0';
        }
        return states;
    }
    static bool DeviceOnline(ID id) { return Inventory::CDeviceManager::Instance().FindDeviceByID(id)->bIsOnline(); }

    // The online list is applied before the offline list, and both add to the same set of areas.
    // The set is not cleared here, so a caller that checks it has to start with an empty one.
    static void Apply(const std::map<int, std::string>& online, const std::map<int, std::string>& offline,
                      unsigned int version, std::set<unsigned int>& areas) {
        CCenterCameraStatusTask::ProcessStatusInfo(areas, online, true, version);
        CCenterCameraStatusTask::ProcessStatusInfo(areas, offline, false, version);
    }
};

TEST_F(StatusListsTest, ListsChangeOnlyTheNamedResourcesUnlessComplete) {
    struct Case {
        const char* name;
        std::map<int, std::string> online;
        std::map<int, std::string> offline;
        unsigned int version;
        std::string cameras;  // 12, 15, 20
        std::set<unsigned int> areas;
    } cases[] = {
        {"listed only", {{1001, "12,15"}}, {}, 0xFFFFFFFF, "111", {kAreaA}},
        {"complete list", {{1001, "12,15"}}, {}, 0, "110", {kAreaA, kAreaB}},
        {"complete offline list turns the rest online", {}, {{1001, "20"}}, 0, "110", {kAreaA, kAreaB}},
        {"-1 with a complete list flips every camera", {{1001, "-1"}}, {}, 0, "000", {kAreaB}},
        {"-1 listed only does nothing", {{1001, "-1"}}, {}, 0xFFFFFFFF, "001", {}},
        {"empty text does nothing", {{1001, ""}}, {}, 0, "001", {}},
        {"already in that state", {{1001, "20"}}, {}, 0xFFFFFFFF, "001", {}},
        {"unknown ids are skipped", {{1001, "99,abc,,15"}}, {}, 0xFFFFFFFF, "011", {kAreaA}},
        {"unknown type", {{9999, "12"}}, {}, 0, "001", {}},
    };
    // Areas are recorded only for cameras whose state really changes. With "12,15" online and
    // version 0, camera 20 is unlisted and goes offline, giving "110" and both areas. With "-1"
    // and version 0 no camera is named, so all must be offline; only camera 20 was online, so only
    // its area is recorded. An empty text does nothing, even with version 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from "001", since the one before has changed the cameras.
        for (ID id : {12u, 15u}) {
            Store().FindCameraElementByID(id)->SetChannelConnectedStatus(false);
        }
        Store().FindCameraElementByID(20)->SetChannelConnectedStatus(true);
        std::set<unsigned int> areas;
        Apply(c.online, c.offline, c.version, areas);
        EXPECT_EQ(Cameras(), c.cameras);
        EXPECT_EQ(areas, c.areas);
    }
}

TEST_F(StatusListsTest, EachTypeCodeReachesItsKind) {
    std::set<unsigned int> areas;
    Apply({{1002, "30"}, {1004, "40"}, {2004, "41"}, {2001, "50"}}, {}, 0xFFFFFFFF, areas);
    EXPECT_TRUE(Store().FindDoorElementByID(30)->IsOnline());
    EXPECT_TRUE(Store().FindOtherElementByID(40)->IsOnline());
    EXPECT_TRUE(Store().FindOtherElementByID(41)->IsOnline()) << "2004 is an other element, not a device";
    EXPECT_TRUE(DeviceOnline(50));
    EXPECT_FALSE(DeviceOnline(51));
    EXPECT_EQ(areas, (std::set<unsigned int>{kAreaB})) << "devices record no areas";

    // The list names device 50 only; with version 0 that also speaks for device 51.
    Apply({}, {{2001, "50"}}, 0, areas);
    EXPECT_FALSE(DeviceOnline(50));
    EXPECT_TRUE(DeviceOnline(51)) << "the complement pass of an offline list";
}

TEST_F(StatusListsTest, StatusMessageStoresTheVersionAndAnnouncesChangedAreas) {
    // The two items of type 1002 are not merged: the last one has an empty offline list and no
    // online list, so door 30 from the item before it is never turned online.
    Deliver(Pushed(R"({"StatusVersion":{"GlobalVersion":17,"StatusInfo":[
        {"Type":1001,"OnlineIDs":"12","OfflineIDs":"20"},
        {"OnlineIDs":"15"},
        {"Type":1002,"OnlineIDs":"30"},
        {"Type":1002,"OfflineIDs":""}]}})"),
            4);
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 17u);
    EXPECT_EQ(Cameras(), "100") << "an item without a type changes nothing";
    EXPECT_FALSE(Store().FindDoorElementByID(30)->IsOnline()) << "the later item of a type wins";
    // Cameras 12 and 20 change in different areas, and both areas are announced in a single
    // message.
    const auto texts = areaMessages->Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(R"("SourceType":"1001")"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(R"("ID":11)"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(R"("ID":12)"), std::string::npos) << texts[0];
}

TEST_F(StatusListsTest, VersionOnlyMessageSendsNoAreaMessage) {
    struct Case {
        std::string data;
        std::uint32_t version;
    } cases[] = {
        {R"({"StatusVersion":{"GlobalVersion":5}})", 5},
        {R"({"StatusVersion":{"GlobalVersion":-1}})", 3},
        {R"({"StatusVersion":{"StatusInfo":[{"Type":1001,"OnlineIDs":"20"}]}})", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Set again for each case, so a result of 3 means that the message stored no version. That
        // holds for a GlobalVersion of -1 and for an absent one.
        CResourceStatusManager::Instance().SetPMXStatusVersion(3);
        Deliver(Pushed(c.data), 4);
        EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), c.version);
    }
    // The last case does list camera 20 as online, but it already is, so no area changes and
    // nothing is announced.
    EXPECT_TRUE(areaMessages->Texts().empty());
}

TEST_F(StatusListsTest, AccessZoneArmStateArmsTheAlarmInputAndTellsObservers) {
    AddAlarmInput(60, kAreaA);
    struct Case {
        std::string data;
        bool notice;
        bool armedNotice;
        bool armedElement;
        int armState;
    } cases[] = {
        {R"({"ResourceStatus":{"ResourceType":1003,"ResourceID":60,"AcsZoneArmStatus":1}})", true, true, true, 1},
        {R"({"ResourceStatus":{"ResourceType":1003,"ResourceID":60,"AcsZoneArmStatus":2}})", true, false, false, 2},
        {R"({"ResourceStatus":{"ResourceType":1003,"ResourceID":60}})", false, false, true, -1},
        {R"({"ResourceStatus":{"ResourceType":1006,"ResourceID":60,"AcsZoneArmStatus":0}})", false, false, true, -1},
        {R"({"ResourceStatus":{"ResourceType":1003,"ResourceID":61,"AcsZoneArmStatus":1}})", true, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        auto zone = Store().FindAlarmInputElementByID(60);
        // No message in the table produces armed together with arm state -1, so finding that pair
        // afterwards proves that zone 60 was not touched. The message for zone 61 is such a case:
        // it gives a notice but leaves zone 60 alone.
        zone->SetAccessControlGuardStatus(true, static_cast<Inventory::AlarmInputStatus::ArmStatus>(-1));
        const std::size_t before = statusNotices.Count();
        Deliver(Pushed(c.data), 4);
        const auto notices = statusNotices.All();
        // Notices pile up over the cases, so the expected count is the one before delivery plus
        // one or zero.
        ASSERT_EQ(notices.size(), before + (c.notice ? 1 : 0));
        if (c.notice) {
            const auto& notice = notices.back();
            EXPECT_EQ(notice->GetVal_resource_type(), comm_method::RESOURCE_ALARM_INPUT);
            ASSERT_TRUE(notice->GetVal_alarm_input_state());
            EXPECT_EQ(notice->GetVal_alarm_input_state()->GetVal_b_arming_enable(), c.armedNotice);
            EXPECT_EQ(notice->GetVal_alarm_input_state()->GetVal_bypass_status(), 1) << "other fields keep defaults";
        }
        EXPECT_EQ(zone->GetAccessControlGuardStatus(), c.armedElement);
        // Unlike ZoneArmStatus in the intrusion messages, an AcsZoneArmStatus of 2 is kept as arm
        // state 2 while the guard state turns off.
        EXPECT_EQ(zone->GetArmStatus(), c.armState);
    }
}

}  // namespace
}  // namespace WebSocketTest
