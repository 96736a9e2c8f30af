#include "JsonPath.h"

namespace Wirelink {
namespace details {
namespace {

// Far beyond any array a document can hold (sizes are 32-bit), so larger
// numbers need no exact value.
constexpr std::uint64_t kLargestExactIndex = 1ull << 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadIndex(std::string_view digits, std::uint64_t& index) {
    if (digits.empty()) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) {
            return false;
        }
        if (value <= kLargestExactIndex) {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    index = value > kLargestExactIndex ? kIndexOutOfRange : value;
    return true;
}

}  // namespace details
}  // namespace Wirelink
