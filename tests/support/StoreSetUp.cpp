#include "support/StoreSetUp.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "Download/DownloadInventory.h"
#include "central_sim/Json.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/NetCommManager.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/ServerManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "support/InitialDownload.h"
#include "support/NotifyLoop.h"

namespace InventoryTest {

void ResetStore(unsigned parts, bool elementsReady) {
    if (parts & Part::kAboutToDelete) {
        Inventory::CAboutToDeleteManager::Instance().UninitManager();
    }
    if (parts & Part::kElements) {
        Inventory::CElementManagerInner::Instance().UninitManager();
    }
    if (parts & Part::kInCameraRules) {
        Inventory::CInnerCameraManager::Instance().UninitManager();
        Inventory::CInnerCameraManager::Instance().SetRuleRequests(Inventory::InnerCameraRuleRequests::WebService());
    }
    if (parts & Part::kAreas) {
        Inventory::CAreaManager::Instance().UnInit();
    }
    if (parts & Part::kSites) {
        Inventory::CWorkStationManager::Instance().UninitManager();
    }
    if (parts & Part::kDevices) {
        Inventory::CDeviceManager::Instance().UninitManager();
    }
    if (parts & Part::kServers) {
        Inventory::CServerManager::Instance().UninitManager();
    }
    if (parts & Part::kRecordRegistry) {
        Inventory::CResourceUpdateManager::Instance().UninitManager();
    }
    Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    if (parts & Part::kDownloadedRoutes) {
        Keystone::CNetCommManager::Instance().GetSiteRouting().ClearDownloaded();
    }
    if ((parts & Part::kElements) && elementsReady) {
        Inventory::CElementManagerInner::Instance().InitManager();
    }
}

::testing::AssertionResult HoldArea(Inventory::ID id, Inventory::ID parent, Inventory::ID site) {
    Inventory::AreaStruct record;
    record.workstation_id = site;
    record.id = id;
    record.parent_id = parent;
    record.name = "area " + std::to_string(id);
    if (!Inventory::CAreaManager::Instance().CreateArea(record, false)) {
        return ::testing::AssertionFailure() << "area " << id << " was not created";
    }
    return ::testing::AssertionSuccess();
}

bool Eventually(const std::function<bool()>& holds, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (holds()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CStoreSetUpTest::~CStoreSetUpTest() { ForgetRemoteKinds(); }

::testing::AssertionResult CStoreSetUpTest::SetUpStore(const StoreSetUpStruct& setUp) {
    m_setUp = setUp;
    m_storeSetUp = true;
    if (!m_setUp.remoteKinds.empty()) {
        DeclareRemoteKinds(m_setUp.remoteKinds);
    }
    ResetStore(m_setUp.parts, m_setUp.elementsReady);
    if (!m_setUp.downloadTypes.empty()) {
        Inventory::CDownloadInventory::Instance().SetDownloadResourceTypes(m_setUp.downloadTypes);
    }
    if (HasFailure()) {
        return ::testing::AssertionFailure() << "the store was not emptied";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoreSetUpTest::StartCentralSim(const CentralSim::ServerOptionsStruct& options,
                                                            CCentralSimSession::SiteRoutes routes) {
    if (!session.Start(options, true, routes)) {
        return ::testing::AssertionFailure() << session.LastError();
    }
    server = &session.Server();
    return ::testing::AssertionSuccess();
}

void CStoreSetUpTest::TearDown() {
    if (m_setUp.runsDownloads) {
        Inventory::CDownloadInventory::Instance().UninitManager();
    }
    if (!m_setUp.downloadTypes.empty()) {
        Inventory::CDownloadInventory::Instance().SetDownloadResourceTypes({});
    }
    session.Stop();
    server = nullptr;
    if (m_storeSetUp) {
        ResetStore(m_setUp.parts, m_setUp.elementsReady);
    }
    ForgetRemoteKinds();
}

bool CStoreSetUpTest::InitialDownload(Wren::Base::Error::ErrorCode& error, std::chrono::milliseconds limit) {
    EXPECT_TRUE(RunInitialDownload(limit)) << "the initial download did not succeed in time";
    return Inventory::CDownloadInventory::Instance().GetAsynInitDownloadResult(error);
}

void CStoreSetUpTest::Put(std::uint32_t site, int type, std::uint32_t id, rapidjson::Document record) {
    std::string error;
    ASSERT_TRUE(Model(site).Add(type, id, std::move(record), &error)) << error;
}

void CStoreSetUpTest::Apply(const std::vector<CentralSim::EditStruct>& edits) {
    std::string error;
    ASSERT_TRUE(Model().Apply(edits, &error)) << error;
}

void CStoreSetUpTest::AddRecords(int type, const std::vector<std::string>& records) {
    std::vector<CentralSim::EditStruct> edits;
    for (const std::string& text : records) {
        auto doc = std::make_shared<rapidjson::Document>();
        std::string error;
        ASSERT_TRUE(CentralSim::ParseJson(text, *doc, &error)) << error << ": " << text;
        std::uint32_t id = 0;
        ASSERT_TRUE(CentralSim::RecordId(*doc, id)) << text;
        edits.push_back({CentralSim::EditStruct::Op::kAdd, type, id, doc});
    }
    Apply(edits);
}

CentralSim::FaultStruct CStoreSetUpTest::FaultOn(CentralSim::FaultKind kind, const std::string& path, int page,
                                                 bool persistent) {
    CentralSim::FaultStruct fault;
    fault.kind = kind;
    fault.path = path;
    fault.page = page;
    fault.persistent = persistent || kind == CentralSim::FaultKind::kRefuse;
    return fault;
}

void CStoreSetUpTest::Intercept(const std::string& method, const std::string& path,
                                std::function<bool(CentralSim::CCall&)> intercept) {
    std::map<std::string, std::string> params;
    CentralSim::HandlerFn original = server->Router().Find(method, path, params);
    ASSERT_TRUE(original) << "no handler for " << path;
    server->Router().Add(method, path, [original, intercept = std::move(intercept)](CentralSim::CCall& call) {
        if (!intercept(call)) {
            original(call);
        }
    });
}

void CStoreSetUpTest::DeclareRemoteKinds(const std::string& codes) {
    ForgetRemoteKinds();
    char pattern[] = "/tmp/inventory_store_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    const std::filesystem::path file = m_folder / "remote.json";
    std::ofstream(file) << R"({"PublishAPI":{"PluginID":"other.plugin","ToPlugin":[{"PluginID":"inventory.c",)"
                           R"("Description":{"ResourceUserDefined":{"ExtendSourceType":{"SupportRemote":")"
                        << codes << R"("}}}}]}})";
    WrenHostDeck::CFrameworkManagerInterface::Instance().RegisterPublishAPIFile("inventory.c", file.string());
    Inventory::CIndustryConnectManager::Instance().Init();
}

void CStoreSetUpTest::ForgetRemoteKinds() {
    if (m_folder.empty()) {
        return;
    }
    WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    m_folder.clear();
}

}  // namespace InventoryTest
