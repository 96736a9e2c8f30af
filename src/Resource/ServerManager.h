#pragma once
// CServerManager: the process-wide store of the storage, stream-media,
// intelligent and audit servers. InitManager does nothing; UninitManager
// empties the store at shutdown, after which a later download fills it again.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Physical/Servers/StorageServer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CServerManager : public Wren::Base::CSingleton<CServerManager> {
public:
    void InitManager();
    void UninitManager();

    // Gives the storage server (site, server) these login parameters; when
    // none is held, creates one with them, of the record-server type the
    // medium maps to. An empty pointer changes nothing.
    void SetServerLoginParam(const std::shared_ptr<CLoginParam>& login, ID server, ID site, StorageMediaType media);
    // The storage server held for that site and id, or an empty reference.
    Wren::Base::CScopedRefptr<CStorageServer> FindStorageServerByID(ID site, ID server) const;
    // Adds a storage server for a description whose (site, id) is not held;
    // a held one is returned as it is.
    Wren::Base::CScopedRefptr<CStorageServer> CreateStorageServer(const StorageServerStruct& description);
    // The storage server of the site logged in with this SDK handle, or an
    // empty reference.
    Wren::Base::CScopedRefptr<CStorageServer> FindStorageServerByUserID(std::int64_t userId, ID site) const;

    // Servers logged out because the SDK reported their connection lost, to
    // be logged in again later; a server already listed (same entity id) is
    // not listed twice. An empty reference changes nothing.
    void AddExceptionLogoutServer(const Wren::Base::CScopedRefptr<CStorageServer>& server);
    void GetAllExceptionLogoutServer(std::vector<Wren::Base::CScopedRefptr<CStorageServer>>& out) const;

private:
    friend class Wren::Base::CSingleton<CServerManager>;
    CServerManager() = default;
    virtual ~CServerManager() = default;

    // Storage servers by (site, server id).
    mutable boost::shared_mutex m_storageMutex;
    std::map<std::pair<ID, ID>, Wren::Base::CScopedRefptr<CStorageServer>> m_storageServers;

    mutable boost::shared_mutex m_exceptionMutex;
    std::vector<Wren::Base::CScopedRefptr<CStorageServer>> m_exceptionLogoutServers;
};

}  // namespace Inventory
