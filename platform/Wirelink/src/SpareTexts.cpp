#include "SpareTexts.h"

#include <algorithm>
#include <utility>

#include "BestFitSpares.h"

namespace Wirelink {
namespace details {
namespace {

// As many as documents of large texts are done with at once in a paged
// download (a page applied while the next is read and the one after it
// received); more would only sit.
constexpr std::size_t kMaxSpare = 2;
constexpr std::size_t kGranule = kSpareTextGranule;
static_assert(kMaxSpareText % kGranule == 0, "the largest room kept is whole granules");

struct TextRoom {
    std::size_t operator()(const std::string& text) const { return text.capacity(); }
};
using CSpareTexts = CBestFitSpares<std::string, TextRoom, kMaxSpare>;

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
        return CSpareTexts::Instance().Count().bytes;
    } catch (...) {
        return 0;
    }
}

}  // namespace details
}  // namespace Wirelink
