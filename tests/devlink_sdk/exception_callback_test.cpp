// The process-wide exception callback and the hook that fires it.

#include <mutex>
#include <thread>
#include <vector>

#include "SdkFixture.h"
#include "WrenBase/CallJournal.h"

namespace DevLinkSdkTest {
namespace {

struct EventStruct {
    unsigned type;
    int userId;
    int handle;
    void* user;
    std::thread::id thread;
};

std::mutex g_eventsMutex;
std::vector<EventStruct> g_events;

void RecordEvent(unsigned type, int userId, int handle, void* user) {
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events.push_back(EventStruct{type, userId, handle, user, std::this_thread::get_id()});
}

std::vector<EventStruct> Events() {
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    return g_events;
}

class ExceptionCallbackTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_events.clear();
    }
    int m_hub = 0;  // stands for the user data the hub passes
};

TEST_F(ExceptionCallbackTest, FiresFromAnSdkThreadWithTheUserData) {
    EXPECT_FALSE(Sim().IsExceptionCallbackInstalled());
    EXPECT_NE(DLK_DEV_SetExceptionCallBack_V30(0, 0, &RecordEvent, &m_hub), 0);
    EXPECT_TRUE(Sim().IsExceptionCallbackInstalled());

    const struct {
        uint32_t type;
        int userId;
        int handle;
    } fired[] = {{DLK_DEV_EXCEPTION_CONNECTION_LOST, 0, 0},
                 {DLK_DEV_EXCEPTION_CONNECTION_RESTORED, 3, 0},
                 {DLK_DEV_EXCEPTION_PLAYBACK_OTHER, 5, 17}};
    for (const auto& f : fired) {
        // Returns once the callback has run: the event is there at once.
        EXPECT_TRUE(Sim().FireException(f.type, f.userId, f.handle));
    }
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, fired[i].type);
        EXPECT_EQ(events[i].userId, fired[i].userId);
        EXPECT_EQ(events[i].handle, fired[i].handle);
        EXPECT_EQ(events[i].user, &m_hub);
        EXPECT_NE(events[i].thread, std::this_thread::get_id());
    }
}

TEST_F(ExceptionCallbackTest, NullCallbackRemovesIt) {
    DLK_DEV_SetExceptionCallBack_V30(0, 0, &RecordEvent, &m_hub);
    EXPECT_NE(DLK_DEV_SetExceptionCallBack_V30(0, 0, nullptr, &m_hub), 0);
    EXPECT_FALSE(Sim().IsExceptionCallbackInstalled());
    EXPECT_FALSE(Sim().FireException(DLK_DEV_EXCEPTION_CONNECTION_LOST, 0, 0));
    EXPECT_TRUE(Events().empty());

    // Installed again at the next start.
    DLK_DEV_SetExceptionCallBack_V30(0, 0, &RecordEvent, &m_hub);
    EXPECT_TRUE(Sim().FireException(DLK_DEV_EXCEPTION_CONNECTION_LOST, 0, 0));
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(ExceptionCallbackTest, FiringLeavesSessionsAsTheyAre) {
    DLK_DEV_SetExceptionCallBack_V30(0, 0, &RecordEvent, &m_hub);
    const int userId = LoginToDevice(MakeDevice());
    EXPECT_TRUE(Sim().FireException(DLK_DEV_EXCEPTION_CONNECTION_LOST, userId, 0));
    EXPECT_EQ(Sim().OpenUserIds(), std::vector<int>{userId});
}

// A callback may call the SDK (the hub's handlers may log out).
TEST_F(ExceptionCallbackTest, CallbackMayCallTheSdk) {
    const int userId = LoginToDevice(MakeDevice());
    DLK_DEV_SetExceptionCallBack_V30(
        0, 0, [](unsigned, int id, int, void*) { DLK_DEV_Logout_V30(id); }, nullptr);
    EXPECT_TRUE(Sim().FireException(DLK_DEV_EXCEPTION_CONNECTION_LOST, userId, 0));
    EXPECT_EQ(Sim().OpenSessionCount(), 0u);
    ASSERT_EQ(Sim().Logouts().size(), 1u);
    EXPECT_NE(Sim().Logouts()[0].thread, std::this_thread::get_id());
}

TEST_F(ExceptionCallbackTest, InstallAndRemoveAreJournaled) {
    auto& journal = Wren::Base::CCallJournal::Instance();
    journal.Clear();
    journal.Enable(true);
    DLK_DEV_SetExceptionCallBack_V30(0, 0, &RecordEvent, &m_hub);
    DLK_DEV_SetExceptionCallBack_V30(0, 0, nullptr, &m_hub);
    journal.Enable(false);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"DLK_DEV_SetExceptionCallBack_V30 set",
                                                           "DLK_DEV_SetExceptionCallBack_V30 clear"}));
    journal.Clear();
}

// Events fired from several threads while the callback is replaced and
// removed: each either reaches a callback with its user data or none.
TEST_F(ExceptionCallbackTest, ConcurrentFiringAndReplacement) {
    static int otherHub = 0;
    std::vector<std::thread> firers;
    for (int t = 0; t < 4; ++t) {
        firers.emplace_back([] {
            for (int i = 0; i < 50; ++i) {
                Sim().FireException(DLK_DEV_EXCEPTION_CONNECTION_LOST, i, 0);
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        DLK_DEV_SetExceptionCallBack_V30(0, 0, &RecordEvent, i % 2 == 0 ? static_cast<void*>(&m_hub) : &otherHub);
        DLK_DEV_SetExceptionCallBack_V30(0, 0, nullptr, nullptr);
    }
    for (std::thread& thread : firers) {
        thread.join();
    }
    for (const EventStruct& event : Events()) {
        EXPECT_TRUE(event.user == &m_hub || event.user == &otherHub);
    }
}

}  // namespace
}  // namespace DevLinkSdkTest
