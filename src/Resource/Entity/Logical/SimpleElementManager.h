#pragma once
// CSimpleElementManager: light lists of the doors and elevators of one site,
// fetched on the manager's worker thread. UninitManager, at stop, waits for
// a running search.

#include "Util/WorkerThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CSimpleElementManager : public Wren::Base::CSingleton<CSimpleElementManager> {
public:
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CSimpleElementManager>;
    CSimpleElementManager();
    virtual ~CSimpleElementManager() = default;

    CWorkerThread m_worker;
};

}  // namespace Inventory
