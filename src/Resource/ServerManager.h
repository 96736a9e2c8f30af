#pragma once
// CServerManager: the process-wide store of the storage (recording),
// stream-media, intelligent and audit servers.
//
// The download engine's server factory creates, modifies and deletes the
// servers of the central site; the cameras give the storage servers of any
// site their playback login parameters, which creates a login-only server
// when none is held; the SDK exception hub lists storage servers that lost
// their connection for the re-login thread. Additions and removals are
// announced (ServerManagerObserver.h) on the notification loop, after the
// map's lock is released.
//
// Remote sites' login-only storage servers are kept in a recency list of
// kRemoteLoginCapacity: creating one more logs out and drops the least
// recently used. Reading such a server through its session getters makes it
// the most recent. Servers of the central site never count.
//
// Removed servers are released late, by a delayed destroy task on the
// notification loop, so a holder keeps a live object. InitManager does
// nothing; UninitManager empties the store at shutdown without notices,
// after which a later download fills it again.
//
// Threads: each map and the exception-logout list have their own
// reader-writer lock (shared for lookups, exclusive for edits); no operation
// holds two map locks. The recency list's lock is taken inside the storage
// map's lock, never the other way: keys enter and leave the list only under
// the storage lock held exclusively, and UpdateServerLastUseTime holds it
// shared, so the list names exactly the remote login-only servers held. The
// manager therefore never calls a storage server's use-marking getters while
// it holds that lock. A deleted or evicted server leaves the map first and
// is logged out after the lock is released: the SDK logout blocks.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/ResourceKey.h"
#include "Resource/Entity/IBasePublicDef/StorageServerStruct.h"
#include "Resource/Entity/Physical/Servers/AuditSystemServer.h"
#include "Resource/Entity/Physical/Servers/IntelligentServer.h"
#include "Resource/Entity/Physical/Servers/StorageServer.h"
#include "Resource/Entity/Physical/Servers/StreamMediaServer.h"
#include "Resource/ServerManagerObserver.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct ServerManagerData;

class CServerManager : public Wren::Base::CSingleton<CServerManager>,
                       public Wren::Base::CObserverableWrap<CServerManager, CServerManagerObserver>,
                       public ServerManagerObserverStates {
public:
    using StorageServerRef = Wren::Base::CScopedRefptr<CStorageServer>;
    using StreamMediaServerRef = Wren::Base::CScopedRefptr<CStreamMediaServer>;
    using IntelligentServerRef = Wren::Base::CScopedRefptr<CIntelligentServer>;
    using AuditSystemServerRef = Wren::Base::CScopedRefptr<CAuditSystemServer>;

    static constexpr std::size_t kRemoteLoginCapacity = 128;

    void InitManager();
    void UninitManager();

    // --- Storage servers --------------------------------------------------------
    // The server of the description: a held one (by site and id, or by GUID
    // for a GUID-only cloud server: id INVALID_ID, type 5) takes the
    // description over (ModifyBasicInfo); otherwise a new one is stored under
    // (site, id, GUID) and announced (state 0; not for a GUID-only one).
    StorageServerRef CreateStorageServer(const StorageServerStruct& description);
    // The same for the wrapped record; null for a null pointer.
    StorageServerRef CreateStorageServer(const std::shared_ptr<CStorageServerStruct>& description);
    // A new login-only server (empty name, new GUID), not announced; for a
    // remote site it enters the recency list, evicting the least recent one
    // when the list is full.
    StorageServerRef CreateStorageServer(ID site, ID id, const std::shared_ptr<CLoginParam>& login,
                                         RecordServerType type);
    // The server stored under (site, id) without a GUID, or an empty reference.
    StorageServerRef FindStorageServerByID(ID server, ID site) const;
    // The first server in key order with that GUID; `site` is not looked at.
    StorageServerRef FindStorageServerByGUID(const std::string& guid, ID site = kHostWorkstationID) const;
    // The server of the site logged in with this SDK session id, or an empty
    // reference.
    StorageServerRef FindStorageServerByUserID(std::int64_t userId, ID site) const;
    // The servers of the site (only the permitted ones with `permittedOnly`).
    bool FindStorageServerByWorkStationID(std::vector<StorageServerRef>& out, ID site, bool permittedOnly) const;
    bool GetAllStorageServers(std::vector<StorageServerRef>& out) const;
    bool GetStorageServersByType(std::vector<StorageServerRef>& out, RecordServerType type) const;
    // The servers of the site and type (only the permitted ones with
    // `permittedOnly`).
    bool GetStorageServerStructsByType(std::vector<StorageServerRef>& out, RecordServerType type, ID site,
                                       bool permittedOnly) const;
    // The first NVR sub-system in key order, or an empty reference.
    StorageServerRef GetNvrSubsystem() const;
    // Logs the server (site, id) out, drops it and announces it (state 1);
    // false when it is not held.
    bool DeleteStorageServer(ID site, ID id);
    // Drops every storage server of the site, without logout or notice.
    void DeleteStorageServersByWorkstationID(ID site);
    // Gives the storage server (site, server) these login parameters (only
    // address, port and credentials); when none is held, creates a
    // login-only one of the record-server type the medium maps to. An empty
    // pointer changes nothing.
    void SetServerLoginParam(const std::shared_ptr<CLoginParam>& login, ID site, ID server, StorageMediaType media);
    // Marks a remote site's login-only server as just used; nothing for site 0.
    void UpdateServerLastUseTime(ID site, ID id);

    // Servers logged out because the SDK reported their connection lost, to
    // be logged in again later; a server already listed (same entity id) is
    // not listed twice. An empty reference changes nothing.
    void AddExceptionLogoutServer(const StorageServerRef& server);
    // Replaces `out` with the list.
    void GetAllExceptionLogoutServer(std::vector<StorageServerRef>& out) const;
    void DeleteExceptionLogoutServerByID(ID id);

    // --- Stream-media servers ---------------------------------------------------
    // Central site: a held server is returned unchanged, a new one announced
    // (state 2). Other sites: replaces what the key held, not announced.
    StreamMediaServerRef CreateStreamMediaServer(const StreamMediaServerStruct& description);
    StreamMediaServerRef FindStreamMediaServerByID(ID id, ID site) const;
    bool GetAllStreamMediaServers(std::vector<StreamMediaServerRef>& out) const;
    // Drops it (state 3 for the central site); false when not held.
    bool DeleteStreamMediaServer(ID id, ID site);
    // The stream-media server `id` of `site`: a held central one at once,
    // else fetched from the site (on the calling thread) and stored. False,
    // with `out` empty and the request's error in `error`, when the fetch
    // fails.
    bool AsynDownloadSMS(StreamMediaServerRef& out, Wren::Base::Error::ErrorCode& error, int id, int site);

    // --- Intelligent servers ----------------------------------------------------
    // A held server takes the description over; a new one is announced (4 for
    // server type 1, 6 for type 2, then 8).
    void CreateIntelligentServer(const IntelligentServerStruct& description);
    void ModifyIntelligentServer(const IntelligentServerStruct& description);
    IntelligentServerRef FindIntelligentServerByID(ID id) const;
    // Drops it (5 for server type 1, 7 for type 2, then 9); nothing when not held.
    void DeleteIntelligentServer(ID id);
    // Appends, in id order, the servers of that type (0: any) and sub type
    // (INTELLIGENT_SERVER_SUB_TYPE_ANY: any) to what `out` holds.
    bool GetAllIntelligentServers(std::vector<IntelligentServerRef>& out, IntelligentServerType type,
                                  IntelligentServerSubType subType) const;
    // Replaces `out` with a copy of the map.
    void GetAllIntelligentServers(std::map<ID, IntelligentServerRef>& out) const;
    // Any server for INTELLIGENT_SERVER_SUB_TYPE_ANY, else one of that sub type.
    bool IsFaceRecognitionServerExist(IntelligentServerSubType subType) const;

    // --- Audit servers ----------------------------------------------------------
    // A held server is returned unchanged; a new one is announced (state 10).
    AuditSystemServerRef CreateAuditSystemServer(const AuditSystemServerStruct& description);
    AuditSystemServerRef FindAuditSystemServerByID(ID id) const;
    bool GetAllAuditSystemServers(std::vector<AuditSystemServerRef>& out) const;
    // Drops it (state 11); false when not held.
    bool DeleteAuditSystemServer(ID id);

    void NotifyObserversEIT(const CServerManagerObserver::Param& param);

    // The keys of the recency list of remote login-only servers, most recent
    // first (for diagnostics and tests).
    std::vector<ResourceKey> GetRemoteLoginKeys() const;

private:
    friend class Wren::Base::CSingleton<CServerManager>;
    CServerManager();
    virtual ~CServerManager();

    void QueueNotice(ServerManagerObserverStates::State state, ID id);
    // Logs out a storage server already taken out of the map and posts its
    // destroy task; called with no lock held.
    static void LogoutRemoved(StorageServerRef server);

    const std::shared_ptr<ServerManagerData> m_data;
};

}  // namespace Inventory
