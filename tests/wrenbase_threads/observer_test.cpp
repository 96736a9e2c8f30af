/*
 * Checks that a subject's notices reach its observers on the notification loop, in order, and that
 * nothing is called after its removal or destruction. A test subject queues a notice with Send or
 * SendInPlace; the loop later calls the subject back, and it hands the parameter to each
 * registered observer. Observers run a function given by the test, which usually writes to a
 * locked log that the test compares once the loop is flushed. Gates hold the loop, or one call in
 * progress, so that a test can look at pending notices or start a removal at a known moment. The
 * loop is shared by all subjects, so a test that blocks it must open its gate before it flushes.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ThreadTestUtil.h"
#include "WrenBase/MessageLoopForNotify.h"
#include "WrenBase/Observer.h"
#include "support/NotifyLoop.h"

using Wren::Base::CMessageLoopForNotify;
using Wren::Base::CObserverableWrap;
using Wren::Base::IBaseObserver;
using Wren::Base::MakeTask;
using WrenBaseTest::CGate;
using WrenBaseTest::WaitFor;

namespace {

struct TestNoticeStruct {
    int value = 0;
};

// The interface the subject calls. A subject holds plain pointers to its observers and does not
// own them, so an observer has to be removed before it is destroyed if notices may still come.
class CTestSubjectObserver : public IBaseObserver {
public:
    using Param = std::shared_ptr<TestNoticeStruct>;
    virtual void UpdateTestSubjectState(const Param& param) = 0;

protected:
    // Protected and not virtual: an observer cannot be deleted through this interface, only as its
    // own type.
    ~CTestSubjectObserver() = default;
};

// A notice whose parameter shares the block of the task that carries it.
struct CInPlaceNotice {
    explicit CInPlaceNotice(int value) : notice{value} {}
    // Builds a shared pointer that points to the member but owns the whole object. As long as
    // anyone holds the parameter, the block around it stays alive, even when the task that carried
    // it is gone.
    static CTestSubjectObserver::Param MakeParam(std::shared_ptr<CInPlaceNotice> self) {
        // The address is taken first because self is empty once it has been moved from.
        TestNoticeStruct* const notice = &self->notice;
        return CTestSubjectObserver::Param(std::move(self), notice);
    }
    TestNoticeStruct notice;
};

// Passes its own type to the base so that the base can call NotifyObserversEIT on it from the loop
// thread, without a virtual function.
class CTestSubject : public CObserverableWrap<CTestSubject, CTestSubjectObserver> {
public:
    explicit CTestSubject(std::string name = "subject") : m_name(std::move(name)) {}
    // NotifyObserversEIT reads m_name, so revoke before it goes.
    ~CTestSubject() { RevokeNotices(); }

    // Runs on the notification loop, once per delivered notice, and passes the parameter to every
    // observer registered at that time.
    void NotifyObserversEIT(const CTestSubjectObserver::Param& param) {
        // Touches a member of the subject during each delivery, so a delivery to a subject already
        // destroyed would show up as a read of dead memory.
        EXPECT_FALSE(m_name.empty());
        Notify(&CTestSubjectObserver::UpdateTestSubjectState, param);
    }

    void Send(int value) { AddToNotifyQueue(std::make_shared<TestNoticeStruct>(TestNoticeStruct{value})); }
    // The same notice, made in place in the task that carries it.
    void SendInPlace(int value) { AddInPlaceToNotifyQueue<CInPlaceNotice>(value); }
    const std::string& Name() const { return m_name; }
    // Makes the base's bounded wait reachable for the tests. It returns false if notices are still
    // pending when the bound runs out.
    bool WaitForPending(std::chrono::milliseconds bound) const { return WaitForPendingNotices(bound); }

private:
    std::string m_name;
};

// Runs the test's function for each notice.
class CFunctionObserver : public CTestSubjectObserver {
public:
    // Without a function the observer only counts its calls.
    explicit CFunctionObserver(std::function<void(int)> onNotice = {}) : m_onNotice(std::move(onNotice)) {}
    virtual ~CFunctionObserver() = default;

    // Counts before running the function, so a call that is still held inside the function is
    // already included in Calls.
    void UpdateTestSubjectState(const Param& param) override {
        ++m_calls;
        if (m_onNotice) {
            m_onNotice(param->value);
        }
    }
    int Calls() const { return m_calls; }

private:
    std::function<void(int)> m_onNotice;
    // Atomic because the loop thread counts while the test thread may be reading.
    std::atomic<int> m_calls{0};
};

// Entries come from the loop thread and are read by the test thread, so both sides take the lock,
// and readers get a copy.
class CLog {
public:
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::vector<std::string> Entries() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// Occupies the notification loop until the gate opens.
void BlockNotifyLoop(CGate& gate) {
    // The task refers to the caller's gate, which must therefore live until the loop has left it.
    ASSERT_TRUE(CMessageLoopForNotify::Instance().PostTask(MakeTask([&gate] { gate.Wait(); })));
    ASSERT_TRUE(gate.WaitEntered());
}

}  // namespace

TEST(ObserverableWrap, DeliversOnTheNotifyLoopInRegistrationOrder) {
    CTestSubject subject;
    CLog log;
    // Written on the loop thread and read after the flush, so it needs no lock.
    std::thread::id deliveredOn;
    CFunctionObserver first([&](int value) {
        deliveredOn = std::this_thread::get_id();
        log.Add("first:" + std::to_string(value));
    });
    CFunctionObserver second([&](int value) { log.Add("second:" + std::to_string(value)); });
    EXPECT_TRUE(subject.AddObserver(&first));
    EXPECT_TRUE(subject.AddObserver(&second));
    // A second registration of the same observer and a null pointer are both refused, so the count
    // stays at 2 and each notice reaches "first" once.
    EXPECT_FALSE(subject.AddObserver(&first));
    EXPECT_FALSE(subject.AddObserver(nullptr));
    EXPECT_EQ(subject.ObserverCount(), 2u);

    subject.Send(1);
    subject.Send(2);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    // One notice goes to all observers before the next begins: first:1, second:1, then first:2,
    // second:2.
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"first:1", "second:1", "first:2", "second:2"}));
    EXPECT_EQ(deliveredOn, CMessageLoopForNotify::Instance().GetRunThreadID());
}

// A subject makes its observer list with its first observer: before that it
// has none to remove or call, and its notices go to nobody; the first
// observers, added from several threads at once, all land in one list.
TEST(ObserverableWrap, ASubjectNeverObservedAndItsFirstObserversThread) {
    CTestSubject subject;
    CFunctionObserver stranger;
    EXPECT_EQ(subject.ObserverCount(), 0u);
    // Removing from a subject that has no observer list yet must report false and not fail.
    EXPECT_FALSE(subject.RemoveObserver(&stranger));
    EXPECT_FALSE(subject.AddObserver(nullptr));
    subject.Send(1);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(stranger.Calls(), 0);

    std::vector<std::unique_ptr<CFunctionObserver>> observers;
    for (int i = 0; i < 8; ++i) {
        observers.push_back(std::make_unique<CFunctionObserver>());
    }
    std::vector<std::thread> adders;
    for (auto& observer : observers) {
        // observer is a reference to an element of the vector, and the vector does not change
        // while the threads run, so capturing it by reference is sound.
        adders.emplace_back([&subject, &observer] {
            EXPECT_TRUE(subject.AddObserver(observer.get()));
            subject.Send(2);
        });
    }
    for (std::thread& adder : adders) {
        adder.join();
    }
    EXPECT_EQ(subject.ObserverCount(), observers.size());
    // Sent after all eight are registered, so each gets at least this notice. How many of the
    // earlier ones with value 2 each receives depends on how the threads interleave, hence the
    // check for at least 1 below.
    subject.Send(3);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    for (auto& observer : observers) {
        EXPECT_GE(observer->Calls(), 1);
        EXPECT_TRUE(subject.RemoveObserver(observer.get()));
    }
}

TEST(ObserverableWrap, AddToNotifyQueueReturnsAtOnceAndCountsPendingNotices) {
    CTestSubject subject;
    CFunctionObserver observer;
    subject.AddObserver(&observer);
    CGate gate;
    // With the loop held, both notices stay queued, so the count of 2 and the zero calls do not
    // depend on timing.
    BlockNotifyLoop(gate);
    subject.Send(1);
    subject.Send(2);
    EXPECT_EQ(subject.PendingNoticeCount(), 2u);
    EXPECT_EQ(observer.Calls(), 0);
    // The gate is still closed, so the wait can only run into its bound and return false.
    EXPECT_FALSE(subject.WaitForPending(std::chrono::milliseconds(20)));  // bounded
    gate.Open();
    EXPECT_TRUE(subject.WaitForPending(std::chrono::seconds(5)));
    EXPECT_FALSE(subject.HasPendingNotices());
    EXPECT_EQ(observer.Calls(), 2);
}

// A batch of notices keeps the notices and their order; a thread that waits
// for its own batch's notices gets them without leaving the batch.
TEST(ObserverableWrap, BatchedNoticesArriveInPostOrderAndCanBeWaitedForInsideTheBatch) {
    CTestSubject areas("areas");
    CTestSubject elements("elements");
    CLog log;
    CFunctionObserver areaObserver([&](int value) { log.Add("area:" + std::to_string(value)); });
    CFunctionObserver elementObserver([&](int value) { log.Add("element:" + std::to_string(value)); });
    areas.AddObserver(&areaObserver);
    elements.AddObserver(&elementObserver);
    // Lets earlier work drain, so the loop has nothing else to do that could carry the batched
    // notices along by chance.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    {
        const Wren::Base::CNoticeBatch batch;
        areas.Send(1);
        elements.Send(2);
        areas.Send(3);
        // The batch is still open, so the wait itself has to get the held notices moving. If it
        // did not, it would last the full 5 seconds and fail.
        EXPECT_TRUE(areas.WaitForPending(std::chrono::seconds(5)));
        EXPECT_TRUE(elements.WaitForPending(std::chrono::seconds(5)));
        // Nobody waits for this one inside the batch, so it is the batch's end that must deliver
        // it.
        elements.Send(4);
    }
    // Only watches the log. Flushing the loop here would give it work of its own and hide a batch
    // that failed to wake it.
    EXPECT_TRUE(WaitFor([&] { return log.Entries().size() == 4; }));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"area:1", "element:2", "area:3", "element:4"}));
}

TEST(ObserverableWrap, ObserverRemovedDuringANotificationIsNotCalledAfterRemoval) {
    CTestSubject subject;
    CLog log;
    // Filled in once the observer to be removed exists; the lambda reads it when a notice arrives,
    // which is later.
    CFunctionObserver* victim = nullptr;
    CFunctionObserver remover([&](int value) {
        log.Add("remover:" + std::to_string(value));
        subject.RemoveObserver(victim);  // another observer, later in the list
    });
    CFunctionObserver removed([&](int value) { log.Add("removed:" + std::to_string(value)); });
    // Only logs. Standing behind the removed observer, it shows that a removal in the middle of a
    // notice does not make the subject skip the next one in the list.
    CFunctionObserver selfRemover([&](int value) { log.Add("self:" + std::to_string(value)); });
    victim = &removed;
    subject.AddObserver(&remover);
    subject.AddObserver(&removed);
    subject.AddObserver(&selfRemover);

    subject.Send(1);
    subject.Send(2);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    // The removal already counts for the notice being delivered: "removed" comes after "remover"
    // in the list and does not get even notice 1. On notice 2 the remover runs again and finds
    // nothing left to remove.
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"remover:1", "self:1", "remover:2", "self:2"}));
    EXPECT_EQ(removed.Calls(), 0);
}

TEST(ObserverableWrap, ObserverRemovingItselfIsNotCalledAgain) {
    CTestSubject subject;
    CFunctionObserver* self = nullptr;
    // Removing itself from within its own call must return at once. Waiting for the call in
    // progress, as a removal from another thread does, would here mean waiting for itself.
    CFunctionObserver once([&](int) { EXPECT_TRUE(subject.RemoveObserver(self)); });
    self = &once;
    subject.AddObserver(&once);
    subject.Send(1);
    // Queued like the first notice, but the observer is gone once that one has been delivered, so
    // the count stays at 1.
    subject.Send(2);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(once.Calls(), 1);
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

TEST(ObserverableWrap, ObserverMayRegisterPostAgainAndReadItsSubjectWithoutDeadlock) {
    CTestSubject subject("reentrant");
    CLog log;
    CFunctionObserver latecomer([&](int value) { log.Add("latecomer:" + std::to_string(value)); });
    CFunctionObserver busy([&](int value) {
        log.Add("busy:" + std::to_string(value) + ":" + subject.Name());
        if (value == 1) {
            subject.AddObserver(&latecomer);  // gets the next notice, not this one
            subject.Send(2);                  // queued behind this notice
            // Gives 1: notice 2 has just been queued, and notice 1, which is being delivered, no
            // longer counts as pending.
            log.Add("pending:" + std::to_string(subject.PendingNoticeCount()));
        }
    });
    subject.AddObserver(&busy);
    subject.Send(1);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());  // the notice queued from inside
    // The latecomer was added during notice 1 and first appears with notice 2, behind "busy",
    // because it was registered later.
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"busy:1:reentrant", "pending:1", "busy:2:reentrant",
                                                       "latecomer:2"}));
}

TEST(ObserverableWrap, SubjectDestroyedWithQueuedNoticesDeliversNone) {
    CFunctionObserver observer;
    CGate gate;
    // Keeps all 100 notices in the queue until the subject is gone, so every one of them has to be
    // revoked.
    BlockNotifyLoop(gate);
    {
        auto subject = std::make_unique<CTestSubject>();
        subject->AddObserver(&observer);
        for (int i = 0; i < 100; ++i) {
            subject->Send(i);
        }
        EXPECT_EQ(subject->PendingNoticeCount(), 100u);
    }  // ASan: a delivery after this point would read freed memory
    gate.Open();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(observer.Calls(), 0);
}

TEST(ObserverableWrap, SubjectDestructionWaitsForANoticeBeingDeliveredThread) {
    // The first gate tells the test that the observer has been called; the second keeps it inside
    // that call until the test lets it go.
    CGate entered;
    CGate release;
    CFunctionObserver observer([&](int) {
        entered.Open();
        release.Wait();
    });
    auto subject = std::make_unique<CTestSubject>();
    subject->AddObserver(&observer);
    subject->Send(1);
    subject->Send(2);
    ASSERT_TRUE(entered.Wait());  // notice 1 is being delivered
    // Two were sent. Notice 1 has left the queue and is being delivered, so only notice 2 is
    // pending.
    EXPECT_EQ(subject->PendingNoticeCount(), 1u);

    // The destructor revokes notice 2 first, then waits for notice 1; it
    // cannot get past that wait while notice 1 is held, so the subject can
    // be asked until it has revoked (however late the thread starts).
    const CTestSubject* const going = subject.get();
    // reset clears the unique_ptr before it runs the destructor, so the loop below has to ask the
    // subject through the raw pointer taken beforehand.
    auto destroyed = std::async(std::launch::async, [&] { subject.reset(); });
    // Bounds the polling, so a destructor that does not revoke makes the test fail and not hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (going->PendingNoticeCount() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(going->PendingNoticeCount(), 0u);
    // The destructor must still be waiting here, since notice 1 cannot finish before the release
    // gate opens.
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(5)), std::future_status::timeout);
    release.Open();
    destroyed.get();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(observer.Calls(), 1);  // notice 2 was revoked
}

TEST(ObserverableWrap, RemoveObserverFromAnotherThreadWaitsForItsCallInProgress) {
    CTestSubject subject;
    CGate entered;
    CGate release;
    std::atomic<bool> callFinished{false};
    auto observer = std::make_unique<CFunctionObserver>([&](int) {
        entered.Open();
        release.Wait();
        callFinished = true;
    });
    subject.AddObserver(observer.get());
    subject.Send(1);
    ASSERT_TRUE(entered.Wait());

    // Removed from another thread because the call has to block until the observer returns, and it
    // is this thread that opens the gate.
    auto removed = std::async(std::launch::async, [&] { return subject.RemoveObserver(observer.get()); });
    EXPECT_EQ(removed.wait_for(std::chrono::milliseconds(5)), std::future_status::timeout);
    release.Open();
    EXPECT_TRUE(removed.get());
    // Set at the very end of the observer's function, so seeing it true shows that RemoveObserver
    // returned after the call was over and not merely after it had begun.
    EXPECT_TRUE(callFinished);
    observer.reset();  // safe now: no call is in progress
    // The observer has been destroyed by now. Were it still in the list, this notice would call
    // into freed memory.
    subject.Send(2);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
}

TEST(ObserverableWrap, NoticesOfAllSubjectsArriveInPostOrder) {
    CTestSubject areas("areas");
    CTestSubject elements("elements");
    CLog log;
    CFunctionObserver areaObserver([&](int value) { log.Add("area:" + std::to_string(value)); });
    CFunctionObserver elementObserver([&](int value) { log.Add("element:" + std::to_string(value)); });
    areas.AddObserver(&areaObserver);
    elements.AddObserver(&elementObserver);
    // The two subjects take turns, so the log shows whether order holds across subjects. Queues
    // kept per subject could give area:1, area:3, element:2, element:4.
    areas.Send(1);
    elements.Send(2);
    areas.Send(3);
    elements.Send(4);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"area:1", "element:2", "area:3", "element:4"}));
}

// Notices made in place keep their place among plain ones, count as pending,
// are revoked with their subject, and what an observer keeps of one outlives
// the task.
TEST(ObserverableWrap, NoticesMadeInPlaceKeepPostOrderCountAndRevocation) {
    CLog log;
    std::vector<CTestSubjectObserver::Param> kept;
    CFunctionObserver observer([&](int value) { log.Add(std::to_string(value)); });
    CTestSubject subject;
    subject.AddObserver(&observer);
    struct CKeeper : CTestSubjectObserver {
        std::vector<CTestSubjectObserver::Param>& kept;
        explicit CKeeper(std::vector<CTestSubjectObserver::Param>& into) : kept(into) {}
        // Copying the shared pointer makes the keeper a part owner, so the parameter stays
        // readable after its delivery is over.
        void UpdateTestSubjectState(const Param& param) override { kept.push_back(param); }
    } keeper(kept);
    subject.AddObserver(&keeper);

    // Plain and in-place notices alternate, so a separate path for either kind would show up as a
    // changed order.
    subject.Send(1);
    subject.SendInPlace(2);
    subject.Send(3);
    subject.SendInPlace(4);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"1", "2", "3", "4"}));
    ASSERT_EQ(kept.size(), 4u);
    // Entries 1 and 3 are the two made in place, with values 2 and 4.
    EXPECT_EQ(kept[1]->value, 2);  // ASan: the task is gone, the parameter keeps its block
    EXPECT_EQ(kept[3]->value, 4);
    // The keeper was declared after the subject and is destroyed before it, so it must leave the
    // list first.
    subject.RemoveObserver(&keeper);

    CGate gate;
    BlockNotifyLoop(gate);
    {
        // Destroyed at the end of this block while the loop is still held, which revokes 5, 6 and
        // 7, both kinds alike.
        CTestSubject doomed;
        doomed.AddObserver(&observer);
        doomed.SendInPlace(5);
        doomed.Send(6);
        doomed.SendInPlace(7);
        EXPECT_EQ(doomed.PendingNoticeCount(), 3u);
    }
    // Shares the loop and the observer with the destroyed subject but must be untouched by its
    // revocation: 8 is the only new entry in the log.
    subject.SendInPlace(8);
    EXPECT_EQ(subject.PendingNoticeCount(), 1u);
    gate.Open();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(subject.PendingNoticeCount(), 0u);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"1", "2", "3", "4", "8"}));
}

// The blocks of delivered notices serve the next notices; one an observer
// keeps is not among them: it reads its own value however many notices
// follow, and every later notice arrives with its own, in order.
TEST(ObserverableWrap, AKeptInPlaceNoticeKeepsItsBlockWhileLaterNoticesReuseOthersThread) {
    std::vector<CTestSubjectObserver::Param> kept;
    std::vector<int> seen;
    CTestSubject subject;
    struct CKeepFirst : CTestSubjectObserver {
        std::vector<CTestSubjectObserver::Param>& kept;
        std::vector<int>& seen;
        CKeepFirst(std::vector<CTestSubjectObserver::Param>& into, std::vector<int>& values)
            : kept(into), seen(values) {}
        void UpdateTestSubjectState(const Param& param) override {
            seen.push_back(param->value);
            // Keeps one notice in a thousand: 0, 1000, 2000, 3000 and 4000, which is the first of
            // each round.
            if (param->value % 1000 == 0) {
                kept.push_back(param);
            }
        }
    } keeper(kept, seen);
    subject.AddObserver(&keeper);
    constexpr int kNotices = 5000;
    std::vector<int> sent;
    for (int round = 0; round < 5; ++round) {
        // Sent from a thread of its own each round, as pages are applied.
        std::thread([&subject, &sent, round] {
            // Round 0 sends 0 to 999, round 1 sends 1000 to 1999, and so on up to 4999. The join
            // that follows lets the test thread read sent without a lock.
            for (int i = round * (kNotices / 5); i < (round + 1) * (kNotices / 5); ++i) {
                subject.SendInPlace(i);
                sent.push_back(i);
            }
        }).join();
        // Every notice of the round is delivered before the next round starts, so the blocks that
        // were not kept are free to be used again.
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    }
    EXPECT_EQ(seen, sent);
    ASSERT_EQ(kept.size(), 5u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        // The notice kept in round 3 must still read 3000. Had its block been given to a later
        // notice, it would hold that notice's value.
        EXPECT_EQ(kept[k]->value, static_cast<int>(k) * 1000);
    }
    subject.RemoveObserver(&keeper);
}

TEST(ObserverableWrap, ConcurrentSendersAddersAndRemoversStayConsistentThread) {
    CTestSubject subject;
    constexpr int kObservers = 8;
    std::vector<std::unique_ptr<CFunctionObserver>> observers;
    for (int i = 0; i < kObservers; ++i) {
        observers.push_back(std::make_unique<CFunctionObserver>());
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // The threads start two observers apart, at 0, 2, 4 and 6, and walk round the same
                // eight, so they keep meeting on the same observers. With t = 3 and i = 5 the
                // index is 11 % 8 = 3.
                CFunctionObserver* observer = observers[(t * 2 + i) % kObservers].get();
                // Every third step removes and the others add. The results are not checked,
                // because another thread may have added or removed the same observer just before.
                if (i % 3 == 0) {
                    subject.RemoveObserver(observer);
                } else {
                    subject.AddObserver(observer);
                }
                subject.Send(i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_FALSE(subject.HasPendingNotices());
    // Which observers are still listed is left to chance, so all are removed, and a removal that
    // finds nothing is fine. It must happen before the vector is destroyed, which comes before the
    // subject's own end.
    for (auto& observer : observers) {
        subject.RemoveObserver(observer.get());
    }
    EXPECT_EQ(subject.ObserverCount(), 0u);
}
