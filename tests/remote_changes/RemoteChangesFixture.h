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
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ViewGroupManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/StoreSetUp.h"

namespace RemoteChangesTest {

using Inventory::ID;
using Inventory::INVALID_ID;

inline constexpr const char* kReportPath = "/OPCAL/Hornbeam/StandIn/V0/RemoteResourceChanges";
inline constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
inline constexpr const char* kFacePath = "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute";
inline constexpr const char* kHumanPath = "/OPCAL/Hornbeam/AI/V0/CameraElements/HumanAttribute";
inline constexpr const char* kError = "ClientInventoryError";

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
inline constexpr unsigned kStoreParts = InventoryTest::Part::kElements | InventoryTest::Part::kAreas;
inline void ResetStores() { InventoryTest::ResetStore(kStoreParts); }

class RemoteChangesServerTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = kStoreParts;
        ASSERT_TRUE(SetUpStore(setUp));
        Inventory::CViewGroupManager::Instance().UninitManager();
    }

    void StartServer(int camerasPerArea, int doorsPerArea = 0, int elevatorsPerArea = 0, int radarsPerArea = 0) {
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.remoteSites = 2;
        options.generator.areaDepth = 2;
        options.generator.areaFanOut = 2;
        options.generator.camerasPerArea = camerasPerArea;
        options.generator.doorsPerArea = doorsPerArea;
        options.generator.elevatorsPerArea = elevatorsPerArea;
        options.generator.radarsPerArea = radarsPerArea;
        options.generator.channelsPerDevice = 16;
        ASSERT_TRUE(StartCentralSim(options));
        for (ID site : {1u, 2u}) {
            Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(site));
        }
    }

    void TearDown() override {
        Inventory::CViewGroupManager::Instance().UninitManager();
        for (ID site : {1u, 2u}) {
            Inventory::CWorkStationManager::Instance().DeleteWorkStation(site);
        }
        CStoreSetUpTest::TearDown();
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

};

}  // namespace RemoteChangesTest
