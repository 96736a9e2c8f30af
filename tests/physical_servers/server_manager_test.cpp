// The server manager: how each kind is keyed, found and announced, the cap
// on remote sites' login-only storage servers, the exception-logout list,
// and the shutdown.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DevLinkSDK/Simulator.h"
#include "ServersFixture.h"

namespace PhysicalServersTest {
namespace {

using Inventory::CServerManager;
using Inventory::ResourceKey;

// Creates, finds and deletes servers through the manager and compares the events its observers
// hear. Site 0 is the central one, and kRemoteSite stands for any other. Storage servers made from
// a bare login are kept without an announcement, and those of remote sites also enter a recency
// list that limits their number. A separate list holds servers logged out by an exception.
// Argument order differs between the calls: creating, deleting and setting the login of a storage
// server take the site first, while lookups by ID and stream-media deletion take the server ID
// first.
constexpr ID kRemoteSite = 3;

// A login with nothing but an address and port 8000, enough for the manager to create a login-only
// server.
std::shared_ptr<Inventory::CLoginParam> Login(const std::string& address) {
    auto login = std::make_shared<Inventory::CLoginParam>();
    login->SetVal_strLoginAddress(address);
    login->SetVal_uLoginPort(8000);
    return login;
}

// Drops the site from each key but keeps the order, which the recency tests depend on. Keys of
// different sites with equal IDs can no longer be told apart afterwards.
std::vector<ID> IdsOf(const std::vector<ResourceKey>& keys) {
    std::vector<ID> ids;
    for (const ResourceKey& key : keys) {
        ids.push_back(key.resource_id);
    }
    return ids;
}

class ServerManagerTest : public CServersTest {
protected:
    void SetUp() override {
        CServersTest::SetUp();
        DevLinkSim::CSimulator::Instance().Reset();
    }

    // Remote login-only storage servers 1..n of kRemoteSite, in that order.
    void CreateRemoteServers(ID n) {
        // The order of creation is the order of recency: after n = 3 the list reads 3, 2, 1, and
        // server 1 is the first candidate for eviction.
        for (ID id = 1; id <= n; ++id) {
            Manager().SetServerLoginParam(Login("172.16.0.1"), kRemoteSite, id, Inventory::StorageMediaType{1});
        }
    }

    std::size_t RemoteServersHeld() {
        std::vector<CServerManager::StorageServerRef> held;
        // The false includes servers without permission. Login-only servers have none, so passing
        // true would leave them out of the count.
        Manager().FindStorageServerByWorkStationID(held, kRemoteSite, false);
        return held.size();
    }
};

// ---- Storage servers ----------------------------------------------------------

TEST_F(ServerManagerTest, AServerKeyedByItsGuidIsFoundByGuidOnly) {
    auto withGuid = Storage(5);
    withGuid.strGuid = "guid-5";
    const auto server = Manager().CreateStorageServer(withGuid);
    ASSERT_TRUE(server);
    // The server does have ID 5, but its GUID took the place of the ID in the key, so the lookup
    // by ID and site misses it.
    EXPECT_FALSE(Manager().FindStorageServerByID(5, 0));
    EXPECT_EQ(Manager().FindStorageServerByGUID("guid-5"), server);

    const auto plain = Manager().CreateStorageServer(Storage(6));
    EXPECT_EQ(Manager().FindStorageServerByID(6, 0), plain);
    EXPECT_EQ(Manager().CreateStorageServer(Storage(6, "renamed")), plain) << "a held server is modified";
    EXPECT_EQ(plain->GetName(), "renamed");
    // The event names the ID even for the server keyed by its GUID. Creating server 6 a second
    // time modified it and adds no event.
    EXPECT_EQ(Heard(), (Events{{"manager", 0, 5}, {"manager", 0, 6}}));
}

TEST_F(ServerManagerTest, AGuidOnlyCloudServerIsMatchedByGuidAndNeverAnnounced) {
    // With no valid ID, the GUID is the one thing that can match the second description to the
    // server already held.
    auto cloud = Storage(Inventory::INVALID_ID, "cloud");
    cloud.record_server_type = Inventory::RECORD_SERVER_CLOUD_STORAGE_BY_GUID;
    cloud.strGuid = "cloud-guid";
    const auto server = Manager().CreateStorageServer(cloud);
    cloud.str_name = "cloud 2";
    EXPECT_EQ(Manager().CreateStorageServer(cloud), server);
    EXPECT_EQ(server->GetName(), "cloud 2");
    // The explicit type selects the overload that takes a shared pointer; a null description gives
    // a null server and no event.
    EXPECT_EQ(Manager().CreateStorageServer(std::shared_ptr<Inventory::CStorageServerStruct>()), nullptr);
    EXPECT_EQ(Heard(), Events{});
}

// Deletion has two stages. The map entry, the session and the announcement go at once; the entity
// is marked not alive later, when the delayed task runs. Until then a holder still sees IsAlive()
// as true.
TEST_F(ServerManagerTest, DeletionLogsOutAndAnnouncesAndTheEntityOutlivesTheMap) {
    const auto server = Manager().CreateStorageServer(Storage(5));
    server->SetUserID(11);
    EXPECT_TRUE(Manager().DeleteStorageServer(0, 5));
    // The entry is already gone, so the second deletion returns false and adds neither a logout
    // nor an event.
    EXPECT_FALSE(Manager().DeleteStorageServer(0, 5));
    EXPECT_FALSE(Manager().FindStorageServerByID(5, 0));
    EXPECT_EQ(server->GetUserID(), -1);
    ASSERT_EQ(DevLinkSim::CSimulator::Instance().Logouts().size(), 1u);
    EXPECT_EQ(Heard(), (Events{{"manager", 0, 5}, {"manager", 1, 5}}));
    EXPECT_TRUE(server->IsAlive()) << "released late, by a destroy task";
    EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(server->IsAlive());
    EXPECT_EQ(server->GetName(), "archive") << "a holder keeps a live object";
}

TEST_F(ServerManagerTest, LookupsByTypeSiteUserAndPermission) {
    // Four servers are set up: 1 (storage) and 2 (NVR, session 44) in the centre with permission,
    // 9 at the remote site, and 8 in the centre without permission.
    auto nvr = Storage(2);
    nvr.record_server_type = Inventory::RECORD_SERVER_NVR_SUBSYSTEM;
    Manager().CreateStorageServer(Storage(1));
    Manager().CreateStorageServer(nvr)->SetUserID(44);
    Manager().CreateStorageServer(kRemoteSite, 9, Login("172.16.0.9"), Inventory::RECORD_SERVER_STORAGE);
    Manager().CreateStorageServer(0, 8, Login("10.0.0.8"), Inventory::RECORD_SERVER_STORAGE);  // not permitted

    // Starts with three null entries to show that the lookup clears its output: appending would
    // give 6, while servers 1, 8 and 9 give 3.
    std::vector<CServerManager::StorageServerRef> out(3);
    Manager().GetStorageServersByType(out, Inventory::RECORD_SERVER_STORAGE);
    EXPECT_EQ(out.size(), 3u) << "cleared first, then every site";
    // With true, server 8 is left out for want of permission, so 1 and 2 remain. The next lookup
    // passes false and asks for one type, which brings 8 back and drops the NVR.
    Manager().FindStorageServerByWorkStationID(out, 0, true);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->GetID(), 1u);
    Manager().GetStorageServerStructsByType(out, Inventory::RECORD_SERVER_STORAGE, 0, false);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->GetID(), 8u);
    ASSERT_TRUE(Manager().GetNvrSubsystem());
    EXPECT_EQ(Manager().GetNvrSubsystem()->GetID(), 2u);
    EXPECT_EQ(Manager().FindStorageServerByUserID(44, 0)->GetID(), 2u);
    // A user ID is looked up within one site, so session 44 of the centre is not found at the
    // remote site.
    EXPECT_FALSE(Manager().FindStorageServerByUserID(44, kRemoteSite));
    Manager().GetAllStorageServers(out);
    EXPECT_EQ(out.size(), 4u);
}

TEST_F(ServerManagerTest, LookupsTakeTheServerIdFirstAndTheSiteSecond) {
    // Server 3 of site 9 and server 9 of site 3: swapped arguments find the other one.
    Manager().SetServerLoginParam(Login("172.16.0.3"), 9, 3, Inventory::StorageMediaType{1});
    // SetServerLoginParam takes the site first, the reverse of FindStorageServerByID. Both are
    // plain numbers, so the compiler would not notice a swap; the crossed pairs and different
    // addresses do.
    Manager().SetServerLoginParam(Login("172.16.0.9"), 3, 9, Inventory::StorageMediaType{1});
    const auto third = Manager().FindStorageServerByID(3, 9);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetID(), 3u);
    EXPECT_EQ(third->GetWorkStationID(), 9u);
    EXPECT_EQ(third->GetIPAddress(), "172.16.0.3");
    const auto ninth = Manager().FindStorageServerByID(9, 3);
    ASSERT_TRUE(ninth);
    EXPECT_EQ(ninth->GetIPAddress(), "172.16.0.9");
}

TEST_F(ServerManagerTest, SetServerLoginParamChangesAHeldServerOrCreatesALoginOnlyOne) {
    const auto held = Manager().CreateStorageServer(Storage(12));
    // Server 12 is held, so the same entity gets the new address and keeps its name. The media
    // type matters for the servers created below.
    Manager().SetServerLoginParam(Login("10.1.1.9"), 0, 12, Inventory::StorageMediaType{1});
    EXPECT_EQ(Manager().FindStorageServerByID(12, 0), held);
    EXPECT_EQ(held->GetIPAddress(), "10.1.1.9");
    EXPECT_EQ(held->GetName(), "archive");

    struct Case {
        int media;
        Inventory::RecordServerType type;
    };
    // Each row maps a media type to the record server type of the new server: -1 gives ordinary
    // storage, 4 cloud storage, 10 the NVR sub-system and 3 type 6, while 11 and -2 give none.
    for (const Case c : {Case{-1, Inventory::RECORD_SERVER_STORAGE}, Case{4, Inventory::RECORD_SERVER_CLOUD_STORAGE},
                         Case{10, Inventory::RECORD_SERVER_NVR_SUBSYSTEM}, Case{3, Inventory::RecordServerType{6}}, Case{11, Inventory::RECORD_SERVER_NONE},
                         Case{-2, Inventory::RECORD_SERVER_NONE}}) {
        SCOPED_TRACE(c.media);
        // A separate ID per row, from 98 for -2 to 110 for 10, so each call creates a server
        // instead of changing an earlier one.
        const ID id = static_cast<ID>(100 + c.media);
        Manager().SetServerLoginParam(Login("10.1.1.1"), 0, id, static_cast<Inventory::StorageMediaType>(c.media));
        const auto made = Manager().FindStorageServerByID(id, 0);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetRecordServerType(), c.type);
        EXPECT_EQ(made->GetName(), "");
        // The login carried no GUID, yet the entity has one. It is still found by ID and site,
        // unlike a server whose description brought its GUID.
        EXPECT_FALSE(made->GetGuid().empty());
        EXPECT_FALSE(made->HasPermission());
    }
    // A null login creates nothing, not even an empty entry for ID 77.
    Manager().SetServerLoginParam(nullptr, 0, 77, Inventory::StorageMediaType{1});
    EXPECT_FALSE(Manager().FindStorageServerByID(77, 0));
    EXPECT_EQ(Heard(), (Events{{"manager", 0, 12}})) << "login-only servers are not announced";
}

TEST_F(ServerManagerTest, TheCapEvictsTheLeastRecentlyUsedRemoteServer) {
    // Fills the list exactly to the limit, so the next remote server must push one out.
    CreateRemoteServers(CServerManager::kRemoteLoginCapacity);
    const auto first = Manager().FindStorageServerByID(1, kRemoteSite);
    const auto second = Manager().FindStorageServerByID(2, kRemoteSite);
    ASSERT_TRUE(first && second);
    // Gives the future victim a session, so its logout can be seen. Neither this setter nor the
    // lookups by ID count as use: server 2 is still the oldest once server 1 has been read.
    second->SetUserID(21);
    first->GetUserID();  // using a server makes it the most recent
    EXPECT_EQ(IdsOf(Manager().GetRemoteLoginKeys()).front(), 1u);

    // Central servers never count.
    Manager().SetServerLoginParam(Login("10.0.0.1"), 0, 500, Inventory::StorageMediaType{1});
    // Reading the user ID moves a remote server to the front, but for a central one it must not
    // add an entry.
    Manager().FindStorageServerByID(500, 0)->GetUserID();
    EXPECT_EQ(Manager().GetRemoteLoginKeys().size(), CServerManager::kRemoteLoginCapacity);

    // The ID has to be one above the capacity. If the limit is raised, 129 would already be held
    // and nothing would be evicted, so this number must change with it.
    Manager().SetServerLoginParam(Login("172.16.0.1"), kRemoteSite, 129, Inventory::StorageMediaType{1});
    EXPECT_FALSE(Manager().FindStorageServerByID(2, kRemoteSite)) << "the least recent one goes";
    // The test's own reference keeps the evicted entity usable, so it can still be asked after it
    // has left the map.
    EXPECT_EQ(second->GetUserID(), -1) << "logged out";
    EXPECT_TRUE(Manager().FindStorageServerByID(1, kRemoteSite));
    EXPECT_EQ(RemoteServersHeld(), CServerManager::kRemoteLoginCapacity);

    // The list tracks exactly the servers the map holds.
    std::vector<ID> listed = IdsOf(Manager().GetRemoteLoginKeys());
    // The keys come in order of recency and the map's servers in ID order, so the keys are sorted
    // before the two are compared.
    std::sort(listed.begin(), listed.end());
    std::vector<CServerManager::StorageServerRef> held;
    Manager().FindStorageServerByWorkStationID(held, kRemoteSite, false);
    std::vector<ID> heldIds;
    for (const auto& server : held) {
        heldIds.push_back(server->GetID());
    }
    EXPECT_EQ(listed, heldIds);
    // Neither filling the list nor the eviction is announced, since login-only servers were not
    // announced when they were created.
    EXPECT_EQ(Heard(), Events{});
}

// Lookups that walk over the servers examine each one's user ID or type. If that counted as use, a
// single search would reshuffle the list and the wrong server would be evicted later.
TEST_F(ServerManagerTest, WalkingLookupsDoNotReorderTheRecencyList) {
    CreateRemoteServers(3);
    const auto before = IdsOf(Manager().GetRemoteLoginKeys());
    std::vector<CServerManager::StorageServerRef> out;
    Manager().FindStorageServerByUserID(99, kRemoteSite);
    Manager().GetStorageServersByType(out, Inventory::RECORD_SERVER_STORAGE);
    Manager().GetNvrSubsystem();
    EXPECT_EQ(IdsOf(Manager().GetRemoteLoginKeys()), before);
    EXPECT_EQ(before, (std::vector<ID>{3, 2, 1}));

    // Dropping a site must empty both the map and the recency list; a key left behind would take
    // up room under the cap for a server that no longer exists.
    Manager().DeleteStorageServersByWorkstationID(kRemoteSite);
    EXPECT_EQ(RemoteServersHeld(), 0u);
    EXPECT_TRUE(Manager().GetRemoteLoginKeys().empty());
    // The vector still holds the servers found by type. Reading the user ID would normally move
    // this one to the front, but a key that was removed must not be inserted again.
    out.front()->GetUserID();  // a dropped server that is still held elsewhere
    EXPECT_TRUE(Manager().GetRemoteLoginKeys().empty()) << "does not come back into the list";
}

TEST_F(ServerManagerTest, TheExceptionLogoutListHoldsEachServerOnce) {
    const auto a = Manager().CreateStorageServer(Storage(1));
    const auto b = Manager().CreateStorageServer(Storage(2));
    Manager().AddExceptionLogoutServer(a);
    Manager().AddExceptionLogoutServer(b);
    // The repeat is ignored and server 1 keeps its first place; the null after it is ignored too.
    // The list therefore reads a, b, and the five null entries prepared in the output are cleared.
    Manager().AddExceptionLogoutServer(a);
    Manager().AddExceptionLogoutServer(nullptr);
    std::vector<CServerManager::StorageServerRef> listed(5);
    Manager().GetAllExceptionLogoutServer(listed);
    EXPECT_EQ(listed, (std::vector<CServerManager::StorageServerRef>{a, b}));
    // ID 9 is not listed, so this call changes nothing; the next one removes server 1 and leaves
    // the other in place.
    Manager().DeleteExceptionLogoutServerByID(9);
    Manager().DeleteExceptionLogoutServerByID(1);
    Manager().GetAllExceptionLogoutServer(listed);
    EXPECT_EQ(listed, (std::vector<CServerManager::StorageServerRef>{b}));
}

// ---- Stream-media servers -----------------------------------------------------

TEST_F(ServerManagerTest, CentralStreamMediaServersAreKeptAndAnnouncedRemoteOnesReplaced) {
    const auto central = Manager().CreateStreamMediaServer(StreamMedia(4));
    // Unlike a storage server, a held central stream-media server is not modified by a second
    // creation: the same entity comes back with its old name.
    EXPECT_EQ(Manager().CreateStreamMediaServer(StreamMedia(4, 0, "other")), central);
    EXPECT_EQ(central->GetName(), "relay") << "returned unchanged";

    const auto remote = Manager().CreateStreamMediaServer(StreamMedia(4, kRemoteSite));
    // At a remote site the second creation makes a new entity and puts it in the map; the test's
    // reference to the first one does not prevent that. Server 4 of the centre has its own key and
    // is not affected.
    const auto replacement = Manager().CreateStreamMediaServer(StreamMedia(4, kRemoteSite, "other"));
    EXPECT_NE(replacement, remote);
    EXPECT_EQ(Manager().FindStreamMediaServerByID(4, kRemoteSite), replacement);
    EXPECT_EQ(Manager().FindStreamMediaServerByID(4, 0), central);

    EXPECT_TRUE(Manager().DeleteStreamMediaServer(4, kRemoteSite));
    EXPECT_TRUE(Manager().DeleteStreamMediaServer(4, 0));
    EXPECT_FALSE(Manager().DeleteStreamMediaServer(4, 0));
    std::vector<CServerManager::StreamMediaServerRef> all(2);
    Manager().GetAllStreamMediaServers(all);
    EXPECT_TRUE(all.empty());
    // Just the central server's creation (2) and deletion (3) are heard; the remote creations,
    // replacement and deletion are silent.
    EXPECT_EQ(Heard(), (Events{{"manager", 2, 4}, {"manager", 3, 4}}));
}

TEST_F(ServerManagerTest, DownloadingAHeldCentralStreamMediaServerAsksNothing) {
    const auto central = Manager().CreateStreamMediaServer(StreamMedia(4));
    // The output starts out as server 5, so finding server 4 in it afterwards proves that the call
    // assigned it.
    CServerManager::StreamMediaServerRef out = Manager().CreateStreamMediaServer(StreamMedia(5));
    Wren::Base::Error::ErrorCode error;
    EXPECT_TRUE(Manager().AsynDownloadSMS(out, error, 4, 0));
    EXPECT_EQ(out, central);
    EXPECT_EQ(error.GetSubError(), 0);
}

// ---- Intelligent servers ------------------------------------------------------

TEST_F(ServerManagerTest, IntelligentServerNoticesNameTheirType) {
    for (const auto& server : {Intelligent(1, 1, 2), Intelligent(2, 2, 5), Intelligent(3, 0, 9)}) {
        Manager().CreateIntelligentServer(server);
    }
    Manager().CreateIntelligentServer(Intelligent(1, 1, 2, "renamed"));  // held: modified, not announced
    EXPECT_EQ(Manager().FindIntelligentServerByID(1)->GetName(), "renamed");
    // Server 4 was never created, so deleting it must add no event.
    for (const ID id : {1u, 2u, 3u, 4u}) {
        Manager().DeleteIntelligentServer(id);
    }
    // The event for the type comes before the general one: 4 or 5 for type 1, 6 or 7 for type 2,
    // then 8 for an addition or 9 for a deletion. Server 3 has type 0 and gets the general event
    // alone.
    EXPECT_EQ(Heard(), (Events{{"manager", 4, 1},
                               {"manager", 8, 1},
                               {"manager", 6, 2},
                               {"manager", 8, 2},
                               {"manager", 8, 3},
                               {"manager", 5, 1},
                               {"manager", 9, 1},
                               {"manager", 7, 2},
                               {"manager", 9, 2},
                               {"manager", 9, 3}}));
}

TEST_F(ServerManagerTest, IntelligentServerQueries) {
    EXPECT_FALSE(Manager().IsFaceRecognitionServerExist(Inventory::INTELLIGENT_SERVER_SUB_TYPE_ANY));
    // Created in descending order, so the check on ID order below cannot pass merely because of
    // the order of creation.
    Manager().CreateIntelligentServer(Intelligent(2, 2, 5));
    Manager().CreateIntelligentServer(Intelligent(1, 1, 2));
    EXPECT_TRUE(Manager().IsFaceRecognitionServerExist(Inventory::INTELLIGENT_SERVER_SUB_TYPE_ANY));
    // Sub type 5 belongs to server 2, whose type is 2, so the answer does not depend on type 1
    // alone.
    EXPECT_TRUE(Manager().IsFaceRecognitionServerExist(static_cast<Inventory::IntelligentServerSubType>(5)));
    EXPECT_FALSE(Manager().IsFaceRecognitionServerExist(static_cast<Inventory::IntelligentServerSubType>(1)));

    // Starts with one entry because this overload appends: one held plus two found makes three.
    // Callers who want a fresh result must clear the vector, as is done before the next query.
    std::vector<CServerManager::IntelligentServerRef> out{Manager().FindIntelligentServerByID(2)};
    Manager().GetAllIntelligentServers(out, Inventory::INTELLIGENT_SERVER_TYPE_ANY,
                                       Inventory::INTELLIGENT_SERVER_SUB_TYPE_ANY);
    ASSERT_EQ(out.size(), 3u) << "appended to what the vector held";
    EXPECT_EQ(out[1]->GetID(), 1u) << "in id order";
    out.clear();
    Manager().GetAllIntelligentServers(out, Inventory::INTELLIGENT_SERVER_TYPE_FACE,
                                       Inventory::INTELLIGENT_SERVER_SUB_TYPE_ANY);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->GetID(), 1u);

    // The map overload does clear its output: the prepared key 9 is gone and just the two held
    // servers remain.
    std::map<ID, CServerManager::IntelligentServerRef> map{{9, nullptr}};
    Manager().GetAllIntelligentServers(map);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.count(9), 0u);
}

// ---- Audit servers ------------------------------------------------------------

TEST_F(ServerManagerTest, AHeldAuditServerIsReturnedUnchanged) {
    const auto server = Manager().CreateAuditSystemServer(Audit(6));
    // The second description is dropped: the same entity is returned, its name stays "audit", and
    // no event follows. To change a held audit server, its own ModifyBasicInfo has to be called.
    EXPECT_EQ(Manager().CreateAuditSystemServer(Audit(6, "other")), server);
    EXPECT_EQ(server->GetName(), "audit");
    EXPECT_TRUE(Manager().DeleteAuditSystemServer(6));
    EXPECT_FALSE(Manager().DeleteAuditSystemServer(6));
    EXPECT_EQ(Heard(), (Events{{"manager", 10, 6}, {"manager", 11, 6}}));
}

// ---- Shutdown -----------------------------------------------------------------

TEST_F(ServerManagerTest, UninitManagerEmptiesEverythingQuietlyAndLogsOut) {
    // Fills every container the manager has accessors for, with server 1 both in the storage map
    // and in the exception-logout list, so a container missed by the shutdown shows up below.
    const auto storage = Manager().CreateStorageServer(Storage(1));
    storage->SetUserID(5);
    CreateRemoteServers(2);
    Manager().AddExceptionLogoutServer(storage);
    Manager().CreateStreamMediaServer(StreamMedia(4));
    Manager().CreateIntelligentServer(Intelligent(3, 1, 1));
    Manager().CreateAuditSystemServer(Audit(6));
    Forget();

    Manager().UninitManager();
    // Deleting servers one by one announces each of them; the shutdown removes them without an
    // event, although it still logs out the open session.
    EXPECT_EQ(Heard(), Events{});
    EXPECT_EQ(storage->GetUserID(), -1);
    std::vector<CServerManager::StorageServerRef> storages;
    Manager().GetAllStorageServers(storages);
    std::vector<CServerManager::StorageServerRef> listed;
    Manager().GetAllExceptionLogoutServer(listed);
    std::vector<CServerManager::StreamMediaServerRef> media;
    Manager().GetAllStreamMediaServers(media);
    std::map<ID, CServerManager::IntelligentServerRef> intelligent;
    Manager().GetAllIntelligentServers(intelligent);
    std::vector<CServerManager::AuditSystemServerRef> audit;
    Manager().GetAllAuditSystemServers(audit);
    EXPECT_TRUE(storages.empty() && listed.empty() && media.empty() && intelligent.empty() && audit.empty());
    EXPECT_TRUE(Manager().GetRemoteLoginKeys().empty());

    // The shutdown leaves the manager usable: a server with an ID held before is created and found
    // again.
    Manager().CreateStorageServer(Storage(1));
    EXPECT_TRUE(Manager().FindStorageServerByID(1, 0)) << "filled again by a later download";
}

}  // namespace
}  // namespace PhysicalServersTest
