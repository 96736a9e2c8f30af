#pragma once
// A few spare buffers kept for the next large document, given out best fit:
// the smallest one with room enough. They sit in a fixed array, so that
// keeping and taking never allocate; a buffer that leaves (taken, or dropped
// when too many are kept) leaves by value, to be used or freed by the caller
// once the lock is let go. Every member may be called from any thread.
//
// `Item` is a movable value whose default is "no buffer"; `RoomOf{}(item)`
// gives a buffer's room in bytes. One pool per `Item` type (Instance).

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

namespace Wirelink {
namespace details {

template <typename Item, typename RoomOf, std::size_t kMax>
class CBestFitSpares {
public:
    using Items = std::array<Item, kMax + 1>;

    struct CountStruct {
        std::size_t count = 0;
        std::size_t bytes = 0;
    };

    static CBestFitSpares& Instance() {
        static CBestFitSpares* const spares = new CBestFitSpares();  // never destroyed: documents may outlive statics
        return *spares;
    }

    // The smallest spare with room for `room` bytes, or Item().
    Item Take(std::size_t room) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t best = m_count;
        for (std::size_t i = 0; i < m_count; ++i) {
            const std::size_t size = RoomOf{}(m_items[i]);
            if (size >= room && (best == m_count || size < RoomOf{}(m_items[best]))) {
                best = i;
            }
        }
        return best == m_count ? Item() : RemoveAt(best);
    }

    // Keeps `item`; when that makes too many, the smallest kept leaves
    // (returned, to be freed), else Item().
    Item Keep(Item item) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_items[m_count++] = std::move(item);
        if (m_count <= kMax) {
            return Item();
        }
        std::size_t smallest = 0;
        for (std::size_t i = 1; i < m_count; ++i) {
            smallest = RoomOf{}(m_items[i]) < RoomOf{}(m_items[smallest]) ? i : smallest;
        }
        return RemoveAt(smallest);
    }

    // Every spare, handed over; the array's other places hold Item().
    Items TakeAll() {
        Items all{};
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t i = 0; i < m_count; ++i) {
            all[i] = std::exchange(m_items[i], Item());
        }
        m_count = 0;
        return all;
    }

    CountStruct Count() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        CountStruct count;
        count.count = m_count;
        for (std::size_t i = 0; i < m_count; ++i) {
            count.bytes += RoomOf{}(m_items[i]);
        }
        return count;
    }

private:
    CBestFitSpares() = default;

    Item RemoveAt(std::size_t i) {
        Item item = std::exchange(m_items[i], Item());
        if (i != --m_count) {
            m_items[i] = std::exchange(m_items[m_count], Item());
        }
        return item;
    }

    std::mutex m_mutex;
    Items m_items{};
    std::size_t m_count = 0;
};

}  // namespace details
}  // namespace Wirelink
