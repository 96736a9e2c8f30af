#pragma once
// CPhysicalResourceLoginImpl: lets another plug-in log in a batch of
// encoding devices and storage servers on a worker thread of its own, with
// one notice per resource, or log in one resource (or the storage of one
// camera) on its own thread. Nothing inside the library creates it.
//
//   CPhysicalResourceLoginImpl worker;
//   worker.AddObserver(&myObserver);
//   worker.AddLoginResources({device, server});  // states 1 or 2 each, then 3
//
// A new batch replaces the one before: the running worker is stopped first
// (the resource it is logging in finishes), so no resource is logged in
// twice for one call and every batch ends with one state 3 or 4.
// InterruptLogin takes effect between two resources (state 4).
//
// Threads: the starting and stopping members may come from any thread; the
// worker thread is joined and replaced under a mutex of its own. Logins take
// the entities' own login locks. Notices arrive on the notification loop.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/Physical/Login/PhysicalResourceLoginRecords.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// Implemented by the calling plug-ins; called on the notification loop.
class CPhysicalResourceLoginImplObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CPhysicalResourceLoginImplObserverParam>;
    virtual void UpdatePhysicalResourceLoginState(const Param& param) = 0;

protected:
    ~CPhysicalResourceLoginImplObserver() = default;
};

// The worker's state, shared with its thread.
struct PhysicalResourceLoginImplData {
    mutable boost::shared_mutex resources_mutex;
    std::vector<PhysicalResourceParam> resources;
    std::atomic<bool> interrupt{false};
    std::mutex thread_mutex;  // guards the join and replacement of `worker`
    std::thread worker;
};

class CPhysicalResourceLoginImpl
    : public Wren::Base::CObserverableWrap<CPhysicalResourceLoginImpl, CPhysicalResourceLoginImplObserver>,
      private Wren::Base::CNonThreadSafe {
public:
    CPhysicalResourceLoginImpl();
    // Stops the worker and forgets the resources.
    virtual ~CPhysicalResourceLoginImpl();
    CPhysicalResourceLoginImpl(const CPhysicalResourceLoginImpl&) = delete;
    CPhysicalResourceLoginImpl& operator=(const CPhysicalResourceLoginImpl&) = delete;

    // Logs the resources in on a new worker (see the head of this file);
    // false, with last error (2, 20, 3), for an empty list. Empty pointers
    // are skipped.
    bool AddLoginResources(const std::vector<std::shared_ptr<CPhysicalResourceParam>>& resources);
    void InterruptLogin();
    void ResetInterrupt();
    // Interrupts and waits for the worker; the flag is clear afterwards.
    void StopLogin();

    // Logs one resource in on the calling thread.
    void SyncLoginResource(Wren::Base::Error::ErrorCode& err, long long& userId, unsigned long long& cloudId,
                           std::string& name, const std::shared_ptr<CPhysicalResourceParam>& resource);
    // Logs in what holds the recordings of a camera: the storage server of
    // media types 1, 4, 5 and 10, else the camera's encoding device. Fills
    // `result` (a new one when empty); true when the login succeeded.
    bool SynLoginStorage(std::shared_ptr<CPhysicalResourceLoginResult>& result,
                         const std::shared_ptr<CStorageLoginParam>& param);

    // The login of one resource. An unknown resource fails with (2, 20, 3);
    // a device no longer in the model with (20, 2).
    void LoginingImpl(Wren::Base::Error::ErrorCode& err, long long& userId, unsigned long long& cloudId,
                      std::string& name, const PhysicalResourceParam& resource);
    // The worker thread's body.
    void LoginingEIT();

    void NotifyObserversEIT(const CPhysicalResourceLoginImplObserver::Param& param);

private:
    void StopWorker();
    void Announce(PhysicalResourceLoginImplObserverStates::StateType state,
                  std::shared_ptr<CPhysicalResourceLoginResult> result = nullptr);

    const std::shared_ptr<PhysicalResourceLoginImplData> m_data;
};

}  // namespace Inventory
