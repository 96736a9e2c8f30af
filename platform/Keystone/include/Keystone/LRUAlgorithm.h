#pragma once
// CLRUAlgorithm<K>: a bounded recency list of keys with their last-use time.
//
// A map from key to entry finds a key in O(log n); a doubly linked list keeps
// the entries from most to least recently used, so moving an entry to the
// front and dropping the least recent one are O(1). No operation scans.
//
//   set(key, time)   absent key: inserted as most recent; when the list already
//                    holds `capacity` entries, the least recent one is dropped
//                    first (a capacity of 0 therefore keeps the newest key
//                    only). Present key: takes the new time, becomes most recent.
//   get(key)         the stored time, or -1.
//   remove(keys)     drops each key; absent keys are ignored.
//   least_recent     the entry at the tail of the list: "least recent" is list
//                    order, not the smallest time.
//
// Every operation takes the list's own reader-writer lock (shared for reads,
// exclusive for changes) for its own duration only. The lock is not
// recursive, and no lock is held between calls: a caller that reads size()
// and then acts on what it read must expect another thread to have changed
// the list meanwhile.
//
// K needs a strict weak order (operator<) and copies.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <vector>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

namespace Keystone {

template <typename K>
class CLRUAlgorithm {
public:
    struct Entry {
        K key;
        std::int64_t time;  // last use, seconds since the epoch
    };

    static constexpr std::int64_t kNotFound = -1;

    explicit CLRUAlgorithm(std::size_t capacity) : m_capacity(capacity) {}

    CLRUAlgorithm(const CLRUAlgorithm&) = delete;
    CLRUAlgorithm& operator=(const CLRUAlgorithm&) = delete;

    std::size_t capacity() const { return m_capacity; }

    void set(const K& key, std::int64_t time) {
        boost::unique_lock<boost::shared_mutex> lock(m_mutex);
        auto found = m_index.find(key);
        if (found != m_index.end()) {
            found->second->time = time;
            m_order.splice(m_order.begin(), m_order, found->second);
            return;
        }
        if (!m_order.empty() && m_order.size() >= m_capacity) {
            m_index.erase(m_order.back().key);
            m_order.pop_back();
        }
        m_order.push_front(Entry{key, time});
        m_index.emplace(key, m_order.begin());
    }

    std::int64_t get(const K& key) const {
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        auto found = m_index.find(key);
        return found == m_index.end() ? kNotFound : found->second->time;
    }

    bool contains(const K& key) const {
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        return m_index.find(key) != m_index.end();
    }

    void remove(const K& key) {
        boost::unique_lock<boost::shared_mutex> lock(m_mutex);
        RemoveLocked(key);
    }
    void remove(const std::list<K>& keys) { RemoveAll(keys); }
    void remove(const std::vector<K>& keys) { RemoveAll(keys); }
    void remove(std::initializer_list<K> keys) { RemoveAll(keys); }

    void clear() {
        boost::unique_lock<boost::shared_mutex> lock(m_mutex);
        m_index.clear();
        m_order.clear();
    }

    std::size_t size() const {
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        return m_order.size();
    }

    bool empty() const { return size() == 0; }

    // The least recently used entry; false (out unchanged) when empty.
    bool least_recent(Entry& out) const {
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        if (m_order.empty()) {
            return false;
        }
        out = m_order.back();
        return true;
    }

    bool least_recent_key(K& out) const {
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        if (m_order.empty()) {
            return false;
        }
        out = m_order.back().key;
        return true;
    }

    // Copies of the entries, most recent first (for diagnostics and tests).
    std::vector<Entry> entries() const {
        boost::shared_lock<boost::shared_mutex> lock(m_mutex);
        return std::vector<Entry>(m_order.begin(), m_order.end());
    }

private:
    using Order = std::list<Entry>;

    template <typename Keys>
    void RemoveAll(const Keys& keys) {
        boost::unique_lock<boost::shared_mutex> lock(m_mutex);
        for (const K& key : keys) {
            RemoveLocked(key);
        }
    }

    void RemoveLocked(const K& key) {
        auto found = m_index.find(key);
        if (found == m_index.end()) {
            return;
        }
        m_order.erase(found->second);
        m_index.erase(found);
    }

    const std::size_t m_capacity;
    mutable boost::shared_mutex m_mutex;
    Order m_order;                                      // most recent first
    std::map<K, typename Order::iterator> m_index;      // list iterators stay valid across splices
};

}  // namespace Keystone
