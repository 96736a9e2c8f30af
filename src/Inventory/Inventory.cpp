/*
 * Starts, refreshes and stops the plug-in's managers in fixed sequences. InitInventory does the
 * first start, UpdateFrame runs most of the same steps again after a switch, StopWorking walks a
 * table of stop steps, and UninitInventory stops and then releases what is left. Nearly every
 * manager call runs through RunStep, so one failing manager does not keep the later ones from
 * their turn. The sequences share the init flag, the stored language and the last error text.
 */
#include "Inventory/Inventory.h"

#include <atomic>
#include <memory>
#include <utility>

#include "CommLibrary/CommonLibraryMgr.h"
#include "Download/DownloadInventory.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/BusinessInterfaceSet.h"
#include "Keystone/FrameSystemConfigMgr.h"
#include "Keystone/Keystone.h"
#include "Resource/DeviceManager.h"
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/Entity/Logical/SimpleElementManager.h"
#include "Resource/Entity/Material/MaterialManager.h"
#include "Resource/Entity/Person/PersonGroupManager.h"
#include "Resource/Entity/Person/PersonnelPoolManager.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"
#include "Resource/PMXSystem/DeployControlGroupManage.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "Resource/PMXSystem/SystemConfigTypes.h"
#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/SDKException.h"
#include "Resource/ServerManager.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "Resource/ViewGroupManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Util/InventoryDelegate.h"
#include "Util/NoThrow.h"
#include "WebSocket/MessageLoopForUpdate.h"
#include "WebSocket/ResourceStatusManager.h"
#include "WebSocket/WebSockMessMgr.h"
#include "Wirelink/NetlibWrapper.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

// ---- Process-wide state ------------------------------------------------------
// Written by the entry points, which the framework calls on its own thread one
// at a time; only the interaction mode is also read by other plug-ins' threads.

bool b_init_lib = false;
// Set by a failed UpdateFrame and cleared by StopWorking. A successful UpdateFrame does not clear
// it, so an older failure can still be read afterwards.
std::string str_error_info;
// Empty until a language has been given. It is not reset by StopWorking or UninitInventory, so the
// choice carries over to the next login.
std::string str_languale_;
// Returned to the unset mode by each StopWorking, so a mode has to be set again after a stop.
std::atomic<std::int32_t> resource_scale{RESOURCE_INTERACTION_MODE_UNSET};

namespace details {

namespace {

// Runs one step of a lifecycle sequence: a step that throws is logged and
// ends there; the sequence goes on with the next step.
template <typename Step>
void RunStep(const char* step, Step&& body) noexcept {
    RunLoggingExceptions(step, std::forward<Step>(body));
}

// Delegates are never destroyed: the business library may still call one it
// read before the next start replaced it.
void RegisterNewDelegate() {
    // The vector is allocated and never deleted, so no static destructor frees the delegates at
    // exit either. It holds pointers because growing it then moves only the pointers, while the
    // delegate address given to the business library stays valid.
    static auto* const delegates = new std::vector<std::unique_ptr<CInventoryDelegate>>();
    delegates->push_back(std::make_unique<CInventoryDelegate>());
    Keystone::CBusinessInterfaceSet::Instance().SetInventory(delegates->back().get());
}

void StartWorkerLoops() {
    RunStep("CMessageLoopForUpdate::Start", [] { CMessageLoopForUpdate::Instance().Start(); });
    RunStep("CMessageLoopForDeviceLogin::Start", [] { CMessageLoopForDeviceLogin::Instance().Start(); });
}

// InitManager has to come first, since the second step starts the download on the same object. An
// exception in the first does not hold back the second.
void StartInitDownload() {
    RunStep("CDownloadInventory::InitManager", [] { CDownloadInventory::Instance().InitManager(); });
    RunStep("CDownloadInventory::AsynStartInitDownload",
            [] { CDownloadInventory::Instance().AsynStartInitDownload(); });
}

// The managers that start and update restart alike, in their order.
void StartLiveManagers() {
    RunStep("CResourceStatusManager::InitManager",
            [] { CResourceStatusManager::Instance().InitManager(); });
    RunStep("CWebSockMessMgr::InitManager", [] { CWebSockMessMgr::Instance().InitManager(); });
    RunStep("CSDKException::InitException", [] { CSDKException::Instance().InitException(); });
    RunStep("CElementManagerInner::InitManager", [] { CElementManagerInner::Instance().InitManager(); });
}

// One step of StopWorking: what it stops, named as in its log line, and how.
struct StopStep {
    const char* manager;
    void (*stop)(int n);
};

// The order of the rows is the order of stopping. The web socket and download managers go early,
// the two message loops only after many of the managers, and Keystone last, after the managers
// listed above it. A new manager belongs before the Keystone row if its stopping still uses
// Keystone.
const StopStep kStopSteps[] = {
    {"CCommonLibraryMgr", [](int n) { CCommonLibraryMgr::Instance().StopWorking(n); }},
    {"CWebSockMessMgr", [](int) { CWebSockMessMgr::Instance().UnInitManager(); }},
    {"CResourceStatusManager",
     [](int) { CResourceStatusManager::Instance().UninitManager(); }},
    {"CDownloadInventory", [](int) { CDownloadInventory::Instance().UninitManager(); }},
    {"CDeviceManager", [](int) { CDeviceManager::Instance().UninitManager(); }},
    {"CServerManager", [](int) { CServerManager::Instance().UninitManager(); }},
    {"CWorkStationManager",
     [](int) {
         // Both calls form a single step, with one guard and one log line: an exception in the
         // first ends the step before the second is reached.
         CWorkStationManager::Instance().UninitManager();
         CRecordSettingManage::Instance().UninitManager();
     }},
    {"CSDKException", [](int) { CSDKException::Instance().UninitException(); }},
    {"CPersonnelPoolManager", [](int) { CPersonnelPoolManager::Instance().UninitManager(); }},
    {"CDeviceNetworkDetectManager", [](int) { CDeviceNetworkDetectManager::Instance().UninitManager(); }},
    {"CAboutToDeleteManager", [](int) { CAboutToDeleteManager::Instance().UninitManager(); }},
    {"CPMXSystermConfigManager", [](int) { CPMXSystermConfigManager::Instance().UninitManager(); }},
    {"CSimpleElementManager", [](int) { CSimpleElementManager::Instance().UninitManager(); }},
    {"CPhysicalResourceLoginManager", [](int) { CPhysicalResourceLoginManager::Instance().UninitManager(); }},
    {"CMaterialManager", [](int) { CMaterialManager::Instance().UninitManager(); }},
    {"CMessageLoopForUpdate", [](int) { CMessageLoopForUpdate::Instance().Stop(); }},
    {"CMessageLoopForDeviceLogin", [](int) { CMessageLoopForDeviceLogin::Instance().Stop(); }},
    {"CElementManager", [](int) { CElementManagerInner::Instance().UninitManager(); }},
    {"CPersonGroupManager", [](int) { CPersonGroupManager::Instance().UninitManager(); }},
    {"CInnerCameraManager", [](int) { CInnerCameraManager::Instance().UninitManager(); }},
    {"Keystone::StopWorking",
     [](int) {
         CDeployControlGroupManage::Instance().UninitManager();
         Keystone::StopWorking();
     }},
};

}  // namespace

}  // namespace details

using details::RunStep;

// Does its work once per run: a second call returns at once until StopWorking or UninitInventory
// clears the flag. UpdateFrame sets the flag too, so an Init that follows it is also skipped.
bool InitInventory(const std::string& config) {
    if (b_init_lib) {
        return true;
    }
    // Set before the steps run and not taken back when one of them fails, so calling Init again
    // does not retry a failed step.
    b_init_lib = true;
    // Progress lines go through the error macro as well, so an entry at that level does not by
    // itself mean a failure.
    INVENTORY_LOG_ERROR("resource plugin start init.");
    RunStep("Keystone::InitKeystone", [&config] { Keystone::InitKeystone(nullptr, config); });
    // Comes after Keystone and before the downloads start, so that the declared types are already
    // in place when download threads ask for them.
    RunStep("CIndustryConnectManager::Init", [] { CIndustryConnectManager::Instance().Init(); });
    RunStep("CBusinessInterfaceSet::SetInventory", details::RegisterNewDelegate);
    RunStep("CDeviceManager::InitManager", [] { CDeviceManager::Instance().InitManager(); });
    details::StartWorkerLoops();
    INVENTORY_LOG_ERROR("resource plugin start download init.");
    details::StartInitDownload();
    INVENTORY_LOG_ERROR("resource plugin end download init.");
    details::StartLiveManagers();
    INVENTORY_LOG_ERROR("resource plugin start end.");
    return true;
}

// Has nothing left to do, because InitInventory already starts the loops and the download.
bool Start() { return true; }

// Unlike InitInventory it does not test the flag, so each call runs the whole sequence. It
// registers no new delegate and does not initialise CDeviceManager; those two steps belong to the
// first start only.
bool UpdateFrame(int n) {
    b_init_lib = true;
    INVENTORY_LOG_ERROR("resource plugin start UpdateFrame.");
    RunStep("Keystone::UpdateAfterSwitch", [] { Keystone::UpdateAfterSwitch(); });
    RunStep("CIndustryConnectManager::Init", [] { CIndustryConnectManager::Instance().Init(); });
    // The language is applied after Keystone's own update and before the download starts. The
    // stored code is kept, so every later UpdateFrame applies it again.
    if (!str_languale_.empty()) {
        RunStep("Keystone::SwitchLanguale", [] { Keystone::SwitchLanguale(str_languale_); });
    }
    details::StartWorkerLoops();
    details::StartInitDownload();
    details::StartLiveManagers();

    std::string error;
    // Stays false if the step throws, so an exception takes the failure path below. The saved text
    // is then whatever had been written to `error` before the throw, possibly nothing.
    bool updated = false;
    RunStep("CCommonLibraryMgr::UpdateFrame", [&] { updated = CCommonLibraryMgr::Instance().UpdateFrame(error, n); });
    if (updated) {
        INVENTORY_LOG_ERROR("UpdateFrame Inventory succ");
        return true;
    }
    str_error_info = error;
    INVENTORY_LOG_ERROR("UpdateFrame Inventory failed,:%s", error.c_str());
    return false;
}

// Does not look at the flag, so it can run without a preceding start and can run twice;
// UninitInventory relies on this when the framework has already stopped the plug-in.
bool StopWorking(int n) {
    b_init_lib = false;
    INVENTORY_LOG_ERROR("resource plugin start StopWorking.");
    for (const details::StopStep& step : details::kStopSteps) {
        RunStep(step.manager, [&step, n] { step.stop(n); });
        // Written whether or not the step threw; a failure shows as the separate line logged by
        // RunStep just before it.
        INVENTORY_LOG_ERROR("resource plugin %s StopWorking.", step.manager);
    }
    resource_scale.store(RESOURCE_INTERACTION_MODE_UNSET);
    str_error_info.clear();
    INVENTORY_LOG_ERROR("StopWorking Inventory succ");
    return true;
}

// Stops the managers first, then drops callbacks and registrations, and takes down Keystone only
// after the steps that might still need it.
bool UninitInventory() {
    b_init_lib = false;
    StopWorking(0);
    INVENTORY_LOG_ERROR("resource plugin start Uninit.");
    RunStep("CViewGroupManager callbacks", [] {
        // Replaces both callbacks with empty ones, so that no function registered by another
        // plug-in is kept past this point.
        CViewGroupManager::Instance().SetViewGroupsUpdateCallback({});
        CViewGroupManager::Instance().SetViewsUpdateCallback({});
    });
    RunStep("CResourceUpdateManager::UninitManager", [] { CResourceUpdateManager::Instance().UninitManager(); });
    RunStep("CAboutToDeleteManager::ClearRegisterResourceDelete",
            [] { CAboutToDeleteManager::Instance().ClearRegisterResourceDelete(); });
    RunStep("CCommonLibraryMgr::UnInit", [] { CCommonLibraryMgr::Instance().UnInit(); });
    RunStep("Keystone::UninitKeystone", [] { Keystone::UninitKeystone(); });
    // Blocks kept for the next large answer's values would stay mapped
    // after the plug-in is unloaded.
    RunStep("CRapidJsonProto::ReleaseSpareMemory", [] { Wirelink::CRapidJsonProto::ReleaseSpareMemory(); });
    INVENTORY_LOG_ERROR("Uninit Inventory succ");
    return true;
}

void UpdateCurrentLangType(const std::string& code) { str_languale_ = code; }

void GetLastErrorInfo(std::string& out) {
    out = str_error_info;
    INVENTORY_LOG_ERROR("GetLastErrorInfo: %s.", out.c_str());
}

void GeneralConfigChanged(const std::string& configJson) {
    Wirelink::CRapidJsonProto document;
    document.parse(configJson);  // text that is not JSON reads as the defaults below
    // A missing flag reads as false and leaves the time-outs alone. With the flag true but no
    // value, the factor passed on is -1. UpdateConfig below runs in either case.
    if (document.get_bool("/SysConfig/NetOvertime/IsChange", false)) {
        const auto factor =
            static_cast<SystemConfig::NetOverTime>(document.get_int("/SysConfig/NetOvertime/Value", -1));
        Wirelink::NetlibWrapper::SetTimeoutFacotor(factor);
    }
    Keystone::CFrameSystemConfigMgr::Instance().UpdateConfig();
}

// Load and store are single atomic operations, so a reader on another thread gets either the old
// mode or the new one.
ResourceInteractionMode GetResourceInteractionMode() {
    return static_cast<ResourceInteractionMode>(resource_scale.load());
}

void SetResourceInteractionMode(ResourceInteractionMode mode) { resource_scale.store(mode); }

void SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types) {
    CDownloadInventory::Instance().SetDownloadResourceTypes(types);
}

// A fixed result: no network state is looked up.
int GetNetworkState() { return 0; }

bool InitTovikSDK(const std::string& /*first*/, const std::string& /*second*/, const std::string& /*third*/) {
    return true;
}

}  // namespace Inventory
