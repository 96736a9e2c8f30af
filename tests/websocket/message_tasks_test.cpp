// The update tasks of intrusion, wake-up, third-party, deletion and e-map
// messages, each applied through the websocket message manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/DownloadInventory.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Keystone/DownloadResourceObject.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "WebSocketFixture.h"

namespace WebSocketTest {
namespace {

using Inventory::CResourceStatusManagerObserverParam;
using NoticePtr = std::shared_ptr<CResourceStatusManagerObserverParam>;

// Delivers pushed messages one at a time and checks what their update tasks leave behind: notices
// to the status observers, states of elements in the store, deleted resources or hot spots on
// maps. The message type selects the task, and for a resource status the ResourceType inside the
// message decides which notices follow. NoticesOf wraps and delivers a message and returns just
// the notices it added, so a test can send several in a row. The tests of wake-ups, third-party
// states, deletions and maps call Deliver directly and read the model.
class MessageTasksTest : public CWebSocketTest {
protected:
    // The notices queued by one message.
    std::vector<NoticePtr> NoticesOf(const std::string& data, int msgType = 210400) {
        // The recorder still holds the notices of earlier messages, so the count before delivery
        // marks where the new ones begin: with 1 before and 4 after, the last 3 are returned.
        const std::size_t before = statusNotices.Count();
        Deliver(Pushed(data), msgType);
        const auto all = statusNotices.All();
        return std::vector<NoticePtr>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
};

TEST_F(MessageTasksTest, ZoneStateGoesToTheNoticeAndTheAlarmInput) {
    AddAlarmInput(60, kAreaA);
    auto notices = NoticesOf(R"({"ResourceStatus":{"ResourceType":1003,"ResourceID":60,"ZoneByPassStatus":3,
        "ZoneDetectorConnectStatus":4,"ZoneDetectorPowerStatus":5,"ZoneArmStatus":2,"ZoneAlarmStatus":6}})");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->GetVal_resource_id(), 60u);
    const auto state = notices[0]->GetVal_alarm_input_state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetVal_bypass_status(), 3);
    EXPECT_EQ(state->GetVal_fault_status(), -1) << "absent values are passed on as -1";
    // ZoneArmStatus 2 means not armed here, and the 1 in the second message means armed. The
    // element gets the same answer as a guard state, so its arm state becomes 0 and not the 2 of
    // the message.
    EXPECT_FALSE(state->GetVal_b_arming_enable());
    auto zone = Store().FindAlarmInputElementByID(60);
    EXPECT_EQ(zone->GetBypassStatus(), 3);
    EXPECT_EQ(zone->GetFaultStatus(), -1);
    EXPECT_EQ(zone->GetDetectorConnectStatus(), 4);
    EXPECT_EQ(zone->GetDetectorPowerStatus(), 5);
    EXPECT_FALSE(zone->GetAccessControlGuardStatus());
    EXPECT_EQ(zone->GetArmStatus(), 0) << "arm state 2 gives the guard state 0";
    EXPECT_EQ(zone->GetAlarmStatus(), 6);

    // A zone the store does not hold: the notice all the same.
    notices = NoticesOf(R"({"ResourceStatus":{"ResourceType":1003,"ResourceID":61,"ZoneArmStatus":1}})");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0]->GetVal_alarm_input_state()->GetVal_b_arming_enable());
    // The task does not create a zone it cannot find; only the observers hear of it.
    EXPECT_FALSE(Store().FindAlarmInputElementByID(61));
}

TEST_F(MessageTasksTest, RadarArmingWithOrWithoutTheRadar) {
    AddRadar(70, kAreaA);
    struct Case {
        std::string data;
        ID id;
        int arming;
    } cases[] = {
        {R"({"ResourceStatus":{"ResourceType":1006,"ResourceID":70,"RadarModuleArmStatus":1}})", 70, 1},
        {R"({"ResourceStatus":{"ResourceType":1006,"ResourceID":70}})", 70, -1},
        {R"({"ResourceStatus":{"ResourceType":1006,"ResourceID":71,"RadarModuleArmStatus":1}})", 71, 1},
    };
    // The cases build on each other: the first arms radar 70 with 1, and the second, without an
    // arm status, overwrites that with -1. An absent value is therefore stored and not skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto notices = NoticesOf(c.data);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0]->GetVal_resource_type(), comm_method::RESOURCE_RADAR);
        EXPECT_EQ(notices[0]->GetVal_resource_id(), c.id);
        EXPECT_EQ(notices[0]->GetVal_radar_arming_state(), c.arming);
        // Radar 71 is not in the store, so only its notice can be checked.
        if (c.id == 70) {
            EXPECT_EQ(Store().FindRadarElementByID(70)->GetGuardStatus(), c.arming);
        }
    }
}

TEST_F(MessageTasksTest, SubSystemMessagesQueueUpToThreeNotices) {
    // The notices come in a fixed order: the subsystem's own state, then HostDevStateInfo, then
    // SubSystemGroupOperateInfo. A message without the last two objects, like the one at the end
    // of this test, gives the first notice only.
    auto notices = NoticesOf(R"({"ResourceStatus":{"ResourceType":1008,"ResourceID":80,"SubsystemAlarmStatus":1,
        "SubSystemBypassRecoveryRemainTime":30,
        "HostDevStateInfo":{"DevID":90,"CommState":[1,2],"OnOffStateInfo":[{"On":true,"State":3},{"State":4}],
                            "ValueStateInfo":[{"Value":"12.5","State":5}]},
        "SubSystemGroupOperateInfo":{"DevID":91,"OperateType":2}}})");
    // An ASSERT and not an EXPECT, because the lines below index the three notices.
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0]->GetVal_resource_type(), comm_method::RESOURCE_ALARM_SUBSYSTEM);
    EXPECT_EQ(notices[0]->GetVal_resource_id(), 80u);
    ASSERT_TRUE(notices[0]->GetVal_subsystem_state());
    EXPECT_EQ(notices[0]->GetVal_subsystem_state()->GetVal_arm_state(), -10) << "no arm state in the message";
    EXPECT_EQ(notices[0]->GetVal_subsystem_state()->GetVal_subsystem_remain_time(), 30);

    EXPECT_EQ(notices[1]->GetVal_resource_type(), comm_method::RESOURCE_ALARM_HOST);
    EXPECT_EQ(notices[1]->GetVal_resource_id(), 90u) << "the host notice is about the host device";
    const auto host = notices[1]->GetVal_alarm_host_state();
    ASSERT_TRUE(host);
    std::vector<int> comm;
    EXPECT_TRUE(host->GetVal_vc_comm_state(comm));
    EXPECT_EQ(comm, (std::vector<int>{1, 2}));
    std::vector<std::shared_ptr<Inventory::COnOffStateInfo>> onOff;
    host->GetVal_on_off_infos(onOff);
    ASSERT_EQ(onOff.size(), 2u);
    EXPECT_TRUE(onOff[0]->GetVal_bool_on());
    // The second entry has no "On" member, which is read as false.
    EXPECT_FALSE(onOff[1]->GetVal_bool_on());
    EXPECT_EQ(onOff[1]->GetVal_on_off_state(), 4);
    std::vector<std::shared_ptr<Inventory::CValueStateInfo>> values;
    host->GetVal_value_state_infos(values);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]->GetVal_value(), "12.5");

    // Unlike the host notice, this one stays addressed to subsystem 80; device 91 appears only
    // inside the host state it carries.
    EXPECT_EQ(notices[2]->GetVal_resource_type(), comm_method::RESOURCE_ALARM_SUBSYSTEM);
    EXPECT_EQ(notices[2]->GetVal_resource_id(), 80u);
    EXPECT_EQ(notices[2]->GetVal_alarm_host_state()->GetVal_device_id(), 91u);
    EXPECT_EQ(notices[2]->GetVal_alarm_host_state()->GetVal_operate_type(), 2);

    // An arm state of 0 in the message arrives as 0, while an absent one gives -10, so observers
    // can tell the two apart.
    notices = NoticesOf(R"({"ResourceStatus":{"ResourceType":1008,"ResourceID":80,"SubsystemArmStatus":0}})");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->GetVal_subsystem_state()->GetVal_arm_state(), 0);
}

// A notice follows only when type 2005 comes with a DevChangeInfo object. Type 2005 without it,
// the type 1007 and a message without any type give none.
TEST_F(MessageTasksTest, AlarmHostChangesAndOtherTypes) {
    struct Case {
        std::string data;
        std::size_t notices;
    } cases[] = {
        {R"({"ResourceStatus":{"ResourceType":2005,"ResourceID":5,
             "DevChangeInfo":{"DevID":95,"OperateType":1,"DevName":"host %s%n"}}})", 1},
        {R"({"ResourceStatus":{"ResourceType":2005,"ResourceID":5}})", 0},
        {R"({"ResourceStatus":{"ResourceType":1007,"ResourceID":5}})", 0},
        {R"({"ResourceStatus":{"ResourceID":5}})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto notices = NoticesOf(c.data);
        ASSERT_EQ(notices.size(), c.notices);
        if (c.notices == 1) {
            // The format directives in the device name must arrive as plain characters.
            EXPECT_EQ(notices[0]->GetVal_alarm_host_state()->GetVal_device_name(), "host %s%n");
            EXPECT_EQ(notices[0]->GetVal_alarm_host_state()->GetVal_device_id(), 95u);
        }
    }
}

// These are the values of records that no message has filled, and they differ from what an absent
// field gives. The fault status starts at 0 but becomes -1 when a zone message leaves it out, and
// the radar arming state likewise goes from 0 to -1.
TEST_F(MessageTasksTest, StatusRecordDefaults) {
    const Inventory::CResourceStatusManagerObserverParam notice;
    EXPECT_EQ(notice.GetVal_resource_type(), 0);
    EXPECT_EQ(notice.GetVal_resource_id(), 0u);
    EXPECT_FALSE(notice.GetVal_subsystem_state());
    EXPECT_FALSE(notice.GetVal_alarm_input_state());
    EXPECT_FALSE(notice.GetVal_alarm_host_state());
    EXPECT_EQ(notice.GetVal_radar_arming_state(), 0);
    const Inventory::CAlarmInputState zone;
    EXPECT_EQ(zone.GetVal_bypass_status(), 1);
    EXPECT_EQ(zone.GetVal_fault_status(), 0);
    EXPECT_EQ(zone.GetVal_alarm_status(), 0);
    EXPECT_EQ(zone.GetVal_detect_status(), -1);
    EXPECT_EQ(zone.GetVal_power_status(), -1);
    EXPECT_FALSE(zone.GetVal_b_arming_enable());
    EXPECT_EQ(Inventory::CHostDevStateInfo().GetVal_device_id(), INVALID_ID);
}

TEST_F(MessageTasksTest, WakeupNamesTheCameraByChannelOrByDevice) {
    // Cameras 12 and 13 of device 50 on site 0; camera 14 of device 51.
    for (ID id : {13u, 12u, 14u}) {
        // Camera 13 is created before camera 12, yet the message that names device 50 is expected
        // to change 12, so the order of creation does not decide.
        auto record = ElementRecord<Inventory::CameraStruct>(id, 0, kAreaA, comm_method::RESOURCE_CAMERA);
        record.device_attribute.device_id = id == 14 ? 51 : 50;
        ASSERT_TRUE(Store().CreateCameraElement(record, false));
    }
    const auto wakeup = [](ID id) {
        Inventory::WakeupStatus status;
        Store().FindCameraElementByID(id)->GetWakeupInfo(status);
        return status.wakeup_state;
    };
    struct Case {
        std::string data;
        ID camera;  // INVALID_ID: none changes
        int state;
    } cases[] = {
        {R"({"ResourceStatus":{"ResourceID":50,"SiteID":0,"WakeupState":1}})", 12, 1},
        // The channel decides; the device id is not used.
        {R"({"ResourceStatus":{"ResourceID":50,"SiteID":0,"WakeupState":0,"ChannelID":114}})", 14, 0},
        {R"({"ResourceStatus":{"ResourceID":50,"WakeupState":0}})", INVALID_ID, 0},
        {R"({"ResourceStatus":{"ResourceID":50,"SiteID":0}})", INVALID_ID, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Read again before each message, because the cases share the cameras. Camera 12 keeps the
        // 1 of the first case, so the 0 in the message without a SiteID would show if it were
        // applied.
        std::map<ID, int> before;
        for (ID id : {12u, 13u, 14u}) {
            before[id] = wakeup(id);
        }
        Deliver(Pushed(c.data), 102);
        for (ID id : {12u, 13u, 14u}) {
            // INVALID_ID equals none of the three ids, so for those cases each camera must keep
            // the state it had.
            EXPECT_EQ(wakeup(id), id == c.camera ? c.state : before[id]) << id;
        }
    }
}

TEST_F(MessageTasksTest, ThirdPartyOnlineStateAndSwitch) {
    auto record = ElementRecord<Inventory::ThirdPartyElementStruct>(75, 0, kAreaA,
                                                                     comm_method::RESOURCE_THIRD_PARTY_ELEMENT);
    // The messages name the element by this GUID; its id 75 does not appear in them.
    record.element_attribute.guid = "tp-75";
    ASSERT_TRUE(Store().CreateThirdPartyElement(record, false));
    // The switch messages at the end act on the host workstation, so one has to exist before they
    // are delivered.
    Inventory::WorkStationStruct host;
    host.workstation_id = 0;
    host.workstation_name = "central";
    Inventory::CWorkStationManager::Instance().CreateWorkStation(host);
    struct Case {
        std::string data;
        bool online;
    } cases[] = {
        {R"({"ThirdPartyStatus":{"Type":1,"Online":1,"GUID":"tp-75"}})", true},
        {R"({"ThirdPartyStatus":{"Type":1,"Online":2,"GUID":"tp-75"}})", false},
        {R"({"ThirdPartyStatus":{"Online":1,"GUID":"tp-75"}})", true},
        {R"({"ThirdPartyStatus":{"Type":1,"GUID":"tp-75"}})", false},
        {R"({"ThirdPartyStatus":{"Type":1,"Online":1,"GUID":"other"}})", false},
    };
    // Only an Online value of 1 turns the element online; 2 and an absent value turn it offline. A
    // message without a Type is handled like Type 1. The last case names another GUID, so element
    // 75 keeps the offline state of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Deliver(Pushed(c.data), 220003);
        EXPECT_EQ(Store().FindThirdPartyElementByID(75)->IsOnline(), c.online);
    }
    auto& sites = Inventory::CWorkStationManager::Instance();
    // For Type 3 the flag follows SwitchChanged and is not toggled: 1 sets it, and the next
    // message, which lacks the value, clears it.
    Deliver(Pushed(R"({"ThirdPartyStatus":{"Type":3,"SwitchChanged":1}})"), 220003);
    EXPECT_TRUE(sites.GetHostWorkStation()->IsThirdPartyConfiged());
    Deliver(Pushed(R"({"ThirdPartyStatus":{"Type":3}})"), 220003);
    EXPECT_FALSE(sites.GetHostWorkStation()->IsThirdPartyConfiged());
}

TEST_F(MessageTasksTest, DeletionSortsDevicesAndElementsAndCorrectsAreaCounts) {
    AddCamera(12, kAreaA, true);
    AddCamera(15, kAreaA);
    AddDoor(30, kAreaB);
    AddOther(40, kAreaB, comm_method::RESOURCE_OTHER_ELEMENT_1004);
    AddDevice(50);
    auto areaA = Inventory::CAreaManager::Instance().FindAreaByID(kAreaA);
    // The pair is 1 online and 2 in total, which matches camera 12 online and camera 15 offline.
    // Deleting both takes the total from 2 to 0 and the online count from 1 to 0.
    areaA->SetElementCount({{comm_method::RESOURCE_CAMERA, {1, 2}}}, false);
    // The kinds are mixed on purpose of the check: type 2001 goes to the device manager, the
    // others to the element store. The unknown device on site 5, the type 7000 and the entries
    // lacking an ID or a type must not keep the remaining entries from being carried out.
    Deliver(Pushed(R"({"DeletedResource":[
        {"ID":12,"ResourceType":1001},{"ID":30,"ResourceType":1002},{"ID":15,"ResourceType":1001},
        {"ID":40,"ResourceType":1004},{"ID":50,"ResourceType":2001,"SiteID":0},
        {"ID":51,"ResourceType":2001,"SiteID":5},{"ID":7,"ResourceType":7000},{"ResourceType":1001},{"ID":99}]})"),
            103);
    EXPECT_FALSE(Store().FindCameraElementByID(12));
    EXPECT_FALSE(Store().FindCameraElementByID(15));
    EXPECT_FALSE(Store().FindDoorElementByID(30));
    EXPECT_FALSE(Store().FindOtherElementByID(40));
    EXPECT_FALSE(Inventory::CDeviceManager::Instance().FindDeviceByID(50));
    auto& pending = Inventory::CAboutToDeleteManager::Instance();
    EXPECT_EQ(pending.PendingCount(comm_method::RESOURCE_CAMERA), 2u) << "one batch for both cameras";
    EXPECT_EQ(pending.PendingCount(comm_method::RESOURCE_DOOR), 1u);
    std::shared_ptr<Inventory::CElementCount> count;
    areaA->GetElementCount(comm_method::RESOURCE_CAMERA, count);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->GetVal_total_num(), 0) << "two cameras fewer";
    EXPECT_EQ(count->GetVal_online_num(), 0) << "one of them was online";
}

// The four texts are an empty list, an object where an array belongs, text that is not JSON, and
// the id of an existing camera under type 7000. The last one shows that an id alone removes
// nothing; the type has to fit as well.
TEST_F(MessageTasksTest, DeletionOfNothingChangesNothing) {
    AddCamera(12, kAreaA);
    for (const std::string& text : {Pushed(R"({"DeletedResource":[]})"), Pushed(R"({"DeletedResource":{"ID":12}})"),
                                   std::string("not json"), Pushed(R"({"DeletedResource":[{"ID":12,"ResourceType":7000}]})")}) {
        SCOPED_TRACE(text);
        Deliver(text, 103);
        EXPECT_TRUE(Store().FindCameraElementByID(12));
    }
}

// Puts the download manager in all-download mode, where the store holds every
// hot spot and answers whether a resource is on a map.
class CAllDownloadMode {
public:
    // The counts have to be set before the download objects are created, since that call settles
    // the download mode. The list it fills is dropped because no download is run.
    CAllDownloadMode() {
        WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_CAMERA, 10);
        WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_ENCODE_DEVICE, 1);
        Keystone::DownloadObjectList unused;
        Inventory::CDownloadInventory::Instance().CreateAsynInitDownloadObjects(unused);
    }
    // Runs at the end of the scope, also when a failed ASSERT leaves the test early, so the counts
    // do not reach later tests.
    ~CAllDownloadMode() { WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts(); }
};

TEST_F(MessageTasksTest, HotSpotEventsReachTheStore) {
    CAllDownloadMode mode;
    ASSERT_TRUE(Inventory::CDownloadInventory::Instance().IsResourceAllDownloadMode());
    const auto onMap = [](int type, ID id) {
        return Store().IsResourceOnMap(static_cast<comm_method::ResourceType>(type), id);
    };
    // Builds the whole message because ResourceType stands beside "Msg" and not inside it. The
    // site text is inserted directly after the change type, so it must be empty or begin with a
    // comma, as in ,"SiteID":4. The entries are placed between the array brackets and need their
    // own commas.
    const auto event = [](int kind, int change, const std::string& site, const std::string& entries) {
        return R"({"ResourceType":)" + std::to_string(kind) + R"(,"Msg":{"Data":{"Event":{"BasicInfo":{"ChangeType":)" +
               std::to_string(change) + site + R"(},"ResourceInfo":[)" + entries + "]}}}}";
    };
    // Added on site 0 (no "SiteID"), the later entry of id 1 winning.
    Deliver(event(7002, 1, "",
                  R"({"ID":1,"ResourceID":40,"ResourceType":1001,"EmapID":10},
                     {"ID":2,"ResourceID":41,"ResourceType":1002,"EmapID":11},
                     {"ID":1,"ResourceID":42,"ResourceType":1001,"EmapID":10})"),
            240003);
    EXPECT_FALSE(onMap(1001, 40));
    EXPECT_TRUE(onMap(1001, 42));
    EXPECT_TRUE(onMap(1002, 41));

    // A remote site keeps only hot spots that show cameras.
    Deliver(event(7002, 1, R"(,"SiteID":4)", R"({"ID":5,"ResourceID":43,"ResourceType":1002,"EmapID":12},
                                               {"ID":6,"ResourceID":44,"ResourceType":1001,"EmapID":12})"),
            240003);
    EXPECT_FALSE(onMap(1002, 43));
    EXPECT_TRUE(onMap(1001, 44));
    // Change type 3 takes away hot spot 6 of site 4, which the message before it added.
    Deliver(event(7002, 3, R"(,"SiteID":4)", R"({"ID":6,"ResourceID":44,"ResourceType":1001,"EmapID":12})"), 240003);
    EXPECT_FALSE(onMap(1001, 44));

    // E-map deletions: only with change type 3.
    Deliver(event(7001, 2, "", R"({"ID":10},{"ID":11})"), 240003);
    // Change type 2 names map 10 but leaves its hot spots in place.
    EXPECT_TRUE(onMap(1001, 42));
    // Deleting a map also removes the hot spots on it: resource 42 was on map 10 and resource 41
    // on map 11.
    Deliver(event(7001, 3, "", R"({"ID":10},{"ID":11})"), 240003);
    EXPECT_FALSE(onMap(1001, 42));
    EXPECT_FALSE(onMap(1002, 41));
}

}  // namespace
}  // namespace WebSocketTest
