#pragma once
// A thread-safe, ordered record of what observers saw, for tests whose
// observers run on the notification loop while the test thread reads.

#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace InventoryTest {

template <class Event>
class CEventJournal {
public:
    void Add(Event event) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    std::vector<Event> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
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
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

}  // namespace InventoryTest
