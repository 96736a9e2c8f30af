// The start, update, stop and unload sequences of the plug-in, observed
// through the call journal of the platform layers and the progress log.

#include <climits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommLibrary/CommonLibraryMgr.h"
#include "Inventory/Inventory.h"
#include "Keystone/BusinessInterfaceSet.h"
#include "Keystone/Keystone.h"
#include "LifecycleFixture.h"
#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"
#include "Resource/ViewGroupManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/NotifyLoop.h"

namespace LifecycleTest {
namespace {

using Inventory::CWorkStationManager;
using Inventory::CWorkStationManagerObserver;

const std::vector<std::string> kStartSteps = {
    "Keystone::InitKeystone",
    "CBusinessInterfaceSet::SetInventory",
    "CDeviceIPManager::BeginThread",
    "CMessageLoopForUpdate::Start",
    "CMessageLoopForDeviceLogin::Start",
    "CBaseDownloadManager::InitManager",
    "CDownloadInventory::BeginThread",
    "CBaseDownloadManager::AsynStartInitDownload",
    "CResourceStatusManager::InitManager",
    "CResourceStatusManager::BeginThread",
    "CMessageLoopForNetSDK::Start",
    "DLK_DEV_SetExceptionCallBack_V30 set",
};

std::string StopLine(const std::string& manager) { return "[StopWorking]resource plugin " + manager + " StopWorking."; }

class CLifecycleSequenceTest : public CLifecycleTest {};

TEST_F(CLifecycleSequenceTest, InitRunsTheStartSequenceInOrderWithItsProgressLines) {
    EXPECT_TRUE(Init(kConfig));

    EXPECT_TRUE(InOrder(Entries(), kStartSteps));
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{
                                "[InitInventory]resource plugin start init.",
                                "[InitInventory]resource plugin start download init.",
                                "[InitInventory]resource plugin end download init.",
                                "[InitInventory]resource plugin start end.",
                            }));
    EXPECT_NE(Keystone::CBusinessInterfaceSet::Instance().GetInventory(), nullptr);
}

TEST_F(CLifecycleSequenceTest, SecondInitReturnsTrueAndStartsNothing) {
    ASSERT_TRUE(Init(kConfig));
    ClearRecords();

    EXPECT_TRUE(Init(kConfig));

    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(CLifecycleSequenceTest, InitAfterStopWorkingRunsTheWholeStartAgain) {
    ASSERT_TRUE(Init(kConfig));
    Keystone::IInventory* first = Keystone::CBusinessInterfaceSet::Instance().GetInventory();
    ASSERT_TRUE(StopWorking(0));
    ClearRecords();

    EXPECT_TRUE(Init(kConfig));

    EXPECT_TRUE(InOrder(Entries(), kStartSteps));
    // A new delegate; the old one stays valid for callers that still hold it.
    EXPECT_NE(Keystone::CBusinessInterfaceSet::Instance().GetInventory(), first);
    EXPECT_EQ(first->GetDeviceKeyByCameraElement(1, 2).device_id, 0xFFFFFFFFu);
}

TEST_F(CLifecycleSequenceTest, UpdateFrameWithoutInitRunsItsOwnSequenceOnly) {
    EXPECT_TRUE(UpdateFrame(3));

    const std::vector<std::string> entries = Entries();
    EXPECT_TRUE(InOrder(entries, {
                                     "Keystone::UpdateAfterSwitch",
                                     "CMessageLoopForUpdate::Start",
                                     "CMessageLoopForDeviceLogin::Start",
                                     "CBaseDownloadManager::InitManager",
                                     "CDownloadInventory::BeginThread",
                                     "CBaseDownloadManager::AsynStartInitDownload",
                                     "CResourceStatusManager::InitManager",
                                     "CResourceStatusManager::BeginThread",
                                     "CMessageLoopForNetSDK::Start",
                                     "DLK_DEV_SetExceptionCallBack_V30 set",
                                 }));
    EXPECT_EQ(CountOf(entries, "Keystone::InitKeystone"), 0u);
    EXPECT_EQ(CountOf(entries, "CBusinessInterfaceSet::SetInventory"), 0u);
    EXPECT_EQ(CountOf(entries, "CDeviceIPManager::BeginThread"), 0u);
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{
                                "[UpdateFrame]resource plugin start UpdateFrame.",
                                "[UpdateFrame]UpdateFrame Inventory succ",
                            }));

    // UpdateFrame marks the plug-in initialised: Init now does nothing.
    ClearRecords();
    EXPECT_TRUE(Init(kConfig));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(CLifecycleSequenceTest, UpdateFrameAfterInitStartsTheRunningWorkersWithoutSecondThreads) {
    ASSERT_TRUE(Init(kConfig));
    ClearRecords();

    EXPECT_TRUE(UpdateFrame(0));

    const std::vector<std::string> entries = Entries();
    // Loops and periodic threads already run: a start keeps them.
    EXPECT_EQ(CountOf(entries, "CMessageLoopForUpdate::Start"), 0u);
    // The download thread ends by itself once the initial download and the
    // remote-site phase are done; a start then makes one new thread, never two.
    EXPECT_LE(CountOf(entries, "CDownloadInventory::BeginThread"), 1u);
    EXPECT_EQ(CountOf(entries, "CBaseDownloadManager::AsynStartInitDownload"), 1u);
    EXPECT_EQ(CountOf(entries, "CResourceStatusManager::InitManager"), 1u);
    EXPECT_EQ(CountOf(entries, "DLK_DEV_SetExceptionCallBack_V30 set"), 1u);
}

struct LanguageCase {
    const char* stored;
    bool switched;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.stored); }

class CLanguageSwitchTest : public CLifecycleTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(CLanguageSwitchTest, UpdateFrameSwitchesLanguageOnlyWhenOneIsStored) {
    const LanguageCase& c = GetParam();
    UpdateCurrentLangType(c.stored);
    EXPECT_TRUE(Entries().empty()) << "the language waits for the next UpdateFrame";

    ASSERT_TRUE(UpdateFrame(0));

    EXPECT_EQ(CountOf(Entries(), "Keystone::SwitchLanguale"), c.switched ? 1u : 0u);
    if (c.switched) {
        EXPECT_EQ(Keystone::GetCurrentLanguage(), c.stored);
        EXPECT_TRUE(InOrder(Entries(), {"Keystone::UpdateAfterSwitch", "Keystone::SwitchLanguale",
                                        "CMessageLoopForUpdate::Start"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CLanguageSwitchTest,
                         ::testing::Values(LanguageCase{"", false}, LanguageCase{"en_US", true},
                                           LanguageCase{"zh_CN", true}));

TEST_F(CLifecycleSequenceTest, RefusingSubLibraryEndsTheUpdateAndItsTextIsTheLastError) {
    CFakeLibrary& first = libraries.Add("first");
    CFakeLibrary& second = libraries.Add("second", false, "license expired");
    CFakeLibrary& third = libraries.Add("third");

    EXPECT_FALSE(UpdateFrame(7));

    EXPECT_EQ(first.calls, std::vector<std::string>{"first.UpdateFrame 7"});
    EXPECT_EQ(second.calls, std::vector<std::string>{"second.UpdateFrame 7"});
    EXPECT_TRUE(third.calls.empty());
    EXPECT_TRUE(capture.Contains(kErrorLogger, "[UpdateFrame]UpdateFrame Inventory failed,:license expired"));
    std::string error;
    GetLastErrorInfo(error);
    EXPECT_EQ(error, "license expired");
    EXPECT_TRUE(capture.Contains(kErrorLogger, "[GetLastErrorInfo]GetLastErrorInfo: license expired."));

    // StopWorking empties the text and reaches every library, the third too.
    ASSERT_TRUE(StopWorking(5));
    GetLastErrorInfo(error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(third.calls, std::vector<std::string>{"third.StopWorking 5"});

    // The registrations survive the stop: the next update reaches them again.
    EXPECT_FALSE(UpdateFrame(8));
    EXPECT_EQ(first.calls.back(), "first.UpdateFrame 8");
}

class CAllPluginsObserver : public CWorkStationManagerObserver {
public:
    void UpdateWorkStationManagerState(const Param& param) override {
        states.push_back(param->GetVal_enum_state());
    }
    std::vector<int> states;  // read after the notification loop was flushed
};

TEST_F(CLifecycleSequenceTest, ExportedUpdateFrameAnnouncesTheRefreshEvenWhenTheUpdateFails) {
    libraries.Add("refusing", false, "no");
    CAllPluginsObserver observer;
    ASSERT_TRUE(CWorkStationManager::Instance().AddObserver(&observer));

    EXPECT_FALSE(UpdateFrame(0));
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());

    CWorkStationManager::Instance().RemoveObserver(&observer);
    EXPECT_EQ(observer.states, std::vector<int>{6});
}

TEST_F(CLifecycleSequenceTest, StopWorkingLogsEachManagerInItsOrder) {
    ASSERT_TRUE(Init(kConfig));
    ClearRecords();

    EXPECT_TRUE(StopWorking(0));

    const std::vector<std::string> expected = {
        "[StopWorking]resource plugin start StopWorking.",
        StopLine("CCommonLibraryMgr"),
        StopLine("CWebSockMessMgr"),
        StopLine("CResourceStatusManager"),
        StopLine("CDownloadInventory"),
        StopLine("CDeviceManager"),
        StopLine("CServerManager"),
        StopLine("CWorkStationManager"),
        StopLine("CSDKException"),
        StopLine("CPersonnelPoolManager"),
        StopLine("CDeviceNetworkDetectManager"),
        StopLine("CAboutToDeleteManager"),
        StopLine("CPMXSystermConfigManager"),
        StopLine("CSimpleElementManager"),
        StopLine("CPhysicalResourceLoginManager"),
        StopLine("CMaterialManager"),
        StopLine("CMessageLoopForUpdate"),
        StopLine("CMessageLoopForDeviceLogin"),
        StopLine("CElementManager"),
        StopLine("CPersonGroupManager"),
        StopLine("CInnerCameraManager"),
        StopLine("Keystone::StopWorking"),
        "[StopWorking]StopWorking Inventory succ",
    };
    EXPECT_EQ(ErrorLines(), expected);
    EXPECT_TRUE(InOrder(Entries(), {
                                       "CResourceStatusManager::UninitManager",
                                       "CResourceStatusManager::EndThread",
                                       "CBaseDownloadManager::UninitManager",
                                       "CDownloadInventory::EndThread",
                                       "CDeviceIPManager::EndThread",
                                       "CMessageLoopForNetSDK::Stop",
                                       "DLK_DEV_SetExceptionCallBack_V30 clear",
                                       "CMessageLoopForUpdate::Stop",
                                       "CMessageLoopForDeviceLogin::Stop",
                                       "Keystone::StopWorking",
                                   }));
}

TEST_F(CLifecycleSequenceTest, StopWorkingRunsEveryStepWhenASubLibraryThrows) {
    libraries.Add("throwing").onStop = [] { throw std::runtime_error("stop failed"); };
    ASSERT_TRUE(Init(kConfig));

    EXPECT_TRUE(StopWorking(0));

    EXPECT_TRUE(capture.Contains(kErrorLogger, "stop failed"));
    EXPECT_TRUE(capture.Contains(kErrorLogger, StopLine("CCommonLibraryMgr")));
    EXPECT_TRUE(capture.Contains(kErrorLogger, "[StopWorking]StopWorking Inventory succ"));
    EXPECT_EQ(CountOf(Entries(), "CMessageLoopForUpdate::Stop"), 1u);
}

TEST_F(CLifecycleSequenceTest, ExceptionOfASubLibraryUpdateIsAFailedUpdateNotACrash) {
    libraries.Add("throwing").onUpdate = [] { throw std::runtime_error("update exploded"); };

    EXPECT_FALSE(UpdateFrame(0));

    EXPECT_TRUE(capture.Contains(kErrorLogger, "update exploded"));
    EXPECT_TRUE(capture.Contains(kErrorLogger, "UpdateFrame Inventory failed"));
}

TEST_F(CLifecycleSequenceTest, UnInitStopsFullyThenDropsTheRegistrations) {
    CFakeLibrary& library = libraries.Add("library");
    int viewCalls = 0;
    Inventory::CViewGroupManager::Instance().SetViewsUpdateCallback([&](const std::string&) { ++viewCalls; });
    Inventory::CViewGroupManager::Instance().SetViewGroupsUpdateCallback([&](const std::string&) { ++viewCalls; });
    int user = 0;
    Inventory::CAboutToDeleteManager::Instance().RegisterResourceDelete([](const std::string&, void*) {}, &user);
    ASSERT_TRUE(Init(kConfig));
    ASSERT_TRUE(StopWorking(2));
    ClearRecords();
    {
        // A large answer read after the last list: its values' block is kept for the next one.
        Wirelink::CRapidJsonProto answer;
        ASSERT_TRUE(answer.parse("{\"Text\":\"" + std::string(200 * 1024, 'a') + "\"}"));
    }
    ASSERT_GT(Wirelink::CRapidJsonProto::SpareMemoryBytes(), 0u);

    EXPECT_TRUE(UnInit());
    EXPECT_EQ(Wirelink::CRapidJsonProto::SpareMemoryBytes(), 0u);  // nothing stays mapped once unloaded

    const std::vector<std::string> lines = ErrorLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[StopWorking]resource plugin start StopWorking.");
    EXPECT_TRUE(InOrder(lines, {"[StopWorking]StopWorking Inventory succ", "[UninitInventory]resource plugin start Uninit.",
                                "[UninitInventory]Uninit Inventory succ"}));
    EXPECT_EQ(library.calls, (std::vector<std::string>{"library.StopWorking 2", "library.StopWorking 0", "library.UnInit"}));
    EXPECT_TRUE(InOrder(Entries(), {"Keystone::StopWorking", "Keystone::UninitKeystone"}));

    Inventory::CViewGroupManager::Instance().UpdateViewsData("{}");
    Inventory::CViewGroupManager::Instance().UpdateViewGroupsData("{}");
    EXPECT_EQ(viewCalls, 0);
    EXPECT_EQ(Inventory::CAboutToDeleteManager::Instance().RegisteredCallbackCount(), 0u);

    // The list is empty now: another UnInit reaches no library.
    EXPECT_TRUE(UnInit());
    EXPECT_EQ(library.calls.size(), 3u);
}

class CInteractionModeTest : public CLifecycleTest, public ::testing::WithParamInterface<int> {};

TEST_P(CInteractionModeTest, ReadsMinusOneAfterEveryStopWorking) {
    Inventory::SetResourceInteractionMode(static_cast<Inventory::ResourceInteractionMode>(GetParam()));
    EXPECT_EQ(Inventory::GetResourceInteractionMode(), GetParam());

    ASSERT_TRUE(StopWorking(0));

    EXPECT_EQ(Inventory::GetResourceInteractionMode(), -1);
}

INSTANTIATE_TEST_SUITE_P(Modes, CInteractionModeTest, ::testing::Values(-1, 0, 1, 3, INT_MAX, INT_MIN));

struct ConfigCase {
    const char* name;
    const char* json;
    const char* factorEntry;  // the journal entry of SetTimeoutFacotor, or null for none
};

class CGeneralConfigTest : public CLifecycleTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(CGeneralConfigTest, SetsTheFactorOnlyWhenChangedAndAlwaysRefreshesTheFrameConfiguration) {
    const ConfigCase& c = GetParam();

    GeneralConfigChanged(c.json);

    std::vector<std::string> expected;
    if (c.factorEntry != nullptr) {
        expected.push_back(c.factorEntry);
    }
    expected.push_back("CFrameSystemConfigMgr::UpdateConfig");
    EXPECT_EQ(Entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CGeneralConfigTest,
    ::testing::Values(
        ConfigCase{"NotJson", "SysConfig NetOvertime IsChange true", nullptr},
        ConfigCase{"Empty", "", nullptr},
        ConfigCase{"NoNetOvertime", R"({"SysConfig":{}})", nullptr},
        ConfigCase{"NotChanged", R"({"SysConfig":{"NetOvertime":{"IsChange":false,"Value":5}}})", nullptr},
        ConfigCase{"ChangedWithoutValue", R"({"SysConfig":{"NetOvertime":{"IsChange":true}}})",
                   "NetlibWrapper::SetTimeoutFacotor -1"},
        ConfigCase{"ChangedWithValue", R"({"SysConfig":{"NetOvertime":{"IsChange":true,"Value":4}}})",
                   "NetlibWrapper::SetTimeoutFacotor 4"}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

TEST_F(CLifecycleSequenceTest, StartAndNetworkHelpersAnswerTheirFixedValues) {
    EXPECT_TRUE(::Start());
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Inventory::GetNetworkState(), 0);
    EXPECT_TRUE(Inventory::InitTovikSDK("a", "b", "c"));
}

}  // namespace
}  // namespace LifecycleTest
