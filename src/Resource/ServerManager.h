#pragma once
// CServerManager: the process-wide store of the storage, stream-media,
// intelligent and audit servers. InitManager does nothing; UninitManager
// empties the store at shutdown, after which a later download fills it again.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CServerManager : public Wren::Base::CSingleton<CServerManager> {
public:
    void InitManager();
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CServerManager>;
    CServerManager() = default;
    virtual ~CServerManager() = default;
};

}  // namespace Inventory
