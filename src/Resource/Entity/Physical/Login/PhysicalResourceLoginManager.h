#pragma once
// CPhysicalResourceLoginManager: the logged-in devices and storage servers in
// a recency list of 2048, so that a login can free a slot before it starts.
// UninitManager, at stop, empties the list.
//
// Keys: devices and storage servers register {site, id, 0xFFFFFFFF, -1,
// category} (storage servers: category 3001). PrepareLoginDevice, while the
// list is full, refreshes entries whose fourth field is 11 and drops one
// other entry, logging out the central device it names when its fourth
// field is 0. No key of this library carries 0, so for the library's own
// logins the list is bookkeeping: a dropped entry's session stays open.
// A pass ends after each entry was looked at once, so a list of nothing
// but refreshable entries cannot hold a login up.
//
// Threads: every operation takes only the list's own lock, for its own
// duration; no lock is held while a device is logged out.

#include <cstddef>
#include <cstdint>

#include "Keystone/LRUAlgorithm.h"
#include "Keystone/MultiResourceKey.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

using MultiResourceKey = Keystone::MultiResourceKey;

class CPhysicalResourceLoginManager : public Wren::Base::CSingleton<CPhysicalResourceLoginManager> {
public:
    static constexpr std::size_t kLoginCapacity = 2048;
    // Fourth key fields PrepareLoginDevice tells apart.
    static constexpr std::int32_t kLogoutWhenDropped = 0;
    static constexpr std::int32_t kKeepWhenFull = 11;
    static constexpr std::int32_t kStorageServerType = 3001;

    // The keys devices and storage servers register with.
    static MultiResourceKey DeviceKey(ID site, ID device, std::int32_t category);
    static MultiResourceKey StorageServerKey(ID site, ID server);

    void InitManager();
    void UninitManager();

    // Makes room for one more login (see the head of this file).
    void PrepareLoginDevice();
    // Registers a successful login (now), as the most recent entry; a key
    // already held is only refreshed.
    void AddLoginedDevice(const MultiResourceKey& key);
    // Refreshes a held key; nothing for one not held.
    void UpdateLastUseTime(const MultiResourceKey& key);
    // Forgets a logged-out resource.
    void LogoutDevice(const MultiResourceKey& key);
    std::size_t GetLoginedCount() const;
    bool IsLogined(const MultiResourceKey& key) const;

private:
    friend class Wren::Base::CSingleton<CPhysicalResourceLoginManager>;
    CPhysicalResourceLoginManager();
    virtual ~CPhysicalResourceLoginManager() = default;

    Keystone::CLRUAlgorithm<MultiResourceKey> m_logined;
};

}  // namespace Inventory
