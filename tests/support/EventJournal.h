#pragma once
// A thread-safe, ordered record of what observers saw, for tests whose
// observers run on the notification loop (or a sender's thread) while the
// test thread reads and waits.
//
//   InventoryTest::CEventJournal<std::string> journal;
//   ... an observer calls journal.Add("...") on its thread ...
//   EXPECT_EQ(journal.Settled(), expected);          // after queued notices
//   ASSERT_TRUE(journal.WaitUntil([](const auto& seen) { return seen.size() == 2; }));

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/NotifyLoop.h"

namespace InventoryTest {

template <class Event>
class CEventJournal {
public:
    void Add(Event event) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(std::move(event));
        }
        m_added.notify_all();
    }
    std::vector<Event> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    // The events so far, leaving the journal empty.
    std::vector<Event> Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Event> taken;
        taken.swap(m_events);
        return taken;
    }

    // The events once every notice queued on the notification loop before
    // the call has been delivered. Not from the loop's own thread.
    std::vector<Event> Settled() const {
        FlushNotices();
        return Events();
    }
    // Forgets the events once every notice queued so far has been delivered,
    // so that none of them arrives after the clearing.
    void Forget() {
        FlushNotices();
        Clear();
    }

    // Waits until `holds` (called with the events so far, under the
    // journal's lock: it must not call back into the journal) is true;
    // false when it still is not after `bound`.
    template <class Predicate>
    bool WaitUntil(Predicate holds, std::chrono::milliseconds bound = std::chrono::seconds(10)) const {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_added.wait_for(lock, bound, [&] { return holds(static_cast<const std::vector<Event>&>(m_events)); });
    }
    // Waits until at least `count` events have arrived.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10)) const {
        return WaitUntil([count](const std::vector<Event>& events) { return events.size() >= count; }, bound);
    }

    // `field` of every event that `keep` accepts, in the order they came.
    template <class Keep, class Field>
    auto Select(Keep keep, Field field) const {
        std::vector<std::decay_t<decltype(field(std::declval<const Event&>()))>> selected;
        for (const Event& event : Events()) {
            if (keep(event)) {
                selected.push_back(field(event));
            }
        }
        return selected;
    }

private:
    // A failed flush is the test's failure, not a reason to read early.
    static void FlushNotices() { EXPECT_TRUE(TestSupport::FlushNotifyLoop()) << "the notification loop did not drain"; }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_added;
    std::vector<Event> m_events;
};

}  // namespace InventoryTest
