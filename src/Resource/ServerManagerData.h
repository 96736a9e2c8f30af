#pragma once
// The inside of CServerManager, shared by its source files: one map per
// server kind, each with its own lock, the recency list of remote login-only
// storage servers and the exception-logout list.

#include <map>
#include <memory>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Keystone/LRUAlgorithm.h"
#include "Resource/ServerManager.h"

namespace Inventory {

struct ServerManagerData {
    using Storage = std::map<ResourceKey, CServerManager::StorageServerRef>;
    using StreamMedia = std::map<ResourceKey, CServerManager::StreamMediaServerRef>;
    using Intelligent = std::map<ID, CServerManager::IntelligentServerRef>;
    using Audit = std::map<ID, CServerManager::AuditSystemServerRef>;

    mutable boost::shared_mutex intelligentMutex;
    Intelligent intelligent;

    mutable boost::shared_mutex storageMutex;
    Storage storage;

    mutable boost::shared_mutex streamMediaMutex;
    StreamMedia streamMedia;

    mutable boost::shared_mutex auditMutex;
    Audit audit;

    // Keys enter and leave only under storageMutex held exclusively.
    Keystone::CLRUAlgorithm<ResourceKey> remoteLogins{CServerManager::kRemoteLoginCapacity};

    mutable boost::shared_mutex exceptionMutex;
    std::vector<CServerManager::StorageServerRef> exceptionLogouts;
};

namespace details {

using SharedLock = boost::shared_lock<boost::shared_mutex>;
using UniqueLock = boost::unique_lock<boost::shared_mutex>;

// Every key of the server maps and of the recency list carries this type.
inline constexpr comm_method::ResourceType kServerKeyType = comm_method::RESOURCE_CAMERA;

inline ResourceKey ServerKey(ID site, ID id, const std::string& guid = std::string()) {
    return ResourceKey(site, id, kServerKeyType, guid);
}

// Replaces `out` with a reference to every value of `map` that `keep`
// accepts, in key order, under the map's shared lock.
template <typename Map, typename Ref, typename Keep>
void CollectServers(const Map& map, boost::shared_mutex& mutex, std::vector<Ref>& out, Keep keep) {
    out.clear();
    SharedLock lock(mutex);
    for (const auto& entry : map) {
        if (keep(entry.first, entry.second)) {
            out.push_back(entry.second);
        }
    }
}

}  // namespace details
}  // namespace Inventory
