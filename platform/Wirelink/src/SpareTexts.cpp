#include "SpareTexts.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace Wirelink {
namespace details {
namespace {

// As many as documents of large texts are done with at once in a paged
// download (a page applied while the next is read and the one after it
// received); more would only sit.
constexpr std::size_t kMaxSpare = 2;
constexpr std::size_t kGranule = kSpareTextGranule;
static_assert(kMaxSpareText % kGranule == 0, "the largest room kept is whole granules");

// The spares, in a fixed array: keeping and taking never allocate, and no
// text is freed with the lock held.
class CSpareTexts {
public:
    static CSpareTexts& Instance() {
        static CSpareTexts* const spares = new CSpareTexts();  // never destroyed: documents may outlive statics
        return *spares;
    }

    // The smallest spare with room for `capacity`, or an empty string.
    std::string Take(std::size_t capacity) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t best = m_count;
        for (std::size_t i = 0; i < m_count; ++i) {
            const std::size_t room = m_texts[i].capacity();
            if (room >= capacity && (best == m_count || room < m_texts[best].capacity())) {
                best = i;
            }
        }
        return best == m_count ? std::string() : RemoveAt(best);
    }

    // Keeps the text; the one that makes too many is handed back to be freed.
    std::string Keep(std::string&& text) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_texts[m_count++] = std::move(text);
        if (m_count <= kMaxSpare) {
            return std::string();
        }
        std::size_t smallest = 0;
        for (std::size_t i = 1; i < m_count; ++i) {
            smallest = m_texts[i].capacity() < m_texts[smallest].capacity() ? i : smallest;
        }
        return RemoveAt(smallest);
    }

    std::array<std::string, kMaxSpare + 1> TakeAll() {
        std::array<std::string, kMaxSpare + 1> all;
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t i = 0; i < m_count; ++i) {
            all[i] = std::move(m_texts[i]);
        }
        m_count = 0;
        return all;
    }

    std::size_t Bytes() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            bytes += m_texts[i].capacity();
        }
        return bytes;
    }

private:
    std::string RemoveAt(std::size_t i) {
        std::string text = std::move(m_texts[i]);
        if (i != --m_count) {
            m_texts[i] = std::move(m_texts[m_count]);
        }
        m_texts[m_count] = std::string();
        return text;
    }

    std::mutex m_mutex;
    std::array<std::string, kMaxSpare + 1> m_texts;
    std::size_t m_count = 0;
};

}  // namespace

std::string RoomForText(std::size_t capacity) noexcept {
    std::string text;
    try {
        if (capacity >= kMinSpareText && capacity <= kMaxSpareText) {
            text = CSpareTexts::Instance().Take(capacity);
            // Whole granules, so that the next page of the list, a little
            // longer, fits in this one's room.
            if (text.capacity() < capacity) {
                text.reserve(std::min((capacity + kGranule - 1) / kGranule * kGranule, kMaxSpareText));
            }
        }
        if (text.capacity() < capacity) {
            text.reserve(capacity);
        }
    } catch (...) {
        // Grows as it is written instead.
    }
    return text;
}

void KeepSpareText(std::string&& text) noexcept {
    const std::size_t room = text.capacity();
    if (room < kMinSpareText || room > kMaxSpareText) {
        return;  // freed by the caller's string
    }
    text.clear();
    try {
        const std::string dropped = CSpareTexts::Instance().Keep(std::move(text));
    } catch (...) {
        // Not kept: freed by the caller's string.
    }
}

void ReleaseSpareTexts() noexcept {
    try {
        const auto all = CSpareTexts::Instance().TakeAll();
    } catch (...) {
        // None kept.
    }
}

std::size_t SpareTextBytes() noexcept {
    try {
        return CSpareTexts::Instance().Bytes();
    } catch (...) {
        return 0;
    }
}

}  // namespace details
}  // namespace Wirelink
