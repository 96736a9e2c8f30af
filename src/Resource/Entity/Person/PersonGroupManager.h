#pragma once
// CPersonGroupManager: searches of person groups, of the persons in them, of
// visitor groups and of visitors, for the other plug-ins.
//
// A plug-in starts a search, receives one notice on the notification loop
// when it has ended (CPersonGroupManagerObserver), and then reads the result
// through a getter. The manager keeps the result of the last successful
// search of each kind; a failed search leaves the previous one readable.
//
// Searches run one at a time on the manager's worker thread: each starter
// first waits for the previous search, so searches end, and their notices
// are queued, in the order they were started. The starters are meant to be
// called from one thread; the worker's own lock keeps a start and the stop
// sequence's UninitManager from racing all the same. UninitManager, at stop,
// empties the group and person lists and waits for a running search.

#include <memory>
#include <vector>

#include "Resource/Entity/Person/PersonGroupStruct.h"
#include "Resource/Entity/Person/VisitorStruct.h"
#include "Util/WorkerThread.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CPersonGroupManager : public Wren::Base::CSingleton<CPersonGroupManager>,
                            public Wren::Base::CObserverableWrap<CPersonGroupManager, CPersonGroupManagerObserver>,
                            public Wren::Base::CNonThreadSafe {
public:
    // Group search; notice 1 or 2 carrying the criteria's parent_group_id.
    // False, starting nothing, only for a null criteria pointer.
    bool SearchPersonGroup(const std::shared_ptr<CSearchPersonGroupParam>& param);
    // Person search in groups; notice 3 or 4. False, starting nothing, for a
    // null criteria pointer.
    bool SearchPersons(const std::shared_ptr<CSearchPersonParam>& param);
    // Group search, then (when it succeeded) person search; notice 6, or 7
    // when either step failed. False, starting nothing, when either criteria
    // pointer is null.
    bool SearchGroupAndPersons(const std::shared_ptr<CSearchPersonGroupParam>& group_param,
                               const std::shared_ptr<CSearchPersonParam>& person_param);
    // Visitor-group search; notice 8 or 9. A null pointer starts nothing.
    void SearchVisitorGroup(const std::shared_ptr<CVisitorGroupParam>& param);
    // Visitor search; notice 10 or 11 carrying the criteria's group_id. A
    // null pointer starts nothing.
    void SearchVisitor(const std::shared_ptr<CVisitorParam>& param);

    // Each getter hands out the last successful result of its kind. The
    // group and person results are new wrappers around copies.
    void GetSearchGroupResult(std::shared_ptr<CSearchGroupResult>& out) const;
    void GetSearchPersonResult(std::shared_ptr<CSearchPersonResult>& out) const;
    // The groups themselves (shared with later callers, not copied).
    void GetSearchVisitorGroupResult(std::vector<std::shared_ptr<CVisitorGroup>>& out) const;
    // The result object itself; empty before the first successful search.
    void GetSearchVisitorResult(std::shared_ptr<CSearchVisitorResult>& out) const;

    void UninitManager();

    // Runs on the notification loop.
    void NotifyObserversEIT(const CPersonGroupManagerObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CPersonGroupManager>;
    struct PersonGroupManagerData;

    CPersonGroupManager();
    virtual ~CPersonGroupManager();

    // Worker bodies, each on its own copy of the criteria.
    void SearchGroupEIT(const SearchPersonGroupParam& param);
    void SearchPersonEIT(const SearchPersonParam& param);
    void SearchGroupAndPersonsEIT(const SearchPersonGroupParam& group_param, const SearchPersonParam& person_param);
    void SearchVisitorGroupEIT(const VisitorGroupParam& param);
    void SearchVisitorEIT(const VisitorParam& param);

    // One step each: true on success, the request's error in `error`
    // otherwise (the stored result is then left as it was).
    bool SearchGroupInner(const SearchPersonGroupParam& param, Wren::Base::Error::ErrorCode& error);
    bool SearchPersonInner(const SearchPersonParam& param, Wren::Base::Error::ErrorCode& error);
    bool SearchVisitorGroupSyncFunc(std::vector<std::shared_ptr<CVisitorGroup>>& out,
                                    Wren::Base::Error::ErrorCode& error,
                                    const std::shared_ptr<CVisitorGroupParam>& param);
    bool SearchVisitorSyncFunc(std::shared_ptr<CSearchVisitorResult>& out, Wren::Base::Error::ErrorCode& error,
                               const std::shared_ptr<CVisitorParam>& param);

    void QueueNotice(PersonGroupManagerObserverStates::State state, ID group_id,
                     const Wren::Base::Error::ErrorCode& error = Wren::Base::Error::ErrorCode());

    std::shared_ptr<PersonGroupManagerData> m_data;
    CWorkerThread m_worker;
};

}  // namespace Inventory
