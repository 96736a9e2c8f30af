/*
 * Checks how a loop thread orders, delays, drains and refuses the tasks posted to it, from a
 * single poster up to many threads at once. Most tests share a fixture that owns one named loop
 * and a recorder; a posted task adds its label to the recorder on the loop's thread, and the test
 * compares the labels after a wait. Where the order must not depend on timing, a test first parks
 * the loop on a gate, fills the queues, then opens the gate. The journal gives a second view, of
 * which Start and Stop calls really changed the loop. The last two tests use process-wide loops,
 * which outlive the test, so they leave no task behind that still points at a local recorder.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ThreadTestUtil.h"
#include "WrenBase/CallJournal.h"
#include "WrenBase/MessageLoop.h"
#include "WrenBase/MessageLoopForNetSDK.h"
#include "WrenBase/MessageLoopForNotify.h"
#include "support/NotifyLoop.h"

using Wren::Base::CCallJournal;
using Wren::Base::CMessageLoopWorkThread;
using Wren::Base::CTask;
using Wren::Base::MakeTask;
using WrenBaseTest::CGate;
using WrenBaseTest::WaitFor;

namespace {

// Records the order in which tasks ran.
class CRecorder {
public:
    // The task keeps a plain pointer to this recorder and its own copy of the label, so the
    // recorder must outlive every task made here, also those that first run when the loop stops.
    std::shared_ptr<CTask> Task(const std::string& label) {
        return MakeTask([this, label] { Add(label); });
    }
    void Add(const std::string& label) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_labels.push_back(label);
    }
    // Returns a copy made under the lock, so a test can compare it while the loop thread goes on
    // adding.
    std::vector<std::string> Labels() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_labels;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_labels;
};

// The journal is shared by the whole process, so entries are picked by their beginning. rfind with
// position 0 can match only at the start: for "TestLoop::" the entry "TestLoop::Start" is kept,
// and one with that text further in is not.
std::vector<std::string> JournalEntriesStartingWith(const std::string& prefix) {
    std::vector<std::string> entries;
    for (const std::string& entry : CCallJournal::Instance().Entries()) {
        if (entry.rfind(prefix, 0) == 0) {
            entries.push_back(entry);
        }
    }
    return entries;
}

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCallJournal::Instance().Enable(true);
    }
    // The order matters: stopping a running loop writes a journal entry and runs what is still
    // queued. Clearing last removes that entry too, so the next test starts with an empty journal.
    void TearDown() override {
        m_loop.Stop();
        CCallJournal::Instance().Enable(false);
        CCallJournal::Instance().Clear();
    }

    // Occupies the loop's thread until the gate opens.
    void BlockLoop(CGate& gate) {
        // The task holds the gate by reference, so the gate must stay alive until the loop has got
        // past it. The function returns void because the ASSERT macros need that.
        ASSERT_TRUE(m_loop.PostTask(MakeTask([&gate] { gate.Wait(); })));
        // Once the task has entered the gate it is running and no longer queued, so everything
        // posted from here on waits in the queues together.
        ASSERT_TRUE(gate.WaitEntered());
    }

    // Declared before the loop because members are destroyed in reverse order: the loop goes
    // first, while the recorder its tasks point to still exists.
    CRecorder m_recorder;
    // The name becomes the prefix of the loop's journal entries, which the tests search for as
    // "TestLoop::".
    CMessageLoopWorkThread m_loop{"TestLoop"};
};

}  // namespace

TEST_F(MessageLoopTest, PriorityTasksRunFirstAndEachClassInPostOrder) {
    // Posted before Start: everything waits in the queues, so the order seen
    // is the queues' order alone.
    struct Post {
        const char* label;
        enum { Ordinary, Priority, DelayedNow } kind;
    };
    // Two priority tasks are mixed among the others. Taking those first turns A, D, P1, B, P2, C
    // into P1, P2 and then A, D, B, C.
    const std::vector<Post> posts = {
        {"A", Post::Ordinary}, {"D", Post::DelayedNow}, {"P1", Post::Priority}, {"B", Post::Ordinary},
        {"P2", Post::Priority}, {"C", Post::Ordinary},
    };
    for (const Post& post : posts) {
        std::shared_ptr<CTask> task = m_recorder.Task(post.label);
        const bool posted = post.kind == Post::Ordinary   ? m_loop.PostTask(task)
                            : post.kind == Post::Priority ? m_loop.PostPriorityTask(task)
                                                          : m_loop.PostDelayTask(task, 0);
        ASSERT_TRUE(posted) << post.label;
    }
    ASSERT_TRUE(m_loop.Start());
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    // A delay of 0 is due at once: the task joins the ordinary queue where it was posted.
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"P1", "P2", "A", "D", "B", "C"}));
}

TEST_F(MessageLoopTest, PriorityTaskOvertakesOrdinaryTasksAlreadyQueued) {
    ASSERT_TRUE(m_loop.Start());
    CGate gate;
    // With the loop held here, both ordinary tasks are certain to be waiting when the priority
    // task arrives. A free loop could have run ordinary1 before that.
    BlockLoop(gate);
    m_loop.PostTask(m_recorder.Task("ordinary1"));
    m_loop.PostTask(m_recorder.Task("ordinary2"));
    m_loop.PostPriorityTask(m_recorder.Task("priority"));
    gate.Open();
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"priority", "ordinary1", "ordinary2"}));
}

TEST_F(MessageLoopTest, DelayedTaskRunsOnlyOnceDue) {
    using Clock = std::chrono::steady_clock;
    ASSERT_TRUE(m_loop.Start());
    // Taken before the post, so the time measured up to the run includes the whole delay even if
    // the post itself is slow.
    const auto posted = Clock::now();
    std::atomic<bool> ran{false};
    // Not atomic, yet free of a race: the task writes it before it sets ran, and the test reads it
    // only after it has seen ran as true.
    Clock::time_point ranAt;
    ASSERT_TRUE(m_loop.PostDelayTask(MakeTask([&] {
                                         ranAt = Clock::now();
                                         ran = true;
                                     }),
                                     40));
    EXPECT_EQ(m_loop.PendingDelayedTaskCount(), 1u);
    ASSERT_TRUE(WaitFor([&] { return ran.load(); }));
    // Only the lower bound is checked. A busy machine may run the task late, which is no error,
    // but it must not run before 40 ms have passed.
    EXPECT_GE(ranAt - posted, std::chrono::milliseconds(40));
    EXPECT_EQ(m_loop.PendingDelayedTaskCount(), 0u);
}

// A loop waiting for a far delayed task wakes for one due sooner, and for
// one due at once, and runs each when it falls due.
TEST_F(MessageLoopTest, ADelayedTaskDueBeforeTheOneTheLoopWaitsForRunsOnTime) {
    ASSERT_TRUE(m_loop.Start());
    ASSERT_TRUE(m_loop.PostDelayTask(m_recorder.Task("far"), 60000));
    ASSERT_TRUE(m_loop.PostDelayTask(m_recorder.Task("later"), 30000));  // after the one waited for
    // Returns although two tasks are still pending for 30 and 60 seconds: a delayed task that is
    // not yet due does not keep the loop from being idle. After this the loop is waiting on its
    // timer.
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    ASSERT_TRUE(m_loop.PostDelayTask(m_recorder.Task("soon"), 20));
    ASSERT_TRUE(WaitFor([&] { return m_recorder.Labels().size() == 1; }));
    ASSERT_TRUE(m_loop.PostDelayTask(m_recorder.Task("now"), 0));
    ASSERT_TRUE(WaitFor([&] { return m_recorder.Labels().size() == 2; }));
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"soon", "now"}));
    // Four were posted and two have run, so "far" and "later" remain. They are still pending when
    // TearDown stops the loop, one more reason for the recorder to outlive it.
    EXPECT_EQ(m_loop.PendingDelayedTaskCount(), 2u);
}

TEST_F(MessageLoopTest, DelayedTaskDueWhileLoopLagsStillRunsAfterEarlierPosts) {
    ASSERT_TRUE(m_loop.Start());
    CGate gate;
    BlockLoop(gate);
    m_loop.PostTask(m_recorder.Task("before"));
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    m_loop.PostDelayTask(m_recorder.Task("delayed"), 1);
    // Lets the 1 ms delay pass while the loop is still held, so the delayed task falls due behind
    // a queue that has not moved. It must still not overtake "before", which was posted earlier.
    ASSERT_TRUE(WaitFor([&] { return std::chrono::steady_clock::now() > due; }));
    gate.Open();
    ASSERT_TRUE(m_loop.RunDelayedTasksNow());
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"before", "delayed"}));
}

TEST_F(MessageLoopTest, RunDelayedTasksNowRunsThemInPostOrderAfterQueuedTasks) {
    ASSERT_TRUE(m_loop.Start());
    CGate gate;
    BlockLoop(gate);
    // The delays are deliberately out of order. Sorted by due time the tasks would run as 1s, 30s,
    // 60s; the expected order is that of the posts, 60s, 1s, 30s.
    m_loop.PostDelayTask(m_recorder.Task("delayed-60s"), 60000);
    m_loop.PostDelayTask(m_recorder.Task("delayed-1s"), 1000);
    m_loop.PostDelayTask(m_recorder.Task("delayed-30s"), 30000);
    m_loop.PostTask(m_recorder.Task("ordinary"));
    // The ordinary task is queued as well but does not count here: three delayed posts give 3.
    EXPECT_EQ(m_loop.PendingDelayedTaskCount(), 3u);
    gate.Open();
    ASSERT_TRUE(m_loop.RunDelayedTasksNow());
    EXPECT_EQ(m_recorder.Labels(),
              (std::vector<std::string>{"ordinary", "delayed-60s", "delayed-1s", "delayed-30s"}));
    EXPECT_EQ(m_loop.PendingDelayedTaskCount(), 0u);
}

TEST_F(MessageLoopTest, StartWhileRunningKeepsTheOneThread) {
    ASSERT_TRUE(m_loop.Start());
    const std::thread::id first = m_loop.GetRunThreadID();
    // A default-constructed id stands for no thread, so this shows that the loop has a thread as
    // soon as Start returns.
    ASSERT_NE(first, std::thread::id());
    EXPECT_TRUE(m_loop.Start());
    EXPECT_EQ(m_loop.GetRunThreadID(), first);

    // A plain variable is enough: the loop thread writes it, and the test reads it after
    // WaitUntilIdle has returned.
    std::thread::id ranOn;
    m_loop.PostTask(MakeTask([&] { ranOn = std::this_thread::get_id(); }));
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_EQ(ranOn, first);
    // Start was called twice but is journaled once, because the second call found the loop running
    // and changed nothing.
    EXPECT_EQ(JournalEntriesStartingWith("TestLoop::"), (std::vector<std::string>{"TestLoop::Start"}));
}

TEST_F(MessageLoopTest, StopFinishesRunningTaskRunsQueuedOnesThenJoins) {
    ASSERT_TRUE(m_loop.Start());
    CGate gate;
    std::atomic<bool> runningTaskFinished{false};
    ASSERT_TRUE(m_loop.PostTask(MakeTask([&] {
        gate.Wait();
        runningTaskFinished = true;
    })));
    ASSERT_TRUE(gate.WaitEntered());
    for (const char* label : {"q1", "q2", "q3"}) {
        m_loop.PostTask(m_recorder.Task(label));
    }
    m_loop.PostDelayTask(m_recorder.Task("delayed"), 60000);

    // Stop blocks until the running task ends, and that task waits for a gate which this thread
    // opens. Calling Stop directly here would therefore wait for ever.
    auto stopped = std::async(std::launch::async, [&] { m_loop.Stop(); });
    // Refusing posts is the visible sign that Stop has begun. Without this wait the next check
    // could pass merely because the other thread had not started yet.
    ASSERT_TRUE(WaitFor([&] { return !m_loop.IsAcceptingTasks(); }));
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(5)), std::future_status::timeout);
    gate.Open();
    stopped.get();

    EXPECT_TRUE(runningTaskFinished);
    // Stop does not throw away a delayed task: it runs at the stop, long before its 60 seconds are
    // over and after the tasks already queued.
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"q1", "q2", "q3", "delayed"}));
    EXPECT_EQ(m_loop.GetRunThreadID(), std::thread::id());
    EXPECT_FALSE(m_loop.IsRunning());
}

TEST_F(MessageLoopTest, PostToStoppedLoopReturnsFalseAndDropsTheTask) {
    ASSERT_TRUE(m_loop.Start());
    m_loop.Stop();
    auto task = m_recorder.Task("late");
    // Watches the task without owning it. After the test gives up its own reference below, the
    // task can be gone only if none of the three refused posts kept one.
    std::weak_ptr<CTask> watch = task;
    EXPECT_FALSE(m_loop.PostTask(task));
    EXPECT_FALSE(m_loop.PostPriorityTask(task));
    EXPECT_FALSE(m_loop.PostDelayTask(task, 0));
    task.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(m_loop.PendingTaskCount(), 0u);
}

TEST_F(MessageLoopTest, NullTaskIsRefused) {
    // A loop that was not started yet does accept real tasks, so the refusal here is due to the
    // null pointer alone.
    EXPECT_FALSE(m_loop.PostTask(nullptr));
    EXPECT_FALSE(m_loop.PostPriorityTask(nullptr));
    EXPECT_FALSE(m_loop.PostDelayTask(nullptr, 0));
}

TEST_F(MessageLoopTest, StopOnNeverStartedLoopKeepsEarlyPostsForTheFirstStart) {
    ASSERT_TRUE(m_loop.PostTask(m_recorder.Task("early")));
    // Stopping a loop that never ran changes nothing: the queued task stays and posts are still
    // accepted. After a Start, Stop does close the loop to posts.
    m_loop.Stop();
    m_loop.Stop();
    EXPECT_TRUE(m_loop.PostTask(m_recorder.Task("still accepted")));
    EXPECT_TRUE(JournalEntriesStartingWith("TestLoop::").empty());
    ASSERT_TRUE(m_loop.Start());
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"early", "still accepted"}));
}

TEST_F(MessageLoopTest, StartAfterStopMakesANewThreadThatAcceptsPosts) {
    ASSERT_TRUE(m_loop.Start());
    m_loop.Stop();
    m_loop.Stop();  // already stopped: no journal entry
    ASSERT_TRUE(m_loop.Start());
    EXPECT_TRUE(m_loop.IsRunning());
    ASSERT_TRUE(m_loop.PostTask(m_recorder.Task("after restart")));
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"after restart"}));
    m_loop.Stop();
    EXPECT_EQ(JournalEntriesStartingWith("TestLoop::"),
              (std::vector<std::string>{"TestLoop::Start", "TestLoop::Stop", "TestLoop::Start", "TestLoop::Stop"}));
}

TEST_F(MessageLoopTest, TaskPostingToItsOwnLoopQueuesBehindWithoutRunningInline) {
    ASSERT_TRUE(m_loop.Start());
    CGate gate;
    BlockLoop(gate);
    m_loop.PostTask(MakeTask([&] {
        m_recorder.Add("A begins");
        // Run inline, this task would put its label between "A begins" and "A ends". Queued, it
        // lands behind B, which was posted while the gate was still closed.
        EXPECT_TRUE(m_loop.PostTask(m_recorder.Task("posted by A")));
        m_recorder.Add("A ends");
    }));
    m_loop.PostTask(m_recorder.Task("B"));
    gate.Open();
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    // The first wait may already be under way when A posts its task. The second one begins after A
    // has run, so it covers that task too.
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"A begins", "A ends", "B", "posted by A"}));
}

TEST_F(MessageLoopTest, StopFromOwnTaskDoesNotDeadlockAndDrainsTheQueue) {
    ASSERT_TRUE(m_loop.Start());
    CGate gate;
    BlockLoop(gate);
    // Starts as true so that the check below fails unless the task really ran and its post was
    // refused.
    std::atomic<bool> postFromStoppingTaskAccepted{true};
    m_loop.PostTask(MakeTask([&] {
        m_loop.Stop();  // returns at once: the thread cannot join itself
        postFromStoppingTaskAccepted = m_loop.PostTask(m_recorder.Task("refused"));
        m_recorder.Add("stopper");
    }));
    // Posted while the gate is closed, so it is in the queue before the stopping task runs. It
    // must still run, although the loop has been told to stop by then.
    m_loop.PostTask(m_recorder.Task("queued before the stop"));
    gate.Open();
    // The id goes back to that of no thread when the loop's thread has finished, which tells the
    // test that the queue is drained without calling Stop from outside.
    ASSERT_TRUE(WaitFor([&] { return m_loop.GetRunThreadID() == std::thread::id(); }));
    EXPECT_FALSE(postFromStoppingTaskAccepted);
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"stopper", "queued before the stop"}));

    m_loop.Stop();  // joins the finished thread; no second journal entry
    ASSERT_TRUE(m_loop.Start());
    ASSERT_TRUE(m_loop.PostTask(m_recorder.Task("restarted")));
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    // The labels from before the restart are still in the recorder, so only the last one is
    // compared.
    EXPECT_EQ(m_recorder.Labels().back(), "restarted");
    EXPECT_EQ(JournalEntriesStartingWith("TestLoop::"),
              (std::vector<std::string>{"TestLoop::Start", "TestLoop::Stop", "TestLoop::Start"}));
}

TEST_F(MessageLoopTest, ThrowingTaskIsDroppedAndTheLoopGoesOn) {
    ASSERT_TRUE(m_loop.Start());
    // An exception that left the thread's function would end the whole process through
    // std::terminate, so the loop itself has to catch it and go on to the next task.
    m_loop.PostTask(MakeTask([] { throw std::runtime_error("task failure"); }));
    m_loop.PostTask(m_recorder.Task("next"));
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"next"}));
}

TEST_F(MessageLoopTest, ConcurrentPostersKeepTheirOwnOrderThread) {
    ASSERT_TRUE(m_loop.Start());
    constexpr int kThreads = 8;
    constexpr int kTasksEach = 200;
    std::vector<std::vector<int>> seen(kThreads);  // written on the loop thread only
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kTasksEach; ++i) {
                // t and i are captured by value because both have moved on by the time the task
                // runs. seen is captured by reference and outlives the tasks.
                EXPECT_TRUE(m_loop.PostTask(MakeTask([&seen, t, i] { seen[t].push_back(i); })));
            }
        });
    }
    for (std::thread& poster : posters) {
        // All posts must have been made before the wait below, or it could end with some tasks not
        // yet queued.
        poster.join();
    }
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasksEach));
        // Posters may interleave in any way; what is promised is each poster's own order. Each
        // pushes 0 to 199, so its list must be rising, while the size check above catches lost
        // tasks.
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << "poster " << t;
    }
}

TEST_F(MessageLoopTest, ConcurrentStartAndStopFromManyThreadsLeaveOneConsistentLoop) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 20; ++i) {
                // Neighbouring threads do the opposite at the same step: at i = 0 thread 0 starts
                // and thread 1 stops, at i = 1 they swap. This keeps Start and Stop colliding.
                if ((t + i) % 2 == 0) {
                    m_loop.Start();
                } else {
                    m_loop.Stop();
                }
                // The result is not checked, since another thread may have stopped the loop just
                // before.
                m_loop.PostTask(MakeTask([] {}));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Whatever state the threads left behind, one Start must give a loop that works.
    ASSERT_TRUE(m_loop.Start());
    ASSERT_TRUE(m_loop.PostTask(m_recorder.Task("alive")));
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"alive"}));
    // Journal entries alternate: a Start is never followed by a second Start.
    const auto entries = JournalEntriesStartingWith("TestLoop::");
    // Begins at 1 to compare each entry with the one before it; two equal neighbours would mean
    // that a call which changed nothing was journaled.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_NE(entries[i], entries[i - 1]) << "at " << i;
    }
}

// Held wake-ups: nothing a thread posts inside its scope is lost or waits
// for ever, and the posts keep their order among everybody's.
using CHeldWakes = Wren::Base::CMessageLoopBase::CHeldWakes;

TEST_F(MessageLoopTest, PostsHeldByAScopeRunInOrderOnceItEnds) {
    ASSERT_TRUE(m_loop.Start());
    ASSERT_TRUE(m_loop.WaitUntilIdle());  // the loop goes back to waiting
    {
        const CHeldWakes outer(m_loop);
        m_loop.PostTask(m_recorder.Task("a"));
        {
            const CHeldWakes inner(m_loop);
            m_loop.PostTask(m_recorder.Task("b"));
        }
        // Posted after the inner scope has ended but inside the outer one, so a nested scope's end
        // must leave the outer scope in working order.
        m_loop.PostTask(m_recorder.Task("c"));
    }
    // No further post, no wait on the loop: the scope's end alone wakes it.
    ASSERT_TRUE(WaitFor([&] { return m_recorder.Labels().size() == 3; }));
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MessageLoopTest, AScopeWakesTheLoopAfterItsLimitAndBeforeTheThreadWaitsForIt) {
    ASSERT_TRUE(m_loop.Start());
    // Lives until the test ends, so neither wake-up below can come from the end of the scope.
    const CHeldWakes held(m_loop);
    std::atomic<std::size_t> ran{0};
    // Posts exactly as many tasks as a scope may hold back. Reaching that number must wake the
    // loop, as nothing else here does.
    for (std::size_t i = 0; i < Wren::Base::CMessageLoopBase::kHeldPostLimit; ++i) {
        m_loop.PostTask(MakeTask([&ran] { ++ran; }));
    }
    EXPECT_TRUE(WaitFor([&] { return ran.load() == Wren::Base::CMessageLoopBase::kHeldPostLimit; }));
    // A single further post is below the limit, so it is the wait on the next line that has to
    // wake the loop.
    m_loop.PostTask(m_recorder.Task("last"));
    EXPECT_TRUE(m_loop.WaitUntilIdle(std::chrono::seconds(5)));
    EXPECT_EQ(m_recorder.Labels(), (std::vector<std::string>{"last"}));
}

TEST_F(MessageLoopTest, HeldAndPlainPostersInterleaveEachInItsOwnOrderThread) {
    ASSERT_TRUE(m_loop.Start());
    constexpr int kThreads = 6;
    constexpr int kTasksEach = 300;
    std::vector<std::vector<int>> seen(kThreads);  // written on the loop thread only
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            // Three pages of 100 posts: i runs from 0 to 99, 100 to 199 and 200 to 299. The scope
            // is made anew for each page and ends with it, so held wake-ups are released several
            // times among the plain posts.
            for (int page = 0; page < kTasksEach / 100; ++page) {
                std::unique_ptr<CHeldWakes> held;
                // Posters 0, 2 and 4 hold their wake-ups; 1, 3 and 5 post plainly.
                if (t % 2 == 0) {
                    held = std::make_unique<CHeldWakes>(m_loop);  // half the posters hold their wake-ups
                }
                for (int i = page * 100; i < (page + 1) * 100; ++i) {
                    EXPECT_TRUE(m_loop.PostTask(MakeTask([&seen, &ran, t, i] {
                        seen[t].push_back(i);
                        ++ran;
                    })));
                }
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    // Every scope has ended: the tasks run without a further post.
    ASSERT_TRUE(WaitFor([&] { return ran.load() == kThreads * kTasksEach; }));
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasksEach));
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << "poster " << t;
    }
}

TEST_F(MessageLoopTest, WaitHooksRefuseWhatTheyCannotWaitFor) {
    EXPECT_FALSE(m_loop.WaitUntilIdle(std::chrono::milliseconds(1)));  // never started
    ASSERT_TRUE(m_loop.Start());
    std::atomic<bool> fromInside{true};
    // Called from a task on the loop's own thread, the wait would be waiting for that very task to
    // end, so it has to return false.
    m_loop.PostTask(MakeTask([&] { fromInside = m_loop.WaitUntilIdle(std::chrono::milliseconds(1)); }));
    ASSERT_TRUE(m_loop.WaitUntilIdle());
    EXPECT_FALSE(fromInside);
}

// ---- The process-wide loops -------------------------------------------------

TEST(MessageLoopForNotify, RunsFromFirstUseAndIgnoresStop) {
    // This loop belongs to the process, not to the fixture, and is running without a Start call.
    auto& loop = Wren::Base::CMessageLoopForNotify::Instance();
    EXPECT_TRUE(loop.IsRunning());
    loop.Stop();
    EXPECT_TRUE(loop.IsRunning());
    CRecorder recorder;
    ASSERT_TRUE(loop.PostTask(recorder.Task("notice")));
    ASSERT_TRUE(loop.PostDelayTask(recorder.Task("destroy"), 60000));
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(recorder.Labels(), (std::vector<std::string>{"notice"}));
    // Runs the 60 second task now. Besides checking the order, this keeps a task that points to
    // the local recorder from staying on a loop that outlives it.
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_EQ(recorder.Labels(), (std::vector<std::string>{"notice", "destroy"}));
}

TEST(MessageLoopForNetSDK, StartsStopsAndStartsAgainAsTheSingletonLoop) {
    auto& loop = Wren::Base::CMessageLoopForNetSDK::Instance();
    EXPECT_EQ(&loop, &Wren::Base::CMessageLoopForNetSDK::Instance());
    CRecorder recorder;
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(loop.PostTask(recorder.Task("report")));
    // Stop drains the queue, so "report" has run by the time it returns, and the refused post
    // after it cannot take its place.
    loop.Stop();
    EXPECT_FALSE(loop.PostTask(recorder.Task("after stop")));  // an SDK report after StopWorking
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(loop.PostTask(recorder.Task("after restart")));
    ASSERT_TRUE(loop.WaitUntilIdle());
    // Leaves the singleton stopped with an empty queue, so no task can reach the recorder once it
    // is destroyed.
    loop.Stop();
    EXPECT_EQ(recorder.Labels(), (std::vector<std::string>{"report", "after restart"}));
}
