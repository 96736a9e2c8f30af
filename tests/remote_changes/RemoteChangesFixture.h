#pragma once
// The simulated central server with two remote sites over real HTTP, a real
// login to every site, clean stores, and the client's records of the remote
// sites, for the remote-site change report and the resources of changed
// views.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServiceSend.h"
#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ViewGroupManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/NotifyLoop.h"
#include "support/CentralSimSession.h"

namespace RemoteChangesTest {

using Inventory::ID;
using Inventory::INVALID_ID;

inline constexpr const char* kReportPath = "/OPCAL/Hornbeam/StandIn/V0/RemoteResourceChanges";
inline constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
inline constexpr const char* kFacePath = "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute";
inline constexpr const char* kHumanPath = "/OPCAL/Hornbeam/AI/V0/CameraElements/HumanAttribute";
inline constexpr const char* kError = "ClientInventoryError";
inline constexpr const char* kUser = "operator";
inline constexpr const char* kPassword = "remote-changes-pw";

inline std::string BodyString(const std::string& body, const std::string& path) {
    Wirelink::CRapidJsonProto doc;
    doc.parse(body);
    return doc.get_string(path, "<missing>");
}

// A remote site's record as the client keeps it.
inline Inventory::WorkStationStruct SiteRecord(ID id) {
    return Inventory::WorkStationStruct(id, "guid-site-" + std::to_string(id), Inventory::LoginParam(),
                                        "site " + std::to_string(id), 8, {}, "V2.1", true);
}

inline Inventory::CWorkStationManager::WorkStationRef Site(ID id) {
    return Inventory::CWorkStationManager::Instance().FindWorkStationByID(id);
}

// The element store and the area tree emptied.
inline void ResetStores() {
    Inventory::CElementManagerInner::Instance().UninitManager();
    Inventory::CAreaManager::Instance().UnInit();
    TestSupport::RunDelayedTasksNow();
    Inventory::CElementManagerInner::Instance().InitManager();
}

class RemoteChangesServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStores();
        Inventory::CViewGroupManager::Instance().UninitManager();
    }

    void StartServer(int camerasPerArea, int doorsPerArea = 0, int elevatorsPerArea = 0, int radarsPerArea = 0) {
        CentralSim::ServerOptionsStruct options;
        options.users = {{kUser, kPassword, 7, {"10"}}};
        options.generator.remoteSites = 2;
        options.generator.rootAreas = 1;
        options.generator.areaDepth = 2;
        options.generator.areaFanOut = 2;
        options.generator.camerasPerArea = camerasPerArea;
        options.generator.doorsPerArea = doorsPerArea;
        options.generator.alarmInputsPerArea = 0;
        options.generator.elevatorsPerArea = elevatorsPerArea;
        options.generator.radarsPerArea = radarsPerArea;
        options.generator.channelsPerDevice = 16;
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        server = &session.Server();
        for (ID site : {1u, 2u}) {
            Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(site));
        }
        server->Journal().Clear();
    }

    void TearDown() override {
        Inventory::CViewGroupManager::Instance().UninitManager();
        for (ID site : {1u, 2u}) {
            Inventory::CWorkStationManager::Instance().DeleteWorkStation(site);
        }
        session.Stop();
        ResetStores();
    }

    // The site's resource-change report, fetched from its own listener.
    static std::string FetchReport(ID site) {
        Inventory::details::WebServiceRequestStruct request("FetchReport", "GET", kReportPath);
        request.site = site;
        std::string answer;
        Wren::Base::Error::ErrorCode error;
        EXPECT_EQ(Inventory::details::SendWebServiceRequest(request, answer, error),
                  Inventory::details::SendOutcome::kAnswered)
            << error.ToString();
        return answer;
    }

    CentralSim::CInventoryModel& Model(std::uint32_t site) { return *server->Model(site); }

    // The live records of `type` that belong to `site`, from the site's own model.
    std::vector<CentralSim::RecordEntryStruct> Live(std::uint32_t site, int type) {
        std::vector<CentralSim::RecordEntryStruct> out;
        for (CentralSim::RecordEntryStruct& entry : Model(site).List(type)) {
            if (CentralSim::GetInt(*entry.record, "SiteID", 0) == site) {
                out.push_back(std::move(entry));
            }
        }
        return out;
    }

    bool Patch(std::uint32_t site, int type, std::uint32_t id, const std::string& json) {
        rapidjson::Document patch;
        return CentralSim::ParseJson(json, patch) && Model(site).Modify(type, id, patch);
    }

    std::vector<CentralSim::JournalEntryStruct> Requests(const std::string& path) const {
        return server->Journal().ForPath(path);
    }

    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

}  // namespace RemoteChangesTest
