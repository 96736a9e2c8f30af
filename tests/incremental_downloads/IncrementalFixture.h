#pragma once
// The download manager's on-demand downloads against the simulated server
// over real HTTP: a logged-in session, the framework's initial download
// limited to the area tree (so that every element and device kind is still to be fetched),
// and recorders of the download manager's and the areas' notices.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Keystone/DownloadManagerObserver.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/AreaObserver.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Error.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Router.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/NotifyLoop.h"

namespace IncrementalTest {

using Inventory::CDownloadInventory;
using Inventory::ID;
using Wren::Base::Error::ErrorCode;

inline constexpr std::chrono::seconds kWaitLimit{20};
inline constexpr const char* kElementsPath = Inventory::details::kElementsPath;
inline constexpr const char* kDevicesPath = "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices";

// Two areas under the generated root, each with doors of its own.
inline constexpr ID kAreaA = 501;
inline constexpr ID kAreaB = 502;

inline bool IsRefusal(const ErrorCode& error) {
    return error.GetSubSystemErrorCode() == 2 && error.GetMainError() == 20 && error.GetSubError() == 2;
}

inline std::shared_ptr<Inventory::CDownloadLogicalResource> LogicalRequest(
    std::vector<comm_method::ResourceType> codes, std::int32_t area, std::int32_t site = 0) {
    auto request = std::make_shared<Inventory::CDownloadLogicalResource>();
    request->SetVal_source_type(std::move(codes));
    request->SetVal_site_id(site);
    request->SetVal_area_id(area);
    return request;
}

inline std::shared_ptr<Inventory::CDownloadPhysicalResource> PhysicalRequest(
    std::vector<comm_method::ResourceType> codes) {
    auto request = std::make_shared<Inventory::CDownloadPhysicalResource>();
    request->SetVal_source_type(std::move(codes));
    return request;
}

// Records the download manager's notices (state, sub error) in arrival order.
class CDownloadNotices : public Keystone::CDownloadManagerObserver {
public:
    struct NoticeStruct {
        int state;
        ErrorCode error;
        bool is_update;
    };

    void UpdateDownloadManagerState(const Param& param) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back({param->GetVal_enum_state_(), param->GetVal_error_code(),
                             param->GetVal_is_update_resource_()});
        m_changed.notify_all();
    }

    // Waits, bounded, until `count` notices have arrived.
    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [&] { return m_notices.size() >= count; });
    }

    std::vector<NoticeStruct> Notices() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<NoticeStruct> m_notices;
};

// Records the download outcome notices of the areas it observes.
class CAreaDownloadNotices : public Inventory::CAreaObserver {
public:
    struct NoticeStruct {
        ID area;
        int state;
        bool deep;
        int sub_error;
    };

    void UpdateAreaState(const Param& param) override {
        const int state = param->GetVal_enumState();
        if (state != Inventory::AreaObserverStates::RESOURCE_DOWNLOAD_FINISH &&
            state != Inventory::AreaObserverStates::RESOURCE_DOWNLOAD_FAIL) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(
            {param->GetVal_idArea(), state, param->GetVal_b_deep_traversal(), param->GetVal_error_code_().GetSubError()});
    }

    std::vector<NoticeStruct> Notices() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<NoticeStruct> m_notices;
};

// Holds the server's answers to one path until released (bounded), and
// tells how many requests it has seen and how many were in flight at once.
class CRequestGate {
public:
    void Close() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Waits, bounded, until `count` requests have arrived.
    bool WaitForArrivals(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [&] { return m_arrivals >= count; });
    }
    std::size_t Arrivals() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrivals;
    }
    int MostInFlight() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mostInFlight;
    }

    // Runs on the server's I/O thread around the real handler.
    void Pass(const std::function<void()>& handler) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_arrivals;
            ++m_inFlight;
            m_mostInFlight = std::max(m_mostInFlight, m_inFlight);
            m_changed.notify_all();
            m_changed.wait_for(lock, kWaitLimit, [&] { return m_open; });
        }
        handler();
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_inFlight;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    std::size_t m_arrivals = 0;
    int m_inFlight = 0;
    int m_mostInFlight = 0;
};

class IncrementalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        server = &session.Server();
        const auto roots = Model().List(CentralSim::ResourceTypes::kArea);
        ASSERT_FALSE(roots.empty());
        root = roots.front().id;
        AddArea(kAreaA, "area A");
        AddArea(kAreaB, "area B");
        AddDoor(601, kAreaA);
        AddDoor(602, kAreaA);
        AddDoor(603, kAreaB);

        Inventory::CElementManagerInner::Instance().InitManager();
        // The framework's initial download alone: the manager's own thread
        // (remote sites, serial numbers) plays no part here.
        manager().SetDownloadResourceTypes({comm_method::RESOURCE_AREA});
        manager().Keystone::CBaseDownloadManager::InitManager();
        manager().AsynStartInitDownload();
        ASSERT_TRUE(manager().WaitForAsynInitDownloadFinish());
        ErrorCode initError;
        ASSERT_TRUE(manager().GetAsynInitDownloadResult(initError)) << initError.ToString();
        ASSERT_TRUE(Inventory::CAreaManager::Instance().FindAreaByID(kAreaA));
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        manager().AddObserver(&notices);
        WatchArea(kAreaA);
        WatchArea(kAreaB);
        server->Journal().Clear();
    }

    void TearDown() override {
        manager().UninitManager();
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        manager().RemoveObserver(&notices);
        for (ID area : watched) {
            if (auto held = Inventory::CAreaManager::Instance().FindAreaByID(area)) {
                held->RemoveObserver(&areaNotices);
            }
        }
        manager().SetDownloadResourceTypes({});
        session.Stop();
        ResetModel();
    }

    static CDownloadInventory& manager() { return CDownloadInventory::Instance(); }

    static void ResetModel() {
        Inventory::CElementManagerInner::Instance().UninitManager();
        Inventory::CDeviceManager::Instance().UninitManager();
        Inventory::CInnerCameraManager::Instance().UninitManager();
        Inventory::CWorkStationManager::Instance().UninitManager();
        Inventory::CAreaManager::Instance().UnInit();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    CentralSim::CInventoryModel& Model(std::uint32_t site = 0) { return *server->Model(site); }

    void Put(int type, std::uint32_t id, rapidjson::Document record) {
        std::string error;
        ASSERT_TRUE(Model().Add(type, id, std::move(record), &error)) << error;
    }

    void AddArea(ID id, const std::string& name) {
        CentralSim::AreaSpecStruct spec;
        spec.id = id;
        spec.parentId = root;
        spec.name = name;
        spec.guid = "area-guid-" + std::to_string(id);
        Put(CentralSim::ResourceTypes::kArea, id, CentralSim::MakeAreaRecord(spec));
    }

    // An element of `type` named "<label> <id>" with guid "<label>-guid-<id>".
    void AddElement(int type, const std::string& label, ID id, ID area) {
        CentralSim::ElementSpecStruct spec;
        spec.type = type;
        spec.id = id;
        spec.areaId = area;
        spec.name = label + " " + std::to_string(id);
        spec.guid = label + "-guid-" + std::to_string(id);
        Put(type, id, CentralSim::MakeElementRecord(spec));
    }

    void AddDoor(ID id, ID area) { AddElement(CentralSim::ResourceTypes::kDoor, "door", id, area); }

    void AddDevice(ID id) {
        CentralSim::DeviceSpecStruct spec;
        spec.id = id;
        spec.name = "device " + std::to_string(id);
        spec.guid = "device-guid-" + std::to_string(id);
        spec.address = "10.0.0." + std::to_string(id % 250);
        Put(CentralSim::ResourceTypes::kEncodeDevice, id, CentralSim::MakeEncodeDeviceRecord(spec));
    }

    void WatchArea(ID area) {
        auto held = Inventory::CAreaManager::Instance().FindAreaByID(area);
        ASSERT_TRUE(held) << "area " << area;
        held->AddObserver(&areaNotices);
        watched.push_back(area);
    }

    // Routes the answers of the element list through `gate`.
    void GateElements(CRequestGate& gate) {
        std::map<std::string, std::string> params;
        CentralSim::HandlerFn original = server->Router().Find("POST", kElementsPath, params);
        ASSERT_TRUE(original);
        server->Router().Add("POST", kElementsPath, [original, &gate](CentralSim::CCall& call) {
            gate.Pass([&] { original(call); });
        });
    }

    // The element list requests for `type`, in arrival order, by area asked.
    std::vector<std::int64_t> ElementRequestAreas(int type) const {
        std::vector<std::int64_t> areas;
        for (const auto& entry : server->Journal().ForPath(kElementsPath)) {
            if (entry.body && CentralSim::GetString(*entry.body, "ElementsRequest/Types") == std::to_string(type)) {
                areas.push_back(CentralSim::GetInt(*entry.body, "ElementsRequest/AreaID", -2));
            }
        }
        return areas;
    }

    static std::vector<ID> DoorsHeld() {
        Inventory::CElementManagerInner::RefList<Inventory::CDoorElement> doors;
        Inventory::CElementManagerInner::Instance().GetAllDoorElements(0, doors);
        std::vector<ID> ids;
        for (const auto& door : doors) {
            ids.push_back(door->GetID());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Waits, bounded, until no asynchronous download runs.
    static bool WaitUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (manager().IsDownloading()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
    ID root = 0;
    CDownloadNotices notices;
    CAreaDownloadNotices areaNotices;
    std::vector<ID> watched;
};

}  // namespace IncrementalTest
