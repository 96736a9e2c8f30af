#pragma once
// CPersonnelPoolManager: person searches and queries of the personnel pool,
// run one at a time on the manager's worker thread. UninitManager, at stop,
// waits for a running operation.

#include "Util/WorkerThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CPersonnelPoolManager : public Wren::Base::CSingleton<CPersonnelPoolManager> {
public:
    void InitManager();
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CPersonnelPoolManager>;
    CPersonnelPoolManager();
    virtual ~CPersonnelPoolManager() = default;

    CWorkerThread m_worker;
};

}  // namespace Inventory
