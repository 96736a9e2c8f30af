#pragma once
// The configuration and video-setting downloads against the simulated
// central server over real HTTP. The system configuration, the cloud
// account, the central site and the video-setting managers are put back to
// their start values around each test, and the configuration notices are
// recorded.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Keystone/DownloadResource.h"
#include "Keystone/TovikSDKManager.h"
#include "Keystone/UserCommonManager.h"
#include "Resource/PMXSystem/DeployControlGroupManage.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/ConfigRecords.h"
#include "central_sim/Faults.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"
#include "support/StoreSetUp.h"

namespace ConfigDownloadsTest {

using Inventory::CPMXSystermConfigManager;
using Inventory::ID;
using State = Inventory::PMXSystermConfigManagerStates::State;

inline CPMXSystermConfigManager& Config() { return CPMXSystermConfigManager::Instance(); }

// (sub-system, main, sub) of an error value, to compare without its texts.
inline std::tuple<int, int, int> Numbers(const Wren::Base::Error::ErrorCode& error) {
    return {error.GetSubSystemErrorCode(), error.GetMainError(), error.GetSubError()};
}

// Every setting at its start value, the water mark a default one, no cloud
// account, client type 0, no site, no record setting and no group; nothing
// left queued.
inline void ResetModel() {
    CPMXSystermConfigManager& config = Config();
    config.SetWeekConfig(Inventory::SystemConfig::WEEK_FIRST_DAY_UNSET);
    config.SetPMXCycleEnable(false);
    config.TemperatureUnitChange(0);
    config.MaskConfigChange(false);
    config.SetGisConfig(false);
    config.SetPMXGisMapConfig(false);
    config.SetIsNeedSecondaryAuth(false);
    config.UninitManager();
    Keystone::CTovikSDKManager::Instance().Reset();
    Keystone::CUserCommonManager::Instance().SetClientType(0);
    Inventory::CWorkStationManager::Instance().UninitManager();
    Inventory::CRecordSettingManage::Instance().UninitManager();
    Inventory::CDeployControlGroupManage::Instance().UninitManager();
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
}

// Records the configuration notices in arrival order.
class CConfigNoticeRecorder : public InventoryTest::CNoticeRecorder<Inventory::CPMXSystermConfigManagerObserver, State> {
public:
    void UpdatePMXSystermConfigManagerState(const Param& param) override { Add(param->GetVal_enum_state_()); }
    // The notices delivered so far, once the queue has drained.
    std::vector<State> Delivered() const { return Settled(); }
};

// How one download run ended.
struct RunOutcome {
    bool succeeded = false;
    Wren::Base::Error::ErrorCode error;        // the run's error (none on success)
    Wren::Base::Error::ErrorCode reported;     // what the object reported
    int synchCallbacks = 0;
};

// Runs `object` the way the download manager does: in a download resource,
// which ends the run only when handed-over synch objects have been applied.
inline RunOutcome RunDownload(const std::shared_ptr<Keystone::CDownloadResourceObject>& object) {
    Keystone::CDownloadResource resource;
    resource.AddDownloadResourceObject({object});
    RunOutcome outcome;
    outcome.succeeded = resource.StartSynDownload(outcome.error);
    const auto reported = object->GetReportedResult();
    EXPECT_TRUE(reported.has_value()) << "the object reported nothing";
    if (reported) {
        outcome.reported = *reported;
    }
    outcome.synchCallbacks = object->GetSynchResultCount();
    return outcome;
}

class CentralServerTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        ResetModel();
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = 0;  // ResetModel empties what these tests touch
        ASSERT_TRUE(SetUpStore(setUp));
        ASSERT_TRUE(StartCentralSim(InventoryTest::CCentralSimSession::BareOptions()));
        Inventory::WorkStationStruct central;
        central.workstation_id = 0;
        central.workstation_name = "central";
        Inventory::CWorkStationManager::Instance().CreateWorkStation(central);
        ASSERT_TRUE(Config().AddObserver(&notices));
        notices.Forget();
    }

    void TearDown() override {
        Config().RemoveObserver(&notices);
        CStoreSetUpTest::TearDown();
        ResetModel();
    }

    CentralSim::CInventoryModel& Central() { return *server->Model(0); }

    // Makes the server answer `data` as the Data of setting `id`.
    void SetSetting(CentralSim::ConfigRecords::SettingId id, const std::string& data) {
        rapidjson::Document doc;
        std::string error;
        ASSERT_TRUE(CentralSim::ParseJson(data, doc, &error)) << error << ": " << data;
        CentralSim::CInventoryModel& model = Central();
        const bool stored = model.Find(CentralSim::ConfigRecords::kSystemConfig, id)
                                ? model.Replace(CentralSim::ConfigRecords::kSystemConfig, id, std::move(doc), &error)
                                : model.Add(CentralSim::ConfigRecords::kSystemConfig, id, std::move(doc), &error);
        ASSERT_TRUE(stored) << error;
    }

    // One misbehaviour of the next request to `path`. The transport sends
    // once more on a connection closed without an answer, so a refusal holds
    // for every request to the path.
    void FailNext(const std::string& path, CentralSim::FaultKind kind, int errorCode = 1) {
        CentralSim::FaultStruct fault = FaultOn(kind, path);
        fault.errorModule = 20;
        fault.errorCode = errorCode;
        AddFault(fault);
    }

    std::vector<CentralSim::JournalEntryStruct> Asked(const std::string& path) { return Requests(path); }

    CConfigNoticeRecorder notices;
};

}  // namespace ConfigDownloadsTest
