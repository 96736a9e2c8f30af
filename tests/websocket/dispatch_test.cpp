// The websocket message manager: which messages become tasks, what it logs,
// and the order in which the update loop runs them.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "HostDeckBackend/WebSocketSource.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "WebSocket/RegisterToFrame.h"
#include "WebSocketFixture.h"
#include "WrenBase/Task.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace WebSocketTest {
namespace {

using Inventory::CResourceStatusManager;
using Inventory::CWebSockMessMgr;

constexpr const char* kWebsocketLogger = "ClientInventoryWebsocket";

std::string StartLine(int type, const std::string& raw, int ws) {
    return "start msg_type:" + std::to_string(type) + ", raw_msg: " + raw + ", websocket_msg_type:" +
           std::to_string(ws) + ".";
}
std::string EndLine(int type, const std::string& raw, int ws) {
    return "end msg_type:" + std::to_string(type) + ", raw_msg: " + raw + ", websocket_msg_type:" +
           std::to_string(ws) + ".";
}

class DispatchTest : public CWebSocketTest {};

TEST_F(DispatchTest, LogsEachMessageAndIgnoresWebsocketTypeTwo) {
    const std::string version = Pushed(R"({"StatusVersion":{"GlobalVersion":41}})");
    struct Case {
        int msgType;
        int wsType;
        bool handled;  // the task ran (the version was stored)
        bool endLine;
    } cases[] = {
        {4, 1, true, true},
        {4, 0, true, true},
        {4, 7, true, true},
        {4, 2, false, false},   // only the start line
        {99, 1, false, true},   // no task for the type
        {99, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.msgType) + "/" + std::to_string(c.wsType));
        CResourceStatusManager::Instance().SetPMXStatusVersion(0);
        InventoryTest::LogCapture capture;
        Deliver(version, c.msgType, c.wsType);
        EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), c.handled ? 41u : 0u);
        const auto lines = capture.Texts(kWebsocketLogger);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(StartLine(c.msgType, version, c.wsType)), std::string::npos) << lines.front();
        EXPECT_EQ(capture.Contains(kWebsocketLogger, EndLine(c.msgType, version, c.wsType)), c.endLine);
        EXPECT_EQ(capture.Contains(kWebsocketLogger, "has no handler"), c.msgType == 99 && c.wsType != 2);
    }
}

TEST_F(DispatchTest, UserPreferencesFollowTheMessagesOwnType) {
    auto& config = Inventory::CPMXSystermConfigManager::Instance();
    struct Case {
        int msgType;
        std::string data;
        bool mask;
        int unit;
    } cases[] = {
        {16, R"({"UserPerferenceMsg":{"Type":16,"MaskConfig":{"Enable":1}}})", true, 0},
        {16, R"({"UserPerferenceMsg":{"Type":16,"MaskConfig":{"Enable":2}}})", false, 0},
        {16, R"({"UserPerferenceMsg":{"Type":16}})", false, 0},
        // The JSON type wins over the message type.
        {16, R"({"UserPerferenceMsg":{"Type":17,"TemperatureUnitConfig":{"TemperatureLevel":2}}})", false, 2},
        {17, R"({"UserPerferenceMsg":{"Type":16,"MaskConfig":{"Enable":1}}})", true, 0},
        {17, R"({"UserPerferenceMsg":{"Type":17}})", false, -1},
        {17, R"({"UserPerferenceMsg":{"Type":5,"MaskConfig":{"Enable":1}}})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        config.MaskConfigChange(false);
        config.TemperatureUnitChange(0);
        Deliver(Pushed(c.data), c.msgType);
        EXPECT_EQ(config.GetMaskConfig(), c.mask);
        EXPECT_EQ(config.GetTemperatureUnit(), c.unit);
    }
}

// Holds the update loop until released, so that a test can queue behind it.
class CLoopGate {
public:
    void Hold() {
        Inventory::CMessageLoopForUpdate::Instance().PostTask(Wren::Base::MakeTask([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
        }));
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

TEST_F(DispatchTest, TasksRunInPostOrderOnTheUpdateLoop) {
    CLoopGate gate;
    gate.Hold();
    // Two status messages queued while the loop is busy: the later version
    // must be the one left, and nothing runs on the delivering thread.
    CWebSockMessMgr::Instance().OnWebSocketMessageCallback(Pushed(R"({"StatusVersion":{"GlobalVersion":7}})"), 4, 1);
    CWebSockMessMgr::Instance().OnWebSocketMessageCallback(Pushed(R"({"StatusVersion":{"GlobalVersion":9}})"), 4, 1);
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 0u);
    EXPECT_EQ(Inventory::CMessageLoopForUpdate::Instance().PendingTaskCount(), 2u);
    gate.Release();
    ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 9u);
}

TEST_F(DispatchTest, ResourceChangeJumpsAheadOfQueuedMessages) {
    InventoryTest::ScopedFakeTransport fake;
    // The change synchronisation asks what changed: note which status
    // version the loop had applied by then.
    std::uint32_t versionAtSynchronisation = 1234;
    fake->On(0, "GET", "/OPCAL/Hornbeam/StandIn/V0/ResourceChanges")
        .ReplyWith([&versionAtSynchronisation](const InventoryTest::FakeRequestStruct&) {
            versionAtSynchronisation = CResourceStatusManager::Instance().GetPMXStatusVersion();
            return InventoryTest::FakeAnswer::Ok(R"({"ServerResourceVersion":1,"ChangedTypes":""})");
        });
    CLoopGate gate;
    gate.Hold();
    CWebSockMessMgr::Instance().OnWebSocketMessageCallback(Pushed(R"({"StatusVersion":{"GlobalVersion":7}})"), 4, 1);
    CWebSockMessMgr::Instance().OnWebSocketMessageCallback("{}", 3, 1);
    gate.Release();
    ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
    EXPECT_EQ(versionAtSynchronisation, 0u) << "the status message ran before the resource change";
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 7u);
}

TEST_F(DispatchTest, TheFrameworksChannelAndRegistrationReachTheManager) {
    CWebSockMessMgr::Instance();  // the manager subscribes when it is made
    EXPECT_TRUE(WrenHostDeck::CWebSocketSource::Instance().PushMessage(
        Pushed(R"({"StatusVersion":{"GlobalVersion":21}})"), 4, 1));
    ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 21u);

    Inventory::CRegisterToFrame registration;
    WrenHostDeck::CRegisterBase& base = registration;
    base.OnWebSocketMessageCallback(Pushed(R"({"StatusVersion":{"GlobalVersion":22}})"), 4, 1);
    ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 22u);
}

}  // namespace
}  // namespace WebSocketTest
