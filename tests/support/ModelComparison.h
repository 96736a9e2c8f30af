#pragma once
// What the library holds against what the simulated server holds, kind by
// kind, as a readable list of differences.
//
//   // after a download:
//   EXPECT_TRUE(InventoryTest::HeldEqualsServer(session.Server(), InventoryTest::LogicalKinds()));
//
//   // around a fault: every held record is the one held before or the
//   // server's current one, nothing else.
//   auto before = InventoryTest::HeldView(0, kinds);
//   ... a synchronisation that fails half way ...
//   auto diffs = InventoryTest::CompareHeldToEither(before, InventoryTest::ServerView(model, 0, kinds),
//                                                   InventoryTest::HeldView(0, kinds));
//
// Each kind is one row of ComparedKinds(): its name, the server's type codes
// it covers, the fields it compares, how a server record gives those fields
// and how the library's store lists them for one site. Fields travel as
// texts, ids as unsigned 32-bit decimals (a server's -1 parent is the
// library's 4294967295), so both sides compare the same way.
//
// The truth for every site is the central server's model: the library asks
// the central server for the lists of every site (the site travels in the
// request body), and the central model holds each site's records under
// their "SiteID". A remote listener's own model serves only what is asked
// of the site itself and takes no part here.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "central_sim/Model.h"
#include "central_sim/Server.h"

namespace InventoryTest {

// The compared fields of one record, by field name.
using ComparedFields = std::map<std::string, std::string>;
// The records of one kind on one site, by id.
using ComparedRecords = std::map<std::uint32_t, ComparedFields>;

// What one side holds of one site, kind name -> records.
struct InventoryViewStruct {
    std::uint32_t site = 0;
    std::map<std::string, ComparedRecords> kinds;
};

struct ModelDifferenceStruct {
    enum class What { kMissing, kExtra, kMismatch };
    What what = What::kMissing;
    std::string kind;
    std::uint32_t site = 0;
    std::uint32_t id = 0;
    std::string field;     // kMismatch: the field that differs
    std::string expected;  // kMismatch: the expected (server's) value
    std::string held;      // kMismatch: the library's value

    // "site 0 cameras 17: name held \"a\", expected \"b\"", "... missing", "... extra".
    std::string ToString() const;
};

// One row of the kind table.
struct ComparedKindStruct {
    std::string name;
    // The server's type codes whose records this kind holds.
    std::vector<int> serverTypes;
    // Reads a server record of one of serverTypes: its id, its site and its
    // fields. False for a record the kind cannot read (it then counts as a
    // difference of its own, never silently dropped).
    std::function<bool(const rapidjson::Value& record, std::uint32_t& id, std::uint32_t& site, ComparedFields& fields)>
        fromServer;
    // What the library holds of the kind on one site.
    std::function<ComparedRecords(std::uint32_t site)> held;
    // The kind is held for the central site only (the downloads ask for it
    // there alone): other sites compare nothing of it.
    bool centralOnly = false;
};

// Every kind the comparison knows, in table order.
const std::vector<ComparedKindStruct>& ComparedKinds();
// The row of `name`, or null.
const ComparedKindStruct* FindComparedKind(const std::string& name);

// Kind names.
inline constexpr const char* kAreas = "areas";
inline constexpr const char* kCameras = "cameras";
inline constexpr const char* kDoors = "doors";
inline constexpr const char* kAlarmInputs = "alarm inputs";
inline constexpr const char* kElevators = "elevators";
inline constexpr const char* kRadars = "radars";
inline constexpr const char* kOtherElements = "other elements";
inline constexpr const char* kThirdPartyElements = "third-party elements";
inline constexpr const char* kEmaps = "e-maps";
inline constexpr const char* kDevices = "encoding devices";
inline constexpr const char* kRecordServers = "record servers";
inline constexpr const char* kStreamMediaServers = "stream-media servers";

// The area tree and the element kinds.
std::vector<std::string> LogicalKinds();
// The e-maps of the central site.
std::vector<std::string> MapKinds();
// The encoding devices and the servers of the central site.
std::vector<std::string> PhysicalKinds();

// What the library holds of `kinds` on `site`.
InventoryViewStruct HeldView(std::uint32_t site, const std::vector<std::string>& kinds);
// What `model` holds of `kinds` on `site` (its records whose site is `site`).
// Records a kind cannot read are listed under the kind name with " (unreadable)".
InventoryViewStruct ServerView(const CentralSim::CInventoryModel& model, std::uint32_t site,
                               const std::vector<std::string>& kinds);

// Differences of `held` from `expected`: missing (expected only), extra (held
// only) and field mismatches, by kind, then id, then field.
std::vector<ModelDifferenceStruct> CompareViews(const InventoryViewStruct& expected, const InventoryViewStruct& held);

// Differences of `held` from both `before` and `after`: a record counts as
// sound when it equals its state in either (absent being a state), so a
// synchronisation that stopped half way passes and a lost or corrupted record
// does not. Each unsound record is reported against `after`.
std::vector<ModelDifferenceStruct> CompareHeldToEither(const InventoryViewStruct& before,
                                                       const InventoryViewStruct& after,
                                                       const InventoryViewStruct& held);

// Every site of `server` (each listener's site) against what the library
// holds for it, the central model being the truth.
std::vector<ModelDifferenceStruct> CompareWithServer(CentralSim::CServer& server,
                                                     const std::vector<std::string>& kinds);

// One line per difference, at most `limit` lines and a count of the rest.
std::string DescribeDifferences(const std::vector<ModelDifferenceStruct>& differences, std::size_t limit = 25);

// Success when CompareWithServer finds nothing; otherwise the description.
::testing::AssertionResult HeldEqualsServer(CentralSim::CServer& server, const std::vector<std::string>& kinds);
::testing::AssertionResult NoDifferences(const std::vector<ModelDifferenceStruct>& differences);

}  // namespace InventoryTest
