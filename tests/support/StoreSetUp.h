#pragma once
// How the tests bring up the client's store: the managers a test starts and
// ends empty, the element kinds declared as served by remote sites, the kinds
// the download manager fetches, and (for end-to-end tests) central-sim with
// the client logged in.
//
//   class CMyTest : public InventoryTest::CStoreSetUpTest {
//       void SetUp() override {
//           InventoryTest::StoreSetUpStruct setUp;
//           setUp.parts |= InventoryTest::Part::kDevices;
//           ASSERT_TRUE(SetUpStore(setUp));
//           ASSERT_TRUE(StartCentralSim(InventoryTest::CCentralSimSession::BareOptions()));
//       }
//   };
//
// TearDown (which a fixture that overrides it calls last) stops the download
// manager, the server and the session, and empties the same managers again.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"
#include "central_sim/Faults.h"
#include "central_sim/Journal.h"
#include "central_sim/Model.h"
#include "central_sim/Router.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"

namespace InventoryTest {

// The managers a test starts and ends empty.
namespace Part {
enum : unsigned {
    kElements = 1u << 0,         // the element store (initialised again, see elementsReady)
    kAreas = 1u << 1,            // the area tree
    kSites = 1u << 2,            // the work-station (site) store
    kRecordRegistry = 1u << 3,   // the plug-ins registered for resource-update records
    kDevices = 1u << 4,          // the device store
    kServers = 1u << 5,          // the storage and stream-media servers
    kInCameraRules = 1u << 6,    // the in-camera rule cache, asking the web service again
    kAboutToDelete = 1u << 7,    // the deletions waiting for the plug-ins' answers
    kDownloadedRoutes = 1u << 8, // the site routes learnt from a downloaded site list
};
inline constexpr unsigned kLogicalModel = kElements | kAreas | kSites;
}  // namespace Part

struct StoreSetUpStruct {
    unsigned parts = Part::kLogicalModel;
    // The element store initialised once emptied (when it is one of the parts).
    bool elementsReady = true;
    // The kinds remote sites serve ("1001,1010"), declared as another plug-in
    // would; empty: none declared.
    std::string remoteKinds;
    // The kinds the download manager fetches; empty: its fixed list.
    std::vector<comm_method::ResourceType> downloadTypes;
    // The test runs the download manager: TearDown stops it before the server.
    bool runsDownloads = false;
};

// Empties `parts` in the one order every test uses (elements before the
// areas they stand in, registries last), clears the thread's last error, and
// waits until every notice and delayed task this queued has run.
void ResetStore(unsigned parts, bool elementsReady = true);

// Empties `parts` when made and again when gone: the store of a test (or
// of one case of a table) that needs no fixture.
class CScopedStoreReset {
public:
    explicit CScopedStoreReset(unsigned parts, bool elementsReady = true) : m_parts(parts), m_elementsReady(elementsReady) {
        ResetStore(m_parts, m_elementsReady);
    }
    ~CScopedStoreReset() { ResetStore(m_parts, m_elementsReady); }
    CScopedStoreReset(const CScopedStoreReset&) = delete;
    CScopedStoreReset& operator=(const CScopedStoreReset&) = delete;

private:
    const unsigned m_parts;
    const bool m_elementsReady;
};

// Holds an area of `site` below `parent` (INVALID_ID: a root) named
// "area <id>", created without notices.
::testing::AssertionResult HoldArea(Inventory::ID id, Inventory::ID parent = Inventory::INVALID_ID,
                                    Inventory::ID site = 0);

// Waits, bounded, until `holds` is true (polling, for states no observer
// reports); the last answer.
bool Eventually(const std::function<bool()>& holds, std::chrono::milliseconds bound = std::chrono::seconds(20));

class CStoreSetUpTest : public ::testing::Test {
protected:
    ~CStoreSetUpTest() override;

    // Declares the remote kinds, empties the parts and readies the element
    // store and the download manager's kinds.
    ::testing::AssertionResult SetUpStore(const StoreSetUpStruct& setUp = {});

    // Starts central-sim (through the session) and logs in; `routes` says
    // whether the client is told the remote sites' listeners up front.
    ::testing::AssertionResult StartCentralSim(
        const CentralSim::ServerOptionsStruct& options,
        CCentralSimSession::SiteRoutes routes = CCentralSimSession::SiteRoutes::kConfigured);

    void TearDown() override;

    // The initial download with its remote-site phase, waited for (bounded);
    // the framework's result.
    static bool InitialDownload(Wren::Base::Error::ErrorCode& error,
                                std::chrono::milliseconds limit = std::chrono::seconds(60));

    CentralSim::CInventoryModel& Model(std::uint32_t site = 0) { return *server->Model(site); }
    // Adds one record to a site's model.
    void Put(std::uint32_t site, int type, std::uint32_t id, rapidjson::Document record);
    // Applies the edits as one version step of the central model.
    void Apply(const std::vector<CentralSim::EditStruct>& edits);
    // Adds records of `type` (each a JSON text carrying its "ID") to the
    // central model as one version step.
    void AddRecords(int type, const std::vector<std::string>& records);

    // Requests the server saw for `path` since the journal was cleared.
    std::vector<CentralSim::JournalEntryStruct> Requests(const std::string& path) const {
        return server->Journal().ForPath(path);
    }

    // A fault on `path` (page 0: every page), one-shot unless `persistent`.
    // The transport sends once more on a connection closed without an
    // answer, so a refusal is always kept: it must hold to be seen.
    static CentralSim::FaultStruct FaultOn(CentralSim::FaultKind kind, const std::string& path, int page = 0,
                                           bool persistent = false);
    // Arms the fault; its id.
    int AddFault(CentralSim::FaultStruct fault) { return server->Faults().Add(std::move(fault)); }

    // Answers the requests for which `intercept` returns true itself; the
    // others go to the server's own handler.
    void Intercept(const std::string& method, const std::string& path,
                   std::function<bool(CentralSim::CCall&)> intercept);

    CCentralSimSession session;
    CentralSim::CServer* server = nullptr;

private:
    void DeclareRemoteKinds(const std::string& codes);
    void ForgetRemoteKinds();

    StoreSetUpStruct m_setUp;
    bool m_storeSetUp = false;
    std::filesystem::path m_folder;
};

}  // namespace InventoryTest
