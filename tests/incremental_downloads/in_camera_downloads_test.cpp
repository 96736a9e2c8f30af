// The in-camera downloads of the download manager: the rule cache decides
// which cameras are fetched (an entry counts for 3600 s), the in-camera
// thread fetches the others from the server and stores what came back, and
// the download observers are told the outcome.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "IncrementalFixture.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Faults.h"
#include "support/FakeClock.h"

namespace IncrementalTest {
namespace {

using Inventory::CInnerCameraManager;
using Inventory::RuleInCameraList;
using Keystone::CDownloadManagerObserverParam;

constexpr int kRuleKind = 10100;
constexpr Inventory::ResourceSubType kSubType = CInnerCameraManager::kDefaultSubType;
constexpr std::int64_t kStart = 1700000000;

CInnerCameraManager& Cache() { return CInnerCameraManager::Instance(); }

// The server's record of one camera carrying one rule named `name`.
rapidjson::Document QueueRecord(ID camera, const std::string& name) {
    rapidjson::Document record(rapidjson::kObjectType);
    auto& a = record.GetAllocator();
    CentralSim::SetInt(record, "ID", camera, a);
    rapidjson::Value list(rapidjson::kArrayType);
    rapidjson::Value queue(rapidjson::kObjectType);
    CentralSim::SetInt(queue, "ID", 5, a);
    CentralSim::SetString(queue, "Name", name, a);
    list.PushBack(std::move(queue), a);
    CentralSim::SetValue(record, "QueueConfigList/QueueConfig", std::move(list), a);
    return record;
}

rapidjson::Document ThermometryRecord(ID camera, const std::string& name) {
    rapidjson::Document record(rapidjson::kObjectType);
    auto& a = record.GetAllocator();
    CentralSim::SetInt(record, "ID", camera, a);
    rapidjson::Value presets(rapidjson::kArrayType);
    rapidjson::Value preset(rapidjson::kObjectType);
    CentralSim::SetInt(preset, "No", 5, a);
    CentralSim::SetString(preset, "Name", name, a);
    CentralSim::SetValue(preset, "PointConfigList/PointConfig", rapidjson::Value(rapidjson::kArrayType), a);
    presets.PushBack(std::move(preset), a);
    CentralSim::SetValue(record, "PresetConfigList/PresetConfig", std::move(presets), a);
    return record;
}

rapidjson::Document VCARecord(ID camera, const std::string& name) {
    rapidjson::Document record(rapidjson::kObjectType);
    auto& a = record.GetAllocator();
    CentralSim::SetInt(record, "ID", camera, a);
    rapidjson::Value nodes(rapidjson::kArrayType);
    rapidjson::Value node(rapidjson::kObjectType);
    CentralSim::SetInt(node, "ID/Value", 5, a);
    CentralSim::SetString(node, "Name/Value", name, a);
    CentralSim::SetValue(node, "SubNodes", rapidjson::Value(rapidjson::kArrayType), a);
    nodes.PushBack(std::move(node), a);
    CentralSim::SetValue(record, "ExpandInfo/SubNodes", std::move(nodes), a);
    return record;
}

// One in-camera kind: its server records and path, and its cache.
struct InCameraKindStruct {
    const char* name;
    Inventory::ResourceTypeInCamera type;
    int recordType;
    const char* path;
    std::function<rapidjson::Document(ID, const std::string&)> record;
    std::function<bool(ID, RuleInCameraList&)> read;
    std::function<void(ID, const RuleInCameraList&)> store;
    std::function<std::vector<ID>(const rapidjson::Value& body)> asked;  // the cameras a request names
};

std::vector<ID> QueueCamerasAsked(const rapidjson::Value& body) {
    std::vector<ID> ids;
    std::stringstream text(CentralSim::GetString(body, "QueueConfigRequest/CameraElementIDs"));
    for (std::string piece; std::getline(text, piece, ',');) {
        ids.push_back(static_cast<ID>(std::stoul(piece)));
    }
    return ids;
}

// The ids of an array of the body, each read at `member` ("" for the value).
std::vector<ID> ArrayCamerasAsked(const rapidjson::Value& body, const char* arrayPath, const char* member) {
    std::vector<ID> ids;
    const rapidjson::Value* list = CentralSim::FindPath(body, arrayPath);
    if (list == nullptr || !list->IsArray()) {
        return ids;
    }
    for (const rapidjson::Value& entry : list->GetArray()) {
        ids.push_back(static_cast<ID>(*member ? CentralSim::GetInt(entry, member, -1) : entry.GetInt64()));
    }
    return ids;
}

const std::vector<InCameraKindStruct>& Kinds() {
    static const std::vector<InCameraKindStruct> kinds = {
        {"Queues", Inventory::RESOURCE_IN_CAMERA_QUEUE, CentralSim::InCameraRecordTypes::kQueueConfig,
         "/OPCAL/Hornbeam/BI/V1/PersonQueue/QueueConfig", &QueueRecord,
         [](ID camera, RuleInCameraList& out) { return Cache().GetQueues(camera, out); },
         [](ID camera, const RuleInCameraList& rules) { Cache().SetQueues(camera, rules); }, &QueueCamerasAsked},
        {"ThermalImagery", Inventory::RESOURCE_IN_CAMERA_THERMAL_IMAGERY, CentralSim::InCameraRecordTypes::kPointConfig,
         "/OPCAL/Hornbeam/BI/V1/Thermometry/PointConfig", &ThermometryRecord,
         [](ID camera, RuleInCameraList& out) { return Cache().GetThermalImagerys(camera, out); },
         [](ID camera, const RuleInCameraList& rules) { Cache().SetThermalImagerys(camera, rules); },
         [](const rapidjson::Value& body) {
             return ArrayCamerasAsked(body, "PointConfigRequest/CameraElementList/CameraElement", "ID");
         }},
        {"VCARules", Inventory::RESOURCE_IN_CAMERA_VCA_RULE, CentralSim::InCameraRecordTypes::kSourceQuery,
         "/OPCAL/Hornbeam/AlarmPlugin/V1/SourceQuery", &VCARecord,
         [](ID camera, RuleInCameraList& out) { return Cache().GetVCARules(camera, out, kRuleKind, kSubType); },
         [](ID camera, const RuleInCameraList& rules) { Cache().SetVCARules(camera, rules, kRuleKind, kSubType); },
         [](const rapidjson::Value& body) { return ArrayCamerasAsked(body, "RequestSourceQueryList/Filter/IDList", ""); }},
    };
    return kinds;
}

std::vector<std::string> Names(const RuleInCameraList& rules) {
    std::vector<std::string> names;
    for (const auto& rule : rules) {
        names.push_back(rule->GetVal_str_name());
    }
    return names;
}

class InCameraDownloadTest : public IncrementalFixture, public ::testing::WithParamInterface<std::size_t> {
protected:
    const InCameraKindStruct& Kind() const { return Kinds()[GetParam()]; }

    bool Start(const std::map<ID, std::vector<ID>>& cameras, bool& allHeld) {
        return manager().StartDownloadExtraResourceInCamera(Kind().type, cameras, allHeld, kRuleKind, kSubType);
    }

    std::size_t Requests() const { return server->Journal().ForPath(Kind().path).size(); }

    // The cameras each request of the kind named, in arrival order.
    std::vector<std::vector<ID>> CamerasAsked() const {
        std::vector<std::vector<ID>> asked;
        for (const auto& entry : server->Journal().ForPath(Kind().path)) {
            asked.push_back(entry.body ? Kind().asked(*entry.body) : std::vector<ID>());
        }
        return asked;
    }
};

TEST_P(InCameraDownloadTest, FetchesTheMissingCamerasAndStoresTheirRules) {
    Put(Kind().recordType, 101, Kind().record(101, "rule of 101"));
    bool allHeld = true;
    ASSERT_TRUE(Start({{0, {101, 102}}}, allHeld));
    EXPECT_FALSE(allHeld);
    ASSERT_TRUE(notices.WaitFor(1));
    EXPECT_EQ(notices.Notices()[0].state, CDownloadManagerObserverParam::kStateFinished);
    EXPECT_EQ(CamerasAsked(), (std::vector<std::vector<ID>>{{101, 102}})) << "both cameras in one batch";

    RuleInCameraList rules;
    ASSERT_TRUE(Kind().read(101, rules));
    EXPECT_EQ(Names(rules), std::vector<std::string>{"rule of 101"});
    ASSERT_TRUE(Kind().read(102, rules)) << "a camera without rules is known as such";
    EXPECT_TRUE(rules.empty());

    // Now cached: nothing more to fetch.
    ASSERT_TRUE(Start({{0, {101, 102}}}, allHeld));
    EXPECT_TRUE(allHeld);
    EXPECT_EQ(Requests(), 1u);
}

TEST_P(InCameraDownloadTest, AFailedFetchKeepsTheCacheAndIsReported) {
    InventoryTest::FakeClock clock(kStart);
    Kind().store(101, {});
    clock.Advance(CInnerCameraManager::kFreshSeconds + 1);  // stale, still held
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = Kind().path;
    fault.errorCode = 66;
    server->Faults().Add(fault);
    Put(Kind().recordType, 101, Kind().record(101, "never stored"));

    bool allHeld = true;
    ASSERT_TRUE(Start({{0, {101}}}, allHeld));
    ASSERT_TRUE(notices.WaitFor(1));
    EXPECT_EQ(notices.Notices()[0].state, CDownloadManagerObserverParam::kStateFailed);
    EXPECT_EQ(notices.Notices()[0].error.GetSubError(), 66);

    clock.SetNow(kStart);  // what was held is still there, unchanged
    RuleInCameraList rules(1);
    ASSERT_TRUE(Kind().read(101, rules));
    EXPECT_TRUE(rules.empty());
}

constexpr std::int64_t kNotCached = std::numeric_limits<std::int64_t>::min();

// How old each camera's entry is when the download is asked for.
struct AgeCaseStruct {
    const char* name;
    std::vector<std::int64_t> ages;  // seconds, of cameras 101, 102, ... in that order
    std::vector<ID> fetched;
};

TEST_P(InCameraDownloadTest, EntriesCountForAnHour) {
    const std::vector<AgeCaseStruct> cases = {
        {"all fresh", {0, 3599, 3600}, {}},
        {"one an hour and a second old", {3600, 3601, 10}, {102}},
        {"none cached", {kNotCached, kNotCached, kNotCached}, {101, 102, 103}},
        {"stored in the future", {-3601, -3600, 5}, {101}},
    };
    for (const AgeCaseStruct& ages : cases) {
        SCOPED_TRACE(ages.name);
        Cache().UninitManager();
        server->Journal().Clear();
        InventoryTest::FakeClock clock(kStart);
        std::vector<ID> cameras;
        for (std::size_t i = 0; i < ages.ages.size(); ++i) {
            const ID camera = static_cast<ID>(101 + i);
            cameras.push_back(camera);
            if (ages.ages[i] != kNotCached) {
                clock.SetNow(kStart - ages.ages[i]);
                Kind().store(camera, {});
            }
        }
        clock.SetNow(kStart);
        const std::size_t before = notices.Notices().size();
        bool allHeld = !ages.fetched.empty();
        ASSERT_TRUE(Start({{0, cameras}}, allHeld));
        EXPECT_EQ(allHeld, ages.fetched.empty());
        if (ages.fetched.empty()) {
            ASSERT_TRUE(TestSupport::FlushNotifyLoop());
            EXPECT_EQ(Requests(), 0u);
            EXPECT_EQ(notices.Notices().size(), before) << "no download, no notice";
            continue;
        }
        ASSERT_TRUE(notices.WaitFor(before + 1));
        EXPECT_EQ(CamerasAsked(), std::vector<std::vector<ID>>{ages.fetched});
        for (ID camera : ages.fetched) {
            RuleInCameraList rules;
            EXPECT_TRUE(Kind().read(camera, rules)) << camera << " fetched and stored";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InCameraDownloadTest, ::testing::Values(0u, 1u, 2u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Kinds()[info.param].name);
                         });

TEST_F(IncrementalFixture, InCameraCallsWithNothingToFetchOrAnUnknownKind) {
    bool allHeld = false;
    EXPECT_TRUE(manager().StartDownloadExtraResourceInCamera(Inventory::RESOURCE_IN_CAMERA_QUEUE, {}, allHeld, kSubType));
    EXPECT_TRUE(allHeld);

    allHeld = false;
    EXPECT_TRUE(manager().StartDownloadExtraResourceInCamera(Inventory::RESOURCE_IN_CAMERA_QUEUE, {{0, {}}}, allHeld,
                                                             kSubType));
    EXPECT_TRUE(allHeld);

    EXPECT_FALSE(manager().StartDownloadExtraResourceInCamera(static_cast<Inventory::ResourceTypeInCamera>(4),
                                                              {{0, {101}}}, allHeld, kSubType));
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(notices.Notices().empty());
}

TEST_F(IncrementalFixture, InCameraVCARulesAreStoredUnderTheirKindAndSubType) {
    Put(CentralSim::InCameraRecordTypes::kSourceQuery, 101, VCARecord(101, "line crossing"));
    bool allHeld = true;
    ASSERT_TRUE(manager().StartDownloadExtraResourceInCamera(Inventory::RESOURCE_IN_CAMERA_VCA_RULE, {{0, {101}}},
                                                             allHeld, 10200, kSubType));
    ASSERT_TRUE(notices.WaitFor(1));
    RuleInCameraList rules;
    ASSERT_TRUE(Cache().GetVCARules(101, rules, 10200, kSubType));
    EXPECT_EQ(Names(rules), std::vector<std::string>{"line crossing"});
    EXPECT_FALSE(Cache().GetVCARules(101, rules, kRuleKind, kSubType)) << "another kind is not touched";

    // The first form asks for the default kind.
    ASSERT_TRUE(manager().StartDownloadExtraResourceInCamera(Inventory::RESOURCE_IN_CAMERA_VCA_RULE, {{0, {101}}},
                                                             allHeld, kSubType));
    EXPECT_FALSE(allHeld);
    ASSERT_TRUE(notices.WaitFor(2));
    EXPECT_TRUE(Cache().GetVCARules(101, rules, kRuleKind, kSubType));
}

}  // namespace
}  // namespace IncrementalTest
