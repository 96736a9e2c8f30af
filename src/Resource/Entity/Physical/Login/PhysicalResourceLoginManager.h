#pragma once
// CPhysicalResourceLoginManager: the logged-in devices and storage servers in
// a recency list of 2048, so that a login can free a slot before it starts.
// UninitManager, at stop, empties the list.

#include <cstddef>
#include <cstdint>

#include "Keystone/LRUAlgorithm.h"
#include "Keystone/MultiResourceKey.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

using MultiResourceKey = Keystone::MultiResourceKey;

class CPhysicalResourceLoginManager : public Wren::Base::CSingleton<CPhysicalResourceLoginManager> {
public:
    static constexpr std::size_t kLoginCapacity = 2048;

    void InitManager();
    void UninitManager();

    // Registers a successful login (now), as the most recent entry.
    void AddLoginedDevice(const MultiResourceKey& key);
    // Forgets a logged-out resource.
    void LogoutDevice(const MultiResourceKey& key);
    std::size_t GetLoginedCount() const;

private:
    friend class Wren::Base::CSingleton<CPhysicalResourceLoginManager>;
    CPhysicalResourceLoginManager();
    virtual ~CPhysicalResourceLoginManager() = default;

    Keystone::CLRUAlgorithm<MultiResourceKey> m_logined;
};

}  // namespace Inventory
