#pragma once
// The door, radar and external-platform element requests against the
// simulated central server over real HTTP, with the business library's
// transport and a real login: records put into the server's model, the
// requests' bodies read back from the server's journal.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Router.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/StoreSetUp.h"

namespace ElementRequestsTest {

inline constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
inline constexpr const char* kThirdPartyPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements";
inline constexpr const char* kRadarDetailsPath = "/OPCAL/Hornbeam/IntrusionAlarm/V1/Radar/RadarDetails";
inline constexpr const char* kInfo = "ClientInventoryInfo";
inline constexpr const char* kError = "ClientInventoryError";
inline constexpr const char* kElementFields =
    "DeviceInfo,Ability,Permission,PictureStorageCfg,RsmDevice,RsmChannel,RelatedElement,AbilityExtend,AreaRelation";

inline constexpr std::uint32_t kArea = 1;  // the one area every record stands in

// One element of the server, in the layout of its kind.
inline rapidjson::Document ElementRecord(int type, std::uint32_t id, std::uint32_t site = 0) {
    CentralSim::ElementSpecStruct spec;
    spec.type = type;
    spec.id = id;
    spec.siteId = site;
    spec.areaId = kArea;
    spec.areaName = "Area 1";
    spec.name = "Element " + std::to_string(id);
    spec.guid = "guid-" + std::to_string(id);
    spec.deviceId = 500 + site;
    spec.deviceAddress = "10.0.0." + std::to_string(site + 1);
    return CentralSim::MakeElementRecord(spec);
}

// Makes `record` relate the cameras `cameras`.
inline void RelateCameras(rapidjson::Document& record, const std::vector<std::uint32_t>& cameras) {
    auto& a = record.GetAllocator();
    rapidjson::Value related(rapidjson::kArrayType);
    for (const std::uint32_t camera : cameras) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("RelatedElementType", 1001, a);
        entry.AddMember("RelatedElementID", camera, a);
        related.PushBack(std::move(entry), a);
    }
    CentralSim::SetValue(record, "RelatedElementList/RelatedElement", std::move(related), a);
}

// The number at a slash path of a journalled body (-99 when missing).
inline std::int64_t BodyInt(const rapidjson::Value& body, const std::string& path) {
    return CentralSim::GetInt(body, path, -99);
}

class ElementRequestsFixture : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = InventoryTest::Part::kElements;
        ASSERT_TRUE(SetUpStore(setUp));
        ASSERT_TRUE(StartCentralSim(InventoryTest::CCentralSimSession::BareOptions()));
    }

    void Add(int type, std::uint32_t id, rapidjson::Document record) { Put(0, type, id, std::move(record)); }

    // Elements with ids first .. first + count - 1, as one version step each.
    void AddMany(int type, std::uint32_t first, int count) {
        std::vector<CentralSim::EditStruct> edits;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t id = first + static_cast<std::uint32_t>(i);
            CentralSim::EditStruct edit;
            edit.type = type;
            edit.id = id;
            edit.record = std::make_shared<rapidjson::Document>(ElementRecord(type, id));
            edits.push_back(std::move(edit));
        }
        Apply(edits);
    }

    void Fault(CentralSim::FaultKind kind, const std::string& path, int page = 0, bool persistent = false,
               int errorCode = 1) {
        CentralSim::FaultStruct fault = FaultOn(kind, path, page, persistent);
        fault.errorCode = errorCode;
        AddFault(fault);
    }

    // Answers the element-list requests for which `intercept` returns true
    // itself; the others go to the server's own handler.
    void InterceptElements(std::function<bool(CentralSim::CCall&)> intercept) {
        Intercept("POST", kElementsPath, std::move(intercept));
    }

    // The element-list requests that asked for `types` ("1002", "1001"...),
    // in arrival order.
    std::vector<CentralSim::JournalEntryStruct> ElementRequestsFor(const std::string& types) const {
        std::vector<CentralSim::JournalEntryStruct> out;
        for (const CentralSim::JournalEntryStruct& entry : Requests(kElementsPath)) {
            if (entry.body && CentralSim::GetString(*entry.body, "ElementsRequest/Types") == types) {
                out.push_back(entry);
            }
        }
        return out;
    }

    static std::vector<int> Pages(const std::vector<CentralSim::JournalEntryStruct>& entries) {
        std::vector<int> pages;
        for (const CentralSim::JournalEntryStruct& entry : entries) {
            pages.push_back(entry.page);
        }
        return pages;
    }

    // The body a paged element-list request of `type` sends for `page`, when
    // the caller asked for everything.
    static std::string FullListBody(int type, int page) {
        return R"({"ElementsRequest":{"PageIndex":)" + std::to_string(page) +
               R"(,"PageSize":1000,"MiniInfo":0,"Types":")" + std::to_string(type) +
               R"(","SiteID":-1,"AreaID":-1,"DamSearchCriteria":{"DeviceID":-1},"DepthTraversal":0,"Field":")" +
               kElementFields + R"("}})";
    }
};

}  // namespace ElementRequestsTest
