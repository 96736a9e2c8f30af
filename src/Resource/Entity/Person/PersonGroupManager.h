#pragma once
// CPersonGroupManager: searches of person groups, persons, visitor groups and
// visitors, run one at a time on the manager's worker thread. UninitManager,
// at stop, waits for a running search.

#include "Util/WorkerThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CPersonGroupManager : public Wren::Base::CSingleton<CPersonGroupManager> {
public:
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CPersonGroupManager>;
    CPersonGroupManager();
    virtual ~CPersonGroupManager();

    CWorkerThread m_worker;
};

}  // namespace Inventory
