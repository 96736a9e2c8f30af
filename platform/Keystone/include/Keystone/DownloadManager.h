#pragma once
// The download framework: a manager that plans download objects and runs them
// on framework threads.
//
// CBaseDownloadManager is the base of the resource plug-in's download manager.
// The subclass plans the work by filling a list of CDownloadResourceObject in
// its Create...DownloadObjects slots; the framework runs the list through a
// CDownloadResource (DownloadResource.h says how a list runs and when it
// fails).
//
// Initial download.
//   InitManager()            resets the finished state: after it, and until
//                            the next AsynStartInitDownload has run to its
//                            end, IsAsynStartInitDownloadFinish() is false.
//                            It also forgets the client resource version
//                            (back to -1): a start is a full download.
//   AsynStartInitDownload()  returns at once. A framework thread calls
//                            CreateAsynInitDownloadObjects(list) (owner:
//                            GetAsynCDownloadResource()) and runs the
//                            objects; when they have ended the download counts
//                            as finished. An empty list finishes at once.
//   UninitManager()          resets the finished state, stops a change
//                            synchronisation in progress and waits for the
//                            framework thread.
// A new start (InitManager or AsynStartInitDownload) supersedes the download
// still running: that one stops before its next object, never reports itself
// finished, and is joined before the next framework thread is made. Only the
// latest start can report finished, so a caller polling the state after a
// restart never sees the previous download's end.
//
// Resource versions. The client's version (Get_Version()) is -1 until an
// initial download has succeeded. Before running a non-empty initial list the
// framework asks the server for its current version S through the change
// exchange of docs/standin-protocol.md; when every object of the list
// succeeded, the client's version becomes S. S is read before any list, so a
// change that lands while the lists are fetched is newer than S and comes
// with the next change synchronisation: the version kept is the one the
// server named for the whole exchange, never one taken from the records.
//
// Change synchronisation. StartSynResource(error) asks the server which type
// codes changed since the client's version V (the change exchange), offers
// them through GetLastUpdateTypes, has CreateSynDownloadObjects(list) (owner:
// GetUpdateCDownloadResource()) plan the objects, runs them on the calling
// thread and returns when they have ended. Only when the exchange and every
// object succeeded does the client's version move on to the S of that
// exchange; otherwise it stays at V, so the next synchronisation asks for the
// same changes again. Synchronisations do not overlap: a second call waits
// for the first.
//
// Each of InitManager, AsynStartInitDownload and UninitManager is recorded in
// the call journal as "CBaseDownloadManager::<operation>".
//
// A subclass must call UninitManager() before it is destroyed: the framework
// thread calls the subclass's virtual slots.
//
// Virtual slots, in order: destructor, UninitManager, InitManager,
// CreateInitDownloadObjects, CreateSynDownloadObjects,
// CreateAsynInitDownloadObjects.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Keystone/DownloadManagerObserver.h"
#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadResourceObject.h"
#include "Keystone/ResourceVersion.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Keystone {

class CBaseDownloadManager
    : public Wren::Base::CObserverableWrap<CBaseDownloadManager, CDownloadManagerObserver> {
public:
    // Bound of the test hook's wait.
    static constexpr std::chrono::milliseconds kDefaultWaitTimeout{10000};

    virtual ~CBaseDownloadManager();

    CBaseDownloadManager(const CBaseDownloadManager&) = delete;
    CBaseDownloadManager& operator=(const CBaseDownloadManager&) = delete;

    virtual void UninitManager();
    virtual void InitManager();
    // The planning slots. The framework's own versions plan nothing.
    virtual void CreateInitDownloadObjects(DownloadObjectList& objects);
    virtual void CreateSynDownloadObjects(DownloadObjectList& objects);
    virtual void CreateAsynInitDownloadObjects(DownloadObjectList& objects);

    void AsynStartInitDownload();
    // True once the initial download of the latest start has ended.
    bool IsAsynStartInitDownloadFinish() const;
    // How the initial download of the latest start went: false (with its
    // error) when it failed, was superseded or has not ended yet.
    bool GetAsynInitDownloadResult(Wren::Base::Error::ErrorCode& error) const;
    CDownloadResource* GetAsynCDownloadResource() const;

    bool StartSynResource(Wren::Base::Error::ErrorCode& error);
    // The type codes the latest change exchange named, in its order.
    void GetLastUpdateTypes(std::vector<int>& types) const;
    CDownloadResource* GetUpdateCDownloadResource() const;

    CResourceVersion* Get_Version() const;

    // Runs on the notification loop: hands the notice to every observer.
    void NotifyObserversEIT(const CDownloadManagerObserver::Param& param);

    // ---- Test hook --------------------------------------------------------
    // Waits until IsAsynStartInitDownloadFinish() is true; false on time-out.
    bool WaitForAsynInitDownloadFinish(std::chrono::milliseconds timeout = kDefaultWaitTimeout) const;

protected:
    CBaseDownloadManager();

private:
    // Supersedes the running download and resets the finished state; returns
    // the new start's generation.
    std::uint64_t BeginNewStart();
    bool IsCurrentStart(std::uint64_t generation) const;
    void FinishStart(std::uint64_t generation, const Wren::Base::Error::ErrorCode& result);
    void RunInitDownloadEIT(std::uint64_t generation);
    // Plans and runs one initial download; false with `error` when it failed.
    bool DownloadInitListEIT(std::uint64_t generation, Wren::Base::Error::ErrorCode& error);
    bool IsOnInitThread() const;
    // The lifecycle mutex is held by the caller.
    void JoinInitThreadLocked();

    const std::unique_ptr<CResourceVersion> m_version;
    const std::unique_ptr<CDownloadResource> m_asynResource;
    const std::unique_ptr<CDownloadResource> m_updateResource;

    std::mutex m_lifecycleMutex;  // serialises making and joining m_initThread
    std::thread m_initThread;     // guarded by m_lifecycleMutex

    mutable std::mutex m_stateMutex;  // guards the fields below
    mutable std::condition_variable m_finishedChanged;
    std::uint64_t m_generation = 0;
    bool m_finished = false;
    Wren::Base::Error::ErrorCode m_initResult;  // of the finished start

    std::mutex m_synMutex;  // one change synchronisation at a time
    mutable std::mutex m_updateTypesMutex;
    std::vector<int> m_lastUpdateTypes;  // guarded by m_updateTypesMutex
};

}  // namespace Keystone
