#pragma once
// The scenario suite's starting point: the simulated server with remote
// sites over real HTTP, the client logged in, the plug-in's stores emptied,
// and the helpers that edit the server, inject faults, run downloads and
// compare what the library holds with what the server holds.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Keystone/LoginManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/ModelComparison.h"
#include "support/NotifyLoop.h"
#include "support/StoreSetUp.h"

namespace ScenarioTest {

using Inventory::CDownloadInventory;
using Wren::Base::Error::ErrorCode;
namespace Types = CentralSim::ResourceTypes;

inline constexpr const char* kAreasPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
inline constexpr const char* kChangesPath = "/OPCAL/Hornbeam/StandIn/V0/ResourceChanges";
inline constexpr int kOtherType = 1026;

// The element and area codes the scenarios download.
inline std::vector<comm_method::ResourceType> LogicalTypes() {
    return {comm_method::RESOURCE_AREA,     comm_method::RESOURCE_CAMERA,   comm_method::RESOURCE_ALARM_INPUT,
            comm_method::RESOURCE_DOOR,     comm_method::RESOURCE_ELEVATOR, comm_method::RESOURCE_RADAR,
            comm_method::RESOURCE_THIRD_PARTY_ELEMENT, static_cast<comm_method::ResourceType>(kOtherType)};
}

// A fault on `path` (every path when empty); one-shot unless persistent.
inline CentralSim::FaultStruct Fault(CentralSim::FaultKind kind, const std::string& path, int page = 0,
                                     bool persistent = false) {
    CentralSim::FaultStruct fault;
    fault.kind = kind;
    fault.path = path;
    fault.page = page;
    fault.persistent = persistent;
    fault.errorCode = 216;
    fault.shortBy = 1;
    return fault;
}

// Edits of a model.
inline CentralSim::EditStruct Edit(CentralSim::EditStruct::Op op, int type, std::uint32_t id,
                                   rapidjson::Document record = rapidjson::Document()) {
    return {op, type, id, record.IsNull() ? nullptr : std::make_shared<rapidjson::Document>(std::move(record))};
}
// Members of the patch replace the record's top-level members of the same name.
inline CentralSim::EditStruct Patch(int type, std::uint32_t id, const std::string& json) {
    rapidjson::Document patch;
    EXPECT_TRUE(CentralSim::ParseJson(json, patch)) << json;
    return Edit(CentralSim::EditStruct::Op::kModify, type, id, std::move(patch));
}
inline CentralSim::EditStruct Remove(int type, std::uint32_t id) { return Edit(CentralSim::EditStruct::Op::kRemove, type, id); }

// Records as the server keeps them.
inline rapidjson::Document AreaRecord(std::uint32_t id, std::int64_t parent, const std::string& name) {
    CentralSim::AreaSpecStruct spec;
    spec.id = id;
    spec.parentId = parent;
    spec.name = name;
    spec.guid = "guid-area-" + std::to_string(id);
    return CentralSim::MakeAreaRecord(spec);
}

inline rapidjson::Document ElementRecord(int type, std::uint32_t id, std::uint32_t area, const std::string& name) {
    CentralSim::ElementSpecStruct spec;
    spec.type = type;
    spec.id = id;
    spec.areaId = area;
    spec.areaName = "area " + std::to_string(area);
    spec.name = name;
    spec.guid = "guid-element-" + std::to_string(id);
    if (type != Types::kThirdParty && type != kOtherType) {
        spec.deviceId = 7000 + id % 3;
        spec.deviceAddress = "10.9.9." + std::to_string(id % 200);
        spec.channelNo = static_cast<int>(id % 64) + 1;
    }
    return CentralSim::MakeElementRecord(spec);
}

class ScenarioTest : public InventoryTest::CStoreSetUpTest {
protected:
    // Two remote sites, a small tree on each and one element of every kind
    // per area; a test may change the options before StartServer.
    static CentralSim::ServerOptionsStruct DefaultOptions() {
        return InventoryTest::CCentralSimSession::EveryKindOptions(kOtherType);
    }

    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.remoteKinds = "1001,1002,1003,1005,1006,1010,1026";
        setUp.downloadTypes = LogicalTypes();
        setUp.runsDownloads = true;
        ASSERT_TRUE(SetUpStore(setUp));
    }

    void StartServer(const CentralSim::ServerOptionsStruct& options = DefaultOptions()) {
        // Only the central server is configured: the remote sites' routes
        // come from the downloaded site list, as in the field.
        ASSERT_TRUE(StartCentralSim(options, InventoryTest::CCentralSimSession::SiteRoutes::kFromSiteList));
    }

    // A new start without a stop in between, as after a new login or a site
    // switch: the framework's initial download, then (on the manager's
    // thread) the remote-site phase. Returns the initial download's result.
    static bool StartAgain(ErrorCode& error) {
        CDownloadInventory& manager = CDownloadInventory::Instance();
        manager.InitManager();
        manager.AsynStartInitDownload();
        EXPECT_TRUE(manager.WaitForAsynInitDownloadFinish());
        return manager.GetAsynInitDownloadResult(error);
    }

    // Waits, bounded, until the library holds what the server holds (the
    // remote-site phase and the synchronisation after it run on the
    // manager's thread); the last comparison's result.
    ::testing::AssertionResult EventuallyEqualsServer(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            ::testing::AssertionResult result = HeldEqualsServer();
            if (result || std::chrono::steady_clock::now() > deadline) {
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static bool Synchronise(ErrorCode& error) { return CDownloadInventory::Instance().StartSynResource(error); }
    static int ClientVersion() { return CDownloadInventory::Instance().Get_Version()->GetCurrentClientVersion(); }

    // The central server's model (Model()) holds the records of every site,
    // each under its "SiteID", and answers the library's lists for every site.

    // Every site's listener against what the library holds.
    ::testing::AssertionResult HeldEqualsServer(const std::vector<std::string>& kinds = InventoryTest::LogicalKinds()) {
        return InventoryTest::HeldEqualsServer(*server, kinds);
    }

    // What the library and the server hold of every site, for the checks
    // around a fault.
    struct SnapshotStruct {
        std::vector<InventoryTest::InventoryViewStruct> held;
        std::vector<InventoryTest::InventoryViewStruct> server;
    };
    SnapshotStruct Snapshot(const std::vector<std::string>& kinds = InventoryTest::LogicalKinds()) {
        SnapshotStruct snapshot;
        for (const CentralSim::SiteAddressStruct& site : server->Sites()) {
            snapshot.held.push_back(InventoryTest::HeldView(site.siteId, kinds));
            snapshot.server.push_back(InventoryTest::ServerView(Model(), site.siteId, kinds));
        }
        return snapshot;
    }
    // Every held record is the one held in `before` or the server's current
    // one: nothing held was lost or corrupted by what ran in between.
    ::testing::AssertionResult NothingLostOrCorrupted(const SnapshotStruct& before,
                                                     const std::vector<std::string>& kinds = InventoryTest::LogicalKinds()) {
        std::vector<InventoryTest::ModelDifferenceStruct> all;
        const SnapshotStruct now = Snapshot(kinds);
        for (std::size_t i = 0; i < now.held.size(); ++i) {
            auto site = InventoryTest::CompareHeldToEither(before.held.at(i), now.server.at(i), now.held.at(i));
            all.insert(all.end(), site.begin(), site.end());
        }
        return InventoryTest::NoDifferences(all);
    }

    // Every request on `path` (page 0: any page) naming `site` in its body
    // (-1: any) gets no answer for `ms` and then none at all, until
    // EndStall: a server that has stopped answering, as the library sees it
    // when its time-out ends the exchange (the transport's own retry of a
    // dropped connection meets the same stall). Returns the faults' ids.
    std::vector<int> AddStall(const std::string& path, int ms, int page = 0, std::int64_t site = -1) {
        std::vector<int> ids;
        for (CentralSim::FaultKind kind : {CentralSim::FaultKind::kDelay, CentralSim::FaultKind::kRefuse}) {
            CentralSim::FaultStruct fault = Fault(kind, path, page, true);
            fault.delayMs = ms;
            fault.bodySiteId = site;
            ids.push_back(AddFault(std::move(fault)));
        }
        return ids;
    }
    void EndStall(const std::vector<int>& ids) {
        for (int id : ids) {
            EXPECT_GT(server->Faults().FiredCount(id), 0) << "the stall was met";
            server->Faults().Remove(id);
        }
    }

    // The server restarts at the first request matching (path, page, the
    // site its body names; -1 any): that request gets no answer and every
    // session ends, so what follows is refused until the client logs in
    // again. The records and versions survive, as a server's database would.
    void AddRestart(const std::string& path, int page = 0, std::int64_t site = -1) {
        std::vector<CentralSim::CSessionStore*> stores;
        for (const CentralSim::SiteAddressStruct& listener : server->Sites()) {
            stores.push_back(server->Sessions(listener.siteId));
        }
        CentralSim::FaultStruct fault = Fault(CentralSim::FaultKind::kRefuse, path, page);
        fault.bodySiteId = site;
        fault.onFire = [stores] {
            for (CentralSim::CSessionStore* store : stores) {
                store->RevokeAll();
            }
        };
        AddFault(std::move(fault));
    }

    // What the host does once the server is back: a new login.
    static void LogInAgain() {
        ErrorCode error;
        ASSERT_TRUE(Keystone::CLoginManager::Instance().Login(error)) << error.ToString();
    }

    // How many requests the server saw for the path since the journal was
    // cleared.
    std::size_t Requests(const std::string& path) const { return CStoreSetUpTest::Requests(path).size(); }

    // The ids of the live records of `type` that belong to `site`, ascending.
    std::vector<std::uint32_t> IdsOf(std::uint32_t site, int type) {
        std::vector<std::uint32_t> ids;
        for (const CentralSim::RecordEntryStruct& entry : Model().List(type)) {
            if (CentralSim::GetInt(*entry.record, "SiteID", 0) == site) {
                ids.push_back(entry.id);
            }
        }
        return ids;
    }
    std::uint32_t FirstId(std::uint32_t site, int type) {
        const auto ids = IdsOf(site, type);
        return ids.empty() ? 0 : ids.front();
    }
    std::uint32_t LastId(std::uint32_t site, int type) {
        const auto ids = IdsOf(site, type);
        return ids.empty() ? 0 : ids.back();
    }
};

}  // namespace ScenarioTest
