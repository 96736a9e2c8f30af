/*
 * Sets up a store and a simulated server with one remote site for each test, and gives the tests
 * builders for server records and flat views of the results. A test puts records made by the
 * builders into a site's model, lets the library ask for them, and compares what was filed through
 * View and Filed. Record keys follow the site: the camera id on the central site, the camera
 * number on a remote one. What the library sent is read back from the journal with Bodies, and
 * failures are arranged with Fault before the request is made.
 */
#pragma once
// The in-camera rule requests and the area queries against the simulated
// server over real HTTP, with the business library's transport and a real
// login: a central site and one remote site, rules put into each site's
// model, the requests read back from the server's journal.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Download/WebServiceComm/CmsInnerCameraSession.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Faults.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Router.h"
#include "central_sim/Server.h"
#include "support/StoreSetUp.h"

namespace InCameraTest {

// The tests pass these paths to the journal readers as well as to the fault helpers, so a changed
// string alters both what is checked and what is made to fail.
inline constexpr const char* kQueuePath = "/OPCAL/Hornbeam/BI/V1/PersonQueue/QueueConfig";
inline constexpr const char* kPointPath = "/OPCAL/Hornbeam/BI/V1/Thermometry/PointConfig";
inline constexpr const char* kVCAPath = "/OPCAL/Hornbeam/AlarmPlugin/V1/SourceQuery";
// Matches the single remote site that SetUp asks the generator for; site 0 is the central one.
inline constexpr std::uint32_t kRemoteSite = 1;

using Names = std::vector<std::pair<std::int64_t, std::string>>;  // (id, name) of rules or points

// A camera's person queues as the server keeps them.
inline rapidjson::Document QueueRecord(std::uint32_t key, const Names& queues) {
    rapidjson::Document record(rapidjson::kObjectType);
    auto& a = record.GetAllocator();
    // The key is the camera id on the central site but the camera number on a remote site: the
    // queues of remote camera 11 with number 3 are stored under 3.
    CentralSim::SetInt(record, "ID", key, a);
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& [id, name] : queues) {
        rapidjson::Value queue(rapidjson::kObjectType);
        CentralSim::SetInt(queue, "ID", id, a);
        CentralSim::SetString(queue, "Name", name, a);
        // Nested values must be built with the allocator of the record that will own them, because
        // RapidJSON moves the value without copying its memory.
        list.PushBack(std::move(queue), a);
    }
    // The path names nested objects, so the list ends up as QueueConfig inside QueueConfigList.
    // Without queues the record still carries an empty list, which differs from having no record.
    CentralSim::SetValue(record, "QueueConfigList/QueueConfig", std::move(list), a);
    return record;
}

// A preset is read back as a rule and its points as the points of that rule: {2, "Preset", {{7,
// "Point"}}} comes back as rule 2 with point 7.
struct PresetStruct {
    std::int64_t no;
    std::string name;
    Names points;
};

// Builds two levels of lists, presets and the points inside each, with the one allocator of the
// record.
inline rapidjson::Document ThermometryRecord(std::uint32_t key, const std::vector<PresetStruct>& presets) {
    rapidjson::Document record(rapidjson::kObjectType);
    auto& a = record.GetAllocator();
    CentralSim::SetInt(record, "ID", key, a);
    rapidjson::Value list(rapidjson::kArrayType);
    for (const PresetStruct& preset : presets) {
        rapidjson::Value entry(rapidjson::kObjectType);
        CentralSim::SetInt(entry, "No", preset.no, a);
        CentralSim::SetString(entry, "Name", preset.name, a);
        rapidjson::Value points(rapidjson::kArrayType);
        for (const auto& [id, name] : preset.points) {
            rapidjson::Value point(rapidjson::kObjectType);
            CentralSim::SetInt(point, "ID", id, a);
            CentralSim::SetString(point, "Name", name, a);
            points.PushBack(std::move(point), a);
        }
        // Must come before the entry is moved into the list, since a moved-from RapidJSON value is
        // null. A preset without points gets an empty list.
        CentralSim::SetValue(entry, "PointConfigList/PointConfig", std::move(points), a);
        list.PushBack(std::move(entry), a);
    }
    CentralSim::SetValue(record, "PresetConfigList/PresetConfig", std::move(list), a);
    return record;
}

// A rule with its sub-rules, one level deep; the sub-rules are plain pairs and cannot have
// children of their own.
struct VCANodeStruct {
    std::int64_t id;
    std::string name;
    Names sub_nodes;
};

// Wraps id and name in an object each, so rule 31 becomes
// {"ID":{"Value":31},"Name":{"Value":"Rule"}}. The caller must pass the allocator of the document
// that will hold the node.
inline rapidjson::Value ValueNode(std::int64_t id, const std::string& name, rapidjson::Document::AllocatorType& a) {
    rapidjson::Value node(rapidjson::kObjectType);
    CentralSim::SetInt(node, "ID/Value", id, a);
    CentralSim::SetString(node, "Name/Value", name, a);
    return node;
}

inline rapidjson::Document VCARecord(std::uint32_t key, const std::vector<VCANodeStruct>& nodes) {
    rapidjson::Document record(rapidjson::kObjectType);
    auto& a = record.GetAllocator();
    // The camera's own ID is a plain number here; the Value wrapping applies to the nodes below
    // it.
    CentralSim::SetInt(record, "ID", key, a);
    rapidjson::Value list(rapidjson::kArrayType);
    for (const VCANodeStruct& node : nodes) {
        rapidjson::Value entry = ValueNode(node.id, node.name, a);
        rapidjson::Value subs(rapidjson::kArrayType);
        for (const auto& [id, name] : node.sub_nodes) {
            subs.PushBack(ValueNode(id, name, a), a);
        }
        CentralSim::SetValue(entry, "SubNodes", std::move(subs), a);
        list.PushBack(std::move(entry), a);
    }
    CentralSim::SetValue(record, "ExpandInfo/SubNodes", std::move(list), a);
    return record;
}

// (id, name) of each rule, and (id, name, event type) of each of its points.
using PointView = std::tuple<Inventory::ID, std::string, int>;
// A flat copy of a rule that can be compared and printed by value, where the library hands out
// shared pointers.
struct RuleView {
    Inventory::ID id;
    std::string name;
    std::vector<PointView> points;
    bool operator==(const RuleView& other) const {
        // Points are compared in order, so the same points in another order make two rules
        // unequal.
        return std::tie(id, name, points) == std::tie(other.id, other.name, other.points);
    }
};

// Lets GoogleTest print a readable rule when a comparison fails, for example {31, Rule, [(311,
// Sub-rule, 10100)]}.
inline std::ostream& operator<<(std::ostream& out, const RuleView& rule) {
    out << "{" << rule.id << ", " << rule.name << ", [";
    for (const PointView& point : rule.points) {
        out << "(" << std::get<0>(point) << ", " << std::get<1>(point) << ", " << std::get<2>(point) << ")";
    }
    return out << "]}";
}

// Keeps the order of the list, which lets tests check the order of the server's answer. Each
// pointer in the list is dereferenced, so none may be null.
inline std::vector<RuleView> View(const Inventory::RuleInCameraList& rules) {
    std::vector<RuleView> out;
    for (const auto& rule : rules) {
        RuleView view{rule->GetVal_id(), rule->GetVal_str_name(), {}};
        // Declared inside the loop, so points of one rule cannot carry over into the next.
        std::vector<std::shared_ptr<Inventory::CFirstLeverRuleInCamera>> points;
        rule->GetVal_vc_points(points);
        for (const auto& point : points) {
            // The event type is turned into an int so that it compares with plain numbers such as
            // 10100.
            view.points.emplace_back(point->GetVal_id(), point->GetVal_str_rule_name(),
                                     static_cast<int>(point->GetVal_enum_event_type()));
        }
        out.push_back(std::move(view));
    }
    return out;
}

// (site, camera) -> rules of a result.
inline std::map<std::pair<Inventory::ID, Inventory::ID>, std::vector<RuleView>> Filed(
    const Inventory::CameraRuleMap& rules) {
    // Just the site and resource id of the key are kept. Two keys that differ in resource_type or
    // str_info alone would fall together and the later list would win, so a test that cares must
    // look at those parts itself.
    std::map<std::pair<Inventory::ID, Inventory::ID>, std::vector<RuleView>> out;
    for (const auto& [key, list] : rules) {
        out[{key.site_id, key.resource_id}] = View(list);
    }
    return out;
}

class InCameraFixture : public InventoryTest::CStoreSetUpTest {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so tests can rely on the store
    // and the server being up.
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        // The parts are flags joined with a bitwise or: elements to look cameras up, areas for the
        // area queries, and the rule cache.
        setUp.parts = InventoryTest::Part::kElements | InventoryTest::Part::kAreas | InventoryTest::Part::kInCameraRules;
        ASSERT_TRUE(SetUpStore(setUp));
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.remoteSites = 1;
        ASSERT_TRUE(StartCentralSim(options));
    }

    // A camera of a remote site held by the element store, with its number.
    static void HoldRemoteCamera(std::uint32_t site, Inventory::ID camera, unsigned int number) {
        Inventory::CameraStruct record;
        record.device_attribute.workstation_id = site;
        record.element_attribute.element_id = camera;
        // The number is how the remote site knows the camera. A camera held with id 11 and number
        // 3 is asked for as 3, and the answer for 3 is filed under 11.
        record.element_attribute.channel_no = number;
        record.element_attribute.name = "camera " + std::to_string(camera);
        ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(record, false));
    }

    // A camera of a remote site that only the server's element list has.
    void ServeRemoteCamera(std::uint32_t site, std::uint32_t camera, int number) {
        CentralSim::ElementSpecStruct spec;
        spec.type = 1001;
        spec.id = camera;
        spec.siteId = site;
        spec.areaId = 1;
        spec.name = "Remote camera " + std::to_string(camera);
        spec.guid = "guid-" + std::to_string(camera);
        spec.deviceId = 700;
        spec.deviceAddress = "10.0.1.1";
        spec.channelNo = number;
        // The record goes into the model of site 0 although its siteId is the remote one, because
        // the client learns of remote cameras from the central site's element list.
        Put(0, 1001, camera, CentralSim::MakeElementRecord(spec));
    }

    // By default the fault is not persistent. The errorCode is what tests expect back as the
    // sub-error when the kind is kErrorEnvelope.
    void Fault(CentralSim::FaultKind kind, const std::string& path, bool persistent = false, int errorCode = 1) {
        CentralSim::FaultStruct fault = FaultOn(kind, path, 0, persistent);
        fault.errorCode = errorCode;
        AddFault(fault);
    }

    // The request bodies sent to `path`, in arrival order, as compact JSON.
    std::vector<std::string> Bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const CentralSim::JournalEntryStruct& entry : Requests(path)) {
            // A body held as JSON is written out again without spacing, so tests compare exact
            // text, member order included. Any other body is put in angle brackets, so it cannot
            // be mistaken for a JSON object.
            out.push_back(entry.body ? CentralSim::ToJsonText(*entry.body) : "<" + entry.rawBody + ">");
        }
        return out;
    }
};

}  // namespace InCameraTest
