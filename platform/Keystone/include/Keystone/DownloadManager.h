#pragma once
// The download framework: a manager that plans download objects and runs them
// on framework threads.
//
// CBaseDownloadManager is the base of the resource plug-in's download manager.
// The subclass plans the work by filling a list of CDownloadResourceObject in
// its Create...DownloadObjects slots; the framework runs the list.
//
// Initial download.
//   InitManager()            resets the finished state: after it, and until
//                            the next AsynStartInitDownload has run to its
//                            end, IsAsynStartInitDownloadFinish() is false.
//   AsynStartInitDownload()  returns at once. A framework thread calls
//                            CreateAsynInitDownloadObjects(list) and runs the
//                            objects; when they have ended the download counts
//                            as finished. An empty list finishes at once.
//   UninitManager()          resets the finished state and waits for the
//                            framework thread.
// A new start (InitManager or AsynStartInitDownload) supersedes the download
// still running: that one stops before its next object, never reports itself
// finished, and is joined before the next framework thread is made. Only the
// latest start can report finished, so a caller polling the state after a
// restart never sees the previous download's end.
//
// Each of the three operations is recorded in the call journal as
// "CBaseDownloadManager::<operation>".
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

namespace Keystone {

class CDownloadResource;

// One unit of download work: fetches one kind of resource and applies it.
// Virtual slots, in order: destructor, DownloadEIT.
class CDownloadResourceObject {
public:
    // `owner` is the resource that runs the object; the flag's use belongs to
    // the framework.
    CDownloadResourceObject(CDownloadResource* owner, int clientVersion, bool flag);
    virtual ~CDownloadResourceObject();

    CDownloadResourceObject(const CDownloadResourceObject&) = delete;
    CDownloadResourceObject& operator=(const CDownloadResourceObject&) = delete;

    // Called once per run on a framework thread.
    virtual void DownloadEIT() = 0;

    int GetClientVersion() const { return m_clientVersion; }
    CDownloadResource* GetOwner() const { return m_owner; }
    bool GetFlag() const { return m_flag; }

private:
    CDownloadResource* const m_owner;
    const int m_clientVersion;
    const bool m_flag;
};

using DownloadObjectList = std::vector<std::shared_ptr<CDownloadResourceObject>>;

class CBaseDownloadManager {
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
    void FinishStart(std::uint64_t generation);
    void RunInitDownloadEIT(std::uint64_t generation);
    bool IsOnInitThread() const;
    // The lifecycle mutex is held by the caller.
    void JoinInitThreadLocked();

    std::mutex m_lifecycleMutex;  // serialises making and joining m_initThread
    std::thread m_initThread;     // guarded by m_lifecycleMutex

    mutable std::mutex m_stateMutex;  // guards the two fields below
    mutable std::condition_variable m_finishedChanged;
    std::uint64_t m_generation = 0;
    bool m_finished = false;
};

}  // namespace Keystone
