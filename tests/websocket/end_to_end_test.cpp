// Pushed messages from the simulated server's push queue through the
// framework's websocket channel into the model, and the status poll against
// the simulated server.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Download/DownloadInventory.h"
#include "HostDeckBackend/WebSocketSource.h"
#include "WebSocketFixture.h"
#include "central_sim/Generator.h"
#include "central_sim/Model.h"
#include "central_sim/Push.h"
#include "central_sim/Server.h"
#include "central_sim/StatusBoard.h"
#include "support/CentralSimSession.h"

namespace WebSocketTest {
namespace {

using Inventory::CDownloadInventory;
using Inventory::CResourceStatusManager;

// Starts a simulated central server, downloads its areas and doors into the client's model, and
// then checks that pushed messages change that model. A message goes from the server's push queue
// through the sink set in SetUp to the websocket source, and the update loop applies it. The
// fixture's Push waits for that loop and then for the notify loop, so a test can check the model
// as soon as it returns. The managers are singletons that outlive a test, so the fixture empties
// them before and after each one.
constexpr ID kServerArea = 501;

class EndToEndTest : public ::testing::Test {
protected:
    // The order matters: the server gets its area and door first, then the download runs, and the
    // sink is set last. Door 601 therefore comes from the initial download and not from a push.
    void SetUp() override {
        ResetModel();
        ASSERT_TRUE(session.Start(InventoryTest::CCentralSimSession::BareOptions())) << session.LastError();
        server = &session.Server();
        // The new area needs a parent that exists, so the server must already hold an area; its
        // first one is used.
        const auto roots = Model().List(CentralSim::ResourceTypes::kArea);
        ASSERT_FALSE(roots.empty());
        CentralSim::AreaSpecStruct area;
        area.id = kServerArea;
        area.parentId = roots.front().id;
        area.name = "area 501";
        area.guid = "area-guid-501";
        Put(CentralSim::ResourceTypes::kArea, kServerArea, CentralSim::MakeAreaRecord(area));
        PutDoor(601);

        Inventory::CElementManagerInner::Instance().InitManager();
        // Cameras are not in this list, so a test that needs one has to create it in the client's
        // store itself.
        manager().SetDownloadResourceTypes({comm_method::RESOURCE_AREA, comm_method::RESOURCE_DOOR});
        // The qualified name calls the base class's InitManager itself, even if the derived class
        // overrides it.
        manager().Keystone::CBaseDownloadManager::InitManager();
        manager().AsynStartInitDownload();
        ASSERT_TRUE(manager().WaitForAsynInitDownloadFinish());
        ASSERT_TRUE(Door(601)) << "the initial download holds the door";

        Inventory::CMessageLoopForUpdate::Instance().Start();
        Inventory::CWebSockMessMgr::Instance();  // subscribes to the framework's channel
        // The framework delivers what the server pushes.
        server->Push().SetSink([](const CentralSim::PushedMessageStruct& message) {
            WrenHostDeck::CWebSocketSource::Instance().PushMessage(message.text, message.messageType,
                                                                   message.websocketMessageType);
        });
    }

    void TearDown() override {
        // Without the sink no further push reaches the client, so once the loop is idle no pushed
        // message is still at work while the managers are taken down.
        server->Push().SetSink(nullptr);
        EXPECT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
        manager().UninitManager();
        manager().SetDownloadResourceTypes({});
        // Both versions live in a singleton; the 1 and 2 left by the poll test would otherwise
        // carry over into the next test.
        CResourceStatusManager::Instance().SetPMXStatusVersion(0);
        CResourceStatusManager::Instance().SetCenterVersion(0xFFFFFFFF);
        session.Stop();
        ResetModel();
    }

    static CDownloadInventory& manager() { return CDownloadInventory::Instance(); }
    CentralSim::CInventoryModel& Model() { return *server->Model(0); }

    static void ResetModel() {
        Inventory::CElementManagerInner::Instance().UninitManager();
        Inventory::CDeviceManager::Instance().UninitManager();
        Inventory::CWorkStationManager::Instance().UninitManager();
        Inventory::CAreaManager::Instance().UnInit();
        Inventory::CAboutToDeleteManager::Instance().UninitManager();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    // A failed ASSERT leaves Put only, not its caller: the failure is recorded with the server's
    // error text and the caller carries on.
    void Put(int type, std::uint32_t id, rapidjson::Document record) {
        std::string error;
        ASSERT_TRUE(Model().Add(type, id, std::move(record), &error)) << error;
    }
    // Changes the server's model only. The client sees the door after a download or a change
    // synchronisation, as with PutDoor(602) followed by Push("{}", 3).
    void PutDoor(ID id) {
        CentralSim::ElementSpecStruct spec;
        spec.type = CentralSim::ResourceTypes::kDoor;
        spec.id = id;
        spec.areaId = kServerArea;
        spec.name = "door " + std::to_string(id);
        spec.guid = "door-guid-" + std::to_string(id);
        Put(CentralSim::ResourceTypes::kDoor, id, CentralSim::MakeElementRecord(spec));
    }
    static Wren::Base::CScopedRefptr<Inventory::CDoorElement> Door(ID id) {
        return Inventory::CElementManagerInner::Instance().FindDoorElementByID(id);
    }
    void Push(const std::string& text, int type) {
        server->Push().Push(CentralSim::PushedMessageStruct{text, type, 1});
        ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    }

    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

TEST_F(EndToEndTest, PushedStatusChangeAndThePollAgreeWithTheServer) {
    CentralSim::CStatusBoard& board = Model().Status();
    board.Set(CentralSim::ResourceTypes::kDoor, 601, true);
    CentralSim::PushStatusChange(server->Push(), board, CentralSim::ResourceTypes::kDoor, {601}, {});
    // PushStatusChange does not go through the fixture's Push, so the test has to wait for the
    // update loop itself.
    ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
    EXPECT_TRUE(Door(601)->IsOnline());
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 1u);

    // The pushed version is ahead of the none held: the next tick polls the
    // server, which lists the door offline by now.
    board.Set(CentralSim::ResourceTypes::kDoor, 601, false);
    CResourceStatusManager::Instance().SetCenterVersion(0xFFFFFFFF);
    EXPECT_TRUE(CResourceStatusManager::Instance().Run());
    // Two calls of Set have moved the board to version 2, while the push, sent after the first,
    // carried version 1.
    EXPECT_EQ(CResourceStatusManager::Instance().GetCenterVersion(), 2u);
    EXPECT_FALSE(Door(601)->IsOnline());
}

TEST_F(EndToEndTest, PushedResourceChangeSynchronisesAndDeletionRemoves) {
    PutDoor(602);
    Push("{}", 3);
    EXPECT_TRUE(Door(602)) << "the change synchronisation fetched the new door";

    // The server still holds door 601, so its removal from the client comes from this message
    // alone.
    Push(Pushed(R"({"DeletedResource":[{"ID":601,"ResourceType":1002,"SiteID":0}]})"), 103);
    EXPECT_FALSE(Door(601));
    EXPECT_TRUE(Door(602));
    EXPECT_EQ(Inventory::CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_DOOR), 1u);
}

// What the registered callback was told, in order.
std::vector<std::string> g_deletionTexts;
void RecordDeletion(const std::string& text, void*) { g_deletionTexts.push_back(text); }

// Three deletions of two kinds give two callback texts. Doors 601 and 602 share one text although
// camera 701 stands between them in the message.
TEST_F(EndToEndTest, PushedDeletionReachesTheRegisteredCallbacksPerKind) {
    Inventory::CameraStruct camera;
    camera.element_attribute.element_id = 701;
    camera.element_attribute.area_id = kServerArea;
    camera.element_attribute.element_type = comm_method::RESOURCE_CAMERA;
    ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(camera, false));
    PutDoor(602);
    Push("{}", 3);
    ASSERT_TRUE(Door(602));
    g_deletionTexts.clear();
    int user = 0;
    Inventory::CAboutToDeleteManager::Instance().RegisterResourceDelete(&RecordDeletion, &user);

    Push(Pushed(R"({"DeletedResource":[{"ID":601,"ResourceType":1002,"SiteID":0},)"
                R"({"ID":701,"ResourceType":1001,"SiteID":0},{"ID":602,"ResourceType":1002,"SiteID":0}]})"),
         103);
    // Passing null for the same user pointer ends the registration while the local variable it
    // points to still exists.
    Inventory::CAboutToDeleteManager::Instance().RegisterResourceDelete(nullptr, &user);
    // Sorting makes the check independent of the order in which the kinds are reported.
    std::sort(g_deletionTexts.begin(), g_deletionTexts.end());
    EXPECT_EQ(g_deletionTexts, (std::vector<std::string>{R"({"Elements":{"Type":1001,"IDs":"701"}})",
                                                         R"({"Elements":{"Type":1002,"IDs":"601,602"}})"}));
}

}  // namespace
}  // namespace WebSocketTest
