// The business library's download framework: how a resource runs its list
// and judges it, the work-thread hand-over, the change synchronisation and
// the client resource version it keeps, and the observers.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AreaTestSupport.h"
#include "Keystone/DownloadManager.h"
#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadWorkThread.h"
#include "support/FakeTransport.h"
#include "support/NotifyLoop.h"

namespace AreaDownloadTest {
namespace {

using Keystone::CDownloadResource;
using Keystone::DownloadObjectList;
using Keystone::DownloadFrameworkError::kNotReported;
using Keystone::DownloadFrameworkError::kObjectFailed;
using Keystone::DownloadFrameworkError::kStopped;
using InventoryTest::FakeAnswer;
using Wren::Base::Error::ErrorCode;
using namespace std::chrono_literals;

// A gate a thread waits at until the test opens it (bounded).
class CGate {
public:
    // The flag is set under the mutex and never cleared, so a gate serves one use: a Pass that
    // comes after Open finds m_open true and returns without waiting.
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Records the arrival before it waits, so that WaitArrived can tell the thread has come this
    // far. Arrival and opening share one condition variable, hence notify_all and a predicate for
    // each wait. The result of the wait is dropped: after 5 s the thread goes on even if nobody
    // opened the gate.
    void Pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, 5s, [this] { return m_open; });
    }
    // Returns false when no thread has arrived within 5 s, so the caller has to check the result
    // before it relies on the other thread being held.
    bool WaitArrived() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [this] { return m_arrived; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_arrived = false;
};

// A download object whose DownloadEIT runs `body`.
class CScriptedObject : public Keystone::CDownloadResourceObject {
public:
    CScriptedObject(CDownloadResource* owner, std::function<void(CScriptedObject&)> body, int version = -1)
        : CDownloadResourceObject(owner, version, true), m_body(std::move(body)) {}
    // The body gets the object as an argument, so it can report through it without capturing a
    // shared_ptr to its own owner, which would keep the object alive for ever.
    void DownloadEIT() override { m_body(*this); }

private:
    std::function<void(CScriptedObject&)> m_body;
};

// Reports `sub` and applies in place, recording its place in `order`.
std::shared_ptr<CScriptedObject> Reporting(CDownloadResource* owner, int sub, std::vector<int>* order = nullptr,
                                           int tag = 0) {
    // Captures by copy because the parameters are gone when the object runs. `order` is copied as
    // a pointer, so the vector it points to must outlive the run.
    return std::make_shared<CScriptedObject>(owner, [=](CScriptedObject& self) {
        if (order != nullptr) {
            order->push_back(tag);
        }
        // An object owes its run two things: a result, and a call of the synch callback once its
        // list is applied. Here both come at once on the running thread, even when `sub` is a
        // failure.
        self.ResultCallback(ErrorCode(1, 0, sub));
        self.GetSynchResultCallback()();
    });
}

class CSynch : public Keystone::CBaseWorkSynchObject {
public:
    explicit CSynch(std::function<void()> apply) : m_apply(std::move(apply)) {}
    void ExecInWorkThread() override { m_apply(); }

private:
    std::function<void()> m_apply;
};

TEST(DownloadResourceTest, RunsInListOrderAndEmptiesTheList) {
    CDownloadResource resource;
    std::vector<int> order;
    // The null entry between the two objects is dropped on adding, which is why the count below is
    // 2 and not 3.
    resource.AddDownloadResourceObject({Reporting(&resource, 0, &order, 1), nullptr, Reporting(&resource, 0, &order, 2)});
    EXPECT_EQ(resource.PendingObjectCount(), 2u);
    // Starts as a failure, so the comparison with a default ErrorCode shows that a successful run
    // overwrites what the caller passed in.
    ErrorCode error(2, 20, 1);
    EXPECT_TRUE(resource.StartSynDownload(error));
    EXPECT_EQ(error, ErrorCode());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(resource.PendingObjectCount(), 0u);

    EXPECT_TRUE(resource.StartSynDownload(error)) << "a reused resource runs only what was added since";
    EXPECT_EQ(order.size(), 2u);
}

TEST(DownloadResourceTest, TheFirstFailureInListOrderIsReportedAndTheRestStillRun) {
    CDownloadResource resource;
    std::vector<int> order;
    // Neither reports a result nor calls the synch callback. The run must still end and count this
    // as a failure of its own, kNotReported.
    auto silent = std::make_shared<CScriptedObject>(&resource, [&order](CScriptedObject&) { order.push_back(9); });
    // The exception leaves DownloadEIT, so the run itself has to catch it, record kObjectFailed
    // for this object and carry on with the next one.
    auto throwing = std::make_shared<CScriptedObject>(&resource, [](CScriptedObject&) -> void {
        throw std::runtime_error("boom");
    });
    struct Case {
        DownloadObjectList objects;
        int sub;
    };
    // In the first case 217 comes before 5 in the list, so 217 is reported, yet tag 2 shows that
    // the last object ran too. In the second the silent object precedes the 5, so kNotReported
    // wins.
    const Case cases[] = {
        {{Reporting(&resource, 0), Reporting(&resource, 217, &order, 1), Reporting(&resource, 5, &order, 2)}, 217},
        {{silent, Reporting(&resource, 5)}, kNotReported},
        {{throwing, Reporting(&resource, 0, &order, 3)}, kObjectFailed},
    };
    // One resource serves all the cases, so an error kept from an earlier run would show up as the
    // wrong sub error in the next.
    for (const Case& c : cases) {
        resource.AddDownloadResourceObject(c.objects);
        ErrorCode error;
        EXPECT_FALSE(resource.StartSynDownload(error));
        EXPECT_EQ(error.GetSubError(), c.sub);
    }
    // Tags 1 and 2 come from the first case, 9 from the silent object and 3 from the object behind
    // the throwing one. The other objects were given no `order` and leave no trace.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 9, 3}));
}

TEST(DownloadResourceTest, StopSkipsTheObjectsNotYetStartedOnly) {
    CDownloadResource resource;
    resource.StopDownload();  // no run: must not spoil the next one
    std::vector<int> order;
    resource.AddDownloadResourceObject({Reporting(&resource, 0, &order, 1)});
    ErrorCode error;
    EXPECT_TRUE(resource.StartSynDownload(error));

    // Stops the run from inside its first object and then completes normally. Its own success does
    // not save the run, which reports kStopped, but the object is not cut short: tag 2 is recorded
    // and tag 3 is not.
    auto stopping = std::make_shared<CScriptedObject>(&resource, [&](CScriptedObject& self) {
        resource.StopDownload();  // as another thread would, while this object runs
        order.push_back(2);
        self.ResultCallback(ErrorCode());
        self.GetSynchResultCallback()();
    });
    resource.AddDownloadResourceObject({stopping, Reporting(&resource, 0, &order, 3)});
    EXPECT_FALSE(resource.StartSynDownload(error));
    EXPECT_EQ(error, Keystone::DownloadFrameworkError::Make(kStopped));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(DownloadResourceTest, ARunWaitsForTheSynchObjectsItHandedOverThread) {
    CDownloadResource resource;
    CGate applying;
    std::atomic<bool> applied{false};
    auto handingOver = std::make_shared<CScriptedObject>(&resource, [&](CScriptedObject& self) {
        // Taken while the object is running and then copied into the posted lambda, which may
        // execute after this body has returned. The gate and the flag are captured by reference
        // and live in the test, which joins the runner before they go.
        auto callback = self.GetSynchResultCallback();
        self.GetWorkThreadSynch()->PostToWorkThread(std::make_shared<CSynch>([&, callback] {
                                                        applying.Pass();
                                                        applied = true;
                                                        callback();
                                                    }),
                                                    true);
        // The result is in while the gate still holds the work thread, so a run that waited for
        // results alone would return too early.
        self.ResultCallback(ErrorCode());  // reported after the hand-over
    });
    resource.AddDownloadResourceObject({handingOver});

    std::atomic<bool> returned{false};
    bool result = false;
    // StartSynDownload blocks until the posted object has finished, and that object waits for the
    // gate. The run therefore needs its own thread, leaving this one free to open the gate.
    std::thread runner([&] {
        ErrorCode error;
        result = resource.StartSynDownload(error);
        returned = true;
    });
    ASSERT_TRUE(applying.WaitArrived());
    // Gives a run that does not wait the time to return and set the flag. A correct run is still
    // blocked at this point, so the pause cannot make it fail.
    std::this_thread::sleep_for(2ms);
    EXPECT_FALSE(returned.load()) << "the run ended before its list was applied";
    applying.Open();
    runner.join();
    EXPECT_TRUE(result);
    EXPECT_TRUE(applied.load());
    EXPECT_EQ(handingOver->GetSynchResultCount(), 1);
}

TEST(DownloadResourceTest, ALateCallbackStaysWithItsOwnRun) {
    CDownloadResource resource;
    std::function<void()> kept;
    auto object = std::make_shared<CScriptedObject>(&resource, [&kept](CScriptedObject& self) {
        // Keeps the callback of the first run only. The object is added twice, and without this
        // test the second run would replace the kept callback with its own.
        if (!kept) {
            kept = self.GetSynchResultCallback();
        }
        self.ResultCallback(ErrorCode());
    });
    ErrorCode error;
    resource.AddDownloadResourceObject({object});
    resource.StartSynDownload(error);
    resource.AddDownloadResourceObject({object});
    resource.StartSynDownload(error);
    // The object has been started again since this callback was handed out, so the call must not
    // be counted for the second run: the count stays 0, as that run's own callback was never
    // called.
    kept();  // the first run's callback, called late
    EXPECT_EQ(object->GetSynchResultCount(), 0);
}

// ---- Change synchronisation and versions ---------------------------------

class CPlanningManager : public Keystone::CBaseDownloadManager {
public:
    // Called here and not left to the base destructor, because after this body the members below
    // are destroyed and virtual calls no longer reach the overrides of this class.
    ~CPlanningManager() override { UninitManager(); }

    // Notes the types and the client version as they stand at planning time, before the outcome of
    // the run can move the version. The number of entries in plannedTypes thus also tells how many
    // synchronisations got as far as planning.
    void CreateSynDownloadObjects(DownloadObjectList& objects) override {
        std::vector<int> types;
        GetLastUpdateTypes(types);
        plannedTypes.push_back(types);
        plannedVersions.push_back(Get_Version()->GetCurrentClientVersion());
        for (int sub : objectSubs) {
            objects.push_back(Reporting(GetUpdateCDownloadResource(), sub));
        }
        // Runs last and still within the planning step, so a test can hold a synchronisation here
        // or count how many are in it.
        if (duringPlan) {
            duringPlan();
        }
    }
    // The objects belong to the resource of the initial download, not to the one for updates, and
    // nothing is recorded. The planned lists therefore speak of change synchronisations alone.
    void CreateAsynInitDownloadObjects(DownloadObjectList& objects) override {
        for (int sub : objectSubs) {
            objects.push_back(Reporting(GetAsynCDownloadResource(), sub));
        }
    }

    // One object is created for each entry and reports that entry as its sub error: {0, 216} gives
    // a success and then a failure, and an empty list gives an empty plan.
    std::vector<int> objectSubs{0};
    std::vector<std::vector<int>> plannedTypes;
    std::vector<int> plannedVersions;
    std::function<void()> duringPlan;
};

// Changes(12, "1010,1001") gives {"ServerResourceVersion":12,"ChangedTypes":"1010,1001"}. The
// types are one comma-separated string, not a JSON array, and are inserted without escaping.
FakeAnswer Changes(int version, const std::string& types) {
    return FakeAnswer::Ok(R"({"ServerResourceVersion":)" + std::to_string(version) + R"(,"ChangedTypes":")" + types +
                          R"("})");
}

// Reads the client version out of the body of each change request, which shows from which version
// the manager asked for changes.
std::vector<int> VersionsAsked(const InventoryTest::FakeTransport& fake) {
    std::vector<int> versions;
    for (const auto& request : fake.RequestsTo(kChangesPath)) {
        versions.push_back(BodyInt(request.body, "/ClientResourceVersion"));
    }
    return versions;
}

TEST(ChangeSynchronisationTest, TheVersionMovesOnlyAfterASuccessfulRun) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kChangesPath).Reply(Changes(12, "1010,1001")).Reply(Changes(15, "1010")).Reply(Changes(16, ""));
    CPlanningManager manager;
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), -1);

    ErrorCode error;
    EXPECT_TRUE(manager.StartSynResource(error));
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), 12);
    std::vector<int> types;
    manager.GetLastUpdateTypes(types);
    EXPECT_EQ(types, (std::vector<int>{1010, 1001}));

    // The first object succeeds and the second fails with 216. One failure is enough to keep the
    // version at 12, although the server has already answered with 15.
    manager.objectSubs = {0, 216};
    EXPECT_FALSE(manager.StartSynResource(error));
    EXPECT_EQ(error.GetSubError(), 216);
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), 12) << "the changes since 12 are asked again";

    // An empty plan counts as a successful run, so the version still moves, from 12 to the 16 of
    // the third answer.
    manager.objectSubs = {};
    EXPECT_TRUE(manager.StartSynResource(error));
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), 16);

    // The third request repeats 12 because the second run failed. Had the version moved to 15
    // there, the changes between 12 and 15 would never be asked for again.
    EXPECT_EQ(VersionsAsked(*fake), (std::vector<int>{-1, 12, 12}));
    EXPECT_EQ(manager.plannedVersions, (std::vector<int>{-1, 12, 12}));
    EXPECT_EQ(fake->RequestsTo(kChangesPath).at(0).bodySetter, "request_data");
}

TEST(ChangeSynchronisationTest, AnUnusableExchangePlansNothing) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        int sub;
    };
    // Four ways to have no usable change list: an error from the server, an answer without a
    // version, no answer, and a body that is not JSON, whose sub error reads -1. In each the error
    // must reach the caller and the version stay at -1.
    const Case cases[] = {
        {"Refused", FakeAnswer::Envelope(20, 4002), 4002},
        {"NoVersion", FakeAnswer::Ok(R"({"ChangedTypes":"1010"})"), Keystone::DownloadFrameworkError::kBadChangeAnswer},
        {"NoAnswer", FakeAnswer::Failure(3001), 3001},
        {"NotJson", FakeAnswer::Text("busy"), -1},
    };
    // Transport and manager are new in each round, so every case starts from version -1 and an
    // empty record of plans.
    for (const Case& c : cases) {
        InventoryTest::ScopedFakeTransport fake;
        fake->On(0, "GET", kChangesPath).Reply(c.answer);
        CPlanningManager manager;
        ErrorCode error;
        EXPECT_FALSE(manager.StartSynResource(error)) << c.name;
        EXPECT_EQ(error.GetSubError(), c.sub) << c.name;
        EXPECT_TRUE(manager.plannedTypes.empty()) << c.name;
        EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), -1) << c.name;
    }
}

TEST(ChangeSynchronisationTest, ConcurrentSynchronisationsDoNotOverlap) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kChangesPath).Reply(Changes(3, "1010"));
    CPlanningManager manager;
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    manager.duringPlan = [&] {
        // The incremented value is this thread's own view of how many are planning. Two
        // overlapping synchronisations would make it 2 for one of them, and the sleep below widens
        // the window in which that could happen.
        const int now = ++inside;
        most = std::max(most.load(), now);
        std::this_thread::sleep_for(1ms);
        --inside;
    };
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&manager] {
            for (int i = 0; i < 5; ++i) {
                ErrorCode error;
                manager.StartSynResource(error);
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(most.load(), 1);
    // Four callers with five runs each make 20 plans. The recording vectors have no lock of their
    // own and rely on the manager running one synchronisation at a time.
    EXPECT_EQ(manager.plannedTypes.size(), 20u);
}

TEST(InitialDownloadVersionTest, ASuccessfulInitialDownloadTakesTheServersVersion) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kChangesPath).Reply(Changes(40, "1010"));
    CPlanningManager manager;
    manager.InitManager();
    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), 40);
    // The version is asked for with -1, that is, before the 40 of the answer is taken over.
    EXPECT_EQ(VersionsAsked(*fake), std::vector<int>{-1});
    ErrorCode error;
    EXPECT_TRUE(manager.GetAsynInitDownloadResult(error));

    manager.InitManager();  // a new login: the next download is a full one
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), -1);

    manager.objectSubs = {5};
    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), -1) << "a failed initial download keeps no version";
    EXPECT_FALSE(manager.GetAsynInitDownloadResult(error));
    EXPECT_EQ(error.GetSubError(), 5);

    manager.objectSubs = {};
    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    // The two requests belong to the first start and to the one that failed. The third start, with
    // no objects, adds none.
    EXPECT_EQ(VersionsAsked(*fake).size(), 2u) << "an empty initial list asks nothing";
}

// ---- Observers -------------------------------------------------------------

class CRecordingObserver : public Keystone::CDownloadManagerObserver {
public:
    // Runs on the notification loop and not on the test's thread, hence the lock around both
    // lists.
    void UpdateDownloadManagerState(const Param& param) override {
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(param->GetVal_enum_state_());
        subs.push_back(param->GetVal_error_code().GetSubError());
    }
    std::mutex mutex;
    std::vector<int> states;
    std::vector<int> subs;
};

TEST(DownloadObserverTest, NoticesReachTheObserversOnTheNotificationLoop) {
    CPlanningManager manager;
    CRecordingObserver observer;
    ASSERT_TRUE(manager.AddObserver(&observer));
    // No error code is set on this notice, so the observer reads sub error 0 from it, while the
    // second notice carries 2.
    auto finished = std::make_shared<Keystone::CDownloadManagerObserverParam>();
    finished->SetVal_enum_state_(Keystone::CDownloadManagerObserverParam::kStateFinished);
    auto failed = std::make_shared<Keystone::CDownloadManagerObserverParam>();
    failed->SetVal_enum_state_(Keystone::CDownloadManagerObserverParam::kStateFailed);
    failed->SetVal_error_code(ErrorCode(2, 20, 2));
    manager.AddToNotifyQueue(finished);
    manager.AddToNotifyQueue(failed);
    // Queued notices are delivered later on the loop. Flushing first makes sure both have arrived
    // before the observer is removed and its lists are read without the lock.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    // The observer is a local declared after the manager and is destroyed before it, so it must be
    // taken off the manager's list first.
    manager.RemoveObserver(&observer);
    EXPECT_EQ(observer.states, (std::vector<int>{1, 2}));
    EXPECT_EQ(observer.subs, (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace AreaDownloadTest
