#pragma once
// The units of work of the download framework.
//
// CDownloadResourceObject  fetches one kind of resource. The framework calls
//                          its DownloadEIT() once per run, on a download
//                          worker thread. The object reports its outcome with
//                          ResultCallback(error) and applies what it fetched
//                          through a CBaseWorkSynchObject, either in place or
//                          handed to the framework's work thread through
//                          GetWorkThreadSynch(); whoever applies it calls the
//                          function GetSynchResultCallback() gave, once.
//                          The two reports may come in either order.
// CBaseWorkSynchObject     applies one downloaded list (ExecInWorkThread).
// CWorkThreadSynch         hands a synch object to the framework's work
//                          thread (PostToWorkThread).
//
// A run of an object has ended when DownloadEIT has returned and every synch
// object it handed over with `holdRun` has been applied. An object that
// returns without calling ResultCallback counts as failed.
//
// The reports of one run stay with that run: a callback called after its run
// ended, or an object run again, never mixes the two runs' reports. An
// object called outside any download resource (a test calling DownloadEIT
// directly) keeps its reports for GetReportedResult and
// GetSynchResultCount.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "WrenBase/Error.h"

namespace Keystone {

class CDownloadResource;

namespace details {
class CDownloadRun;
}

// Applies one downloaded list. Virtual slots, in order: destructor,
// ExecInWorkThread.
class CBaseWorkSynchObject {
public:
    explicit CBaseWorkSynchObject(int clientVersion = 0) : m_clientVersion(clientVersion) {}
    virtual ~CBaseWorkSynchObject() = default;

    CBaseWorkSynchObject(const CBaseWorkSynchObject&) = delete;
    CBaseWorkSynchObject& operator=(const CBaseWorkSynchObject&) = delete;

    virtual void ExecInWorkThread() = 0;

    int GetClientVersion() const { return m_clientVersion; }

private:
    const int m_clientVersion;
};

// Hands synch objects to the framework's work thread on behalf of one run.
class CWorkThreadSynch {
public:
    explicit CWorkThreadSynch(std::shared_ptr<details::CDownloadRun> run);

    // Queues synch->ExecInWorkThread() on the work thread and returns at once.
    // With `holdRun` the run does not end before the synch object has been
    // applied. False, queueing nothing, for a null synch object.
    virtual bool PostToWorkThread(std::shared_ptr<CBaseWorkSynchObject> synch, bool holdRun);
    virtual ~CWorkThreadSynch();

    CWorkThreadSynch(const CWorkThreadSynch&) = delete;
    CWorkThreadSynch& operator=(const CWorkThreadSynch&) = delete;

private:
    const std::shared_ptr<details::CDownloadRun> m_run;
};

// Virtual slots, in order: destructor, DownloadEIT.
class CDownloadResourceObject {
public:
    // `owner` is the resource that runs the object; the flag's use belongs to
    // the framework (it is kept, and read back with GetFlag).
    CDownloadResourceObject(CDownloadResource* owner, int clientVersion, bool flag);
    virtual ~CDownloadResourceObject();

    CDownloadResourceObject(const CDownloadResourceObject&) = delete;
    CDownloadResourceObject& operator=(const CDownloadResourceObject&) = delete;

    // Called once per run on a framework thread.
    virtual void DownloadEIT() = 0;

    int GetClientVersion() const { return m_clientVersion; }
    CDownloadResource* GetOwner() const { return m_owner; }
    bool GetFlag() const { return m_flag; }

    // Reports the outcome of the current run; a second report of the same run
    // is ignored.
    void ResultCallback(const Wren::Base::Error::ErrorCode& error);
    // The function the apply step calls once per run, after applying.
    std::function<void()> GetSynchResultCallback() const;
    // The synchroniser of the current run.
    std::shared_ptr<CWorkThreadSynch> GetWorkThreadSynch() const;

    // The current (or last) run's report, if any; how often its synch result
    // callback was called.
    std::optional<Wren::Base::Error::ErrorCode> GetReportedResult() const;
    int GetSynchResultCount() const;

private:
    friend class CDownloadResource;

    // Starts a new run's bookkeeping and returns it.
    std::shared_ptr<details::CDownloadRun> BeginRun();
    std::shared_ptr<details::CDownloadRun> CurrentRun() const;

    CDownloadResource* const m_owner;
    const int m_clientVersion;
    const bool m_flag;

    mutable std::mutex m_runMutex;
    std::shared_ptr<details::CDownloadRun> m_run;  // guarded by m_runMutex
};

}  // namespace Keystone
