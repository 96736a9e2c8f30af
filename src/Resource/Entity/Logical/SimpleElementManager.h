#pragma once
// CSimpleElementManager: light lists of the doors and elevators of one site
// (type, id, name and site of each), fetched straight from the server without
// building element objects.
//
//   CSimpleElementManager::Instance().AddObserver(&observer);
//   CSimpleElementManager::Instance().SearchSimpleElementByWorkStation({1002, 1005}, site);
//   ... UpdateSimpleElementManagerState(state 1) ...
//   CSimpleElementManager::Instance().GetSimpleElements(out, {1002, 1005});
//
// The search runs on the manager's one worker thread, which asks the server
// for each type in turn, replaces the stored list of each type it has handled
// and then tells the observers (states in SimpleElementManagerObserver.h).
// A type other than 1002 and 1005 is stored as an empty list. The first
// failing request ends the search: observers get its error, later types are
// not handled, the lists stored so far stay. A new search waits for the
// running one; lists of types it does not ask for are kept.
//
// Threads: GetSimpleElements reads under the list lock from any thread; the
// worker writes under it; notices are delivered on the notification loop.
// The plug-in's stop sequence calls UninitManager.

#include <memory>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/SimpleElementManagerObserver.h"
#include "Resource/Entity/Logical/SimpleElementStruct.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct SimpleElementManagerData;

class CSimpleElementManager : public Wren::Base::CSingleton<CSimpleElementManager>,
                              public Wren::Base::CObserverableWrap<CSimpleElementManager, CSimpleElementManagerObserver>,
                              private Wren::Base::CNonThreadSafe {
public:
    using SimpleElementList = std::vector<std::shared_ptr<CSimpleElement>>;

    // Starts the search of `types` on `site`; false (nothing started) for the
    // site INVALID_ID. Waits for a search still running.
    bool SearchSimpleElementByWorkStation(const std::vector<comm_method::ResourceType>& types, ID site);
    // Replaces `out` by the stored lists of `types`, in that order (a type
    // asked twice appears twice; one never searched adds nothing).
    void GetSimpleElements(SimpleElementList& out, const std::vector<comm_method::ResourceType>& types) const;
    // Tells the observers that elements of `type` changed; the lists stay.
    void ElementUpdated(comm_method::ResourceType type);
    // Drops every list.
    void ClearData();
    // Drops every list and waits for the worker.
    void UninitManager();

    // The worker body: true when every type was handled.
    bool SearchSimpleElementByWorkStationEIT(const std::vector<comm_method::ResourceType>& types, ID site);
    void NotifyObserversEIT(const CSimpleElementManagerObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CSimpleElementManager>;
    CSimpleElementManager();
    virtual ~CSimpleElementManager();

    void QueueNotice(const SimpleElementManagerObserverParam& record);

    const std::shared_ptr<SimpleElementManagerData> m_data;
};

}  // namespace Inventory
