// Pushed messages come from outside: texts that are not JSON, wrong types,
// out-of-range numbers and deep nesting are dropped or read as defaults,
// never crash, and leave the model as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebSocketFixture.h"
#include "support/LogCapture.h"

namespace WebSocketTest {
namespace {

// Sends malformed and mistyped messages to the message handlers and checks that a small model
// stays as it was. SetUp fills the model, and Snapshot turns its state into one text that the
// first test compares after each delivery. The other two tests read the captured log instead, for
// messages that cannot be parsed and for a message with format directives.
class HostileMessagesTest : public CWebSocketTest {
protected:
    void SetUp() override {
        CWebSocketTest::SetUp();
        AddCamera(12, kAreaA);
        AddCamera(15, kAreaA, true);
        AddDoor(30, kAreaB);
        AddAlarmInput(60, kAreaA);
        AddDevice(50);
    }

    // What a message could have changed, as one text.
    static std::string Snapshot() {
        // The model of SetUp gives "c12-c15+d30a60v50". One camera is offline and one online, so a
        // change in either direction shows.
        std::string state;
        state += CameraOnline(12) ? "c12+" : "c12-";
        state += CameraOnline(15) ? "c15+" : "c15-";
        state += Store().FindDoorElementByID(30) ? "d30" : "-";
        state += Store().FindAlarmInputElementByID(60) ? "a60" : "-";
        state += Inventory::CDeviceManager::Instance().FindDeviceByID(50) ? "v50" : "-";
        return state;
    }
};

TEST_F(HostileMessagesTest, EveryHandlerSurvivesHostileTextsAndChangesNothing) {
    const std::string deep(5000, '[');
    const std::string hugeText(200000, 'x');
    // The envelope is written out in each text so that it can be broken too. Several texts name
    // ids the model holds, such as a deletion with the ID 12 given as a string, which must not
    // remove camera 12.
    const std::vector<std::string> texts = {
        "",
        "not json",
        "{\"Msg\":",
        deep,
        "[]",
        "null",
        R"({"Msg":5})",
        R"({"Msg":{"Data":[]}})",
        R"({"Msg":{"Data":{"StatusVersion":{"StatusInfo":"1001"}}}})",
        R"({"Msg":{"Data":{"StatusVersion":{"StatusInfo":[{"Type":"1001","OnlineIDs":"12"}]}}}})",
        R"({"Msg":{"Data":{"StatusVersion":{"StatusInfo":[{"Type":1001,"OfflineIDs":",,,abc,-,"}]}}}})",
        R"({"Msg":{"Data":{"DeletedResource":[{"ID":"12","ResourceType":1001},{"ID":1e30,"ResourceType":1001}]}}})",
        R"({"Msg":{"Data":{"DeletedResource":[{"ID":-5,"ResourceType":2001,"SiteID":-7}]}}})",
        R"({"Msg":{"Data":{"ResourceStatus":{"ResourceType":"1003","ResourceID":60,"ZoneArmStatus":1}}}})",
        R"({"Msg":{"Data":{"ResourceStatus":{"ResourceType":1008,"HostDevStateInfo":{"CommState":{"a":1},
            "OnOffStateInfo":"x","ValueStateInfo":[null,3,"v"]}}}}})",
        R"({"Msg":{"Data":{"ThirdPartyStatus":{"Type":"3","GUID":[1,2]}}}})",
        R"({"Msg":{"Data":{"Event":{"BasicInfo":{"ChangeType":"3"},"ResourceInfo":"x"}}}})",
        R"({"Msg":{"Data":{"UserPerferenceMsg":{"Type":[16]}}}})",
        R"({"Msg":{"Data":{"ResourceStatus":{"WakeupState":"1","ResourceID":50}}}})",
        R"({"Msg":{"Data":{"Name":")" + hugeText + R"("}}})",
    };
    const int types[] = {4, 16, 17, 102, 103, 210400, 220003, 240003, 12345};
    // Taken once, before the loops: the deliveries all work on the same model, so a change made by
    // one text also fails the checks after it.
    const std::string before = Snapshot();
    for (int type : types) {
        for (const std::string& text : texts) {
            // Cut to 80 characters because one text is longer than 200,000 and would swamp a
            // failure report.
            SCOPED_TRACE(std::to_string(type) + ": " + text.substr(0, 80));
            Deliver(text, type);
            EXPECT_EQ(Snapshot(), before);
        }
    }
}

TEST_F(HostileMessagesTest, TextsThatAreNotJsonAreLoggedAndDropped) {
    for (int type : {4, 16, 102, 103, 210400, 220003, 240003}) {
        SCOPED_TRACE(type);
        // A new capture for each type keeps the count below at one line per message.
        InventoryTest::LogCapture capture;
        // Seven bytes up to the first colon and eight up to the second make the 15 that the log
        // line names.
        Deliver("{\"Msg\":{\"Data\":", type);
        EXPECT_TRUE(capture.Contains("ClientInventoryWebsocket", "the pushed message is not JSON"));
        // The log line names the size, not the text.
        EXPECT_EQ(capture.CountContaining("is not JSON (15 bytes)"), 1u);
    }
    EXPECT_EQ(statusNotices.Count(), 0u);
}

TEST_F(HostileMessagesTest, FormatDirectivesInMessagesAreLoggedAsText) {
    InventoryTest::LogCapture capture;
    // Used as a printf format, this text would make %s read and %n write through arguments that
    // were not passed. Finding it unchanged in the log shows that it was handled as data.
    const std::string text = Pushed(R"({"Name":"%s%n%s%n"})");
    Deliver(text, 12345);
    EXPECT_TRUE(capture.Contains("ClientInventoryWebsocket", text));
}

}  // namespace
}  // namespace WebSocketTest
