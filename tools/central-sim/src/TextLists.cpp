#include "central_sim/TextLists.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace CentralSim {

namespace {

constexpr std::size_t kMaxDigits = 10;

// Calls `item` with each comma-separated piece of `text`, until it says stop.
template <typename Item>
void ForEachItem(const std::string& text, Item item) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (!item(text.substr(start, comma - start))) {
            return;
        }
        start = comma + 1;
    }
}

bool AllDigits(const std::string& piece) {
    return !piece.empty() && piece.size() <= kMaxDigits &&
           std::all_of(piece.begin(), piece.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::vector<std::int64_t> ParseNumberList(const std::string& text, bool allowNegative, std::size_t limit) {
    std::vector<std::int64_t> numbers;
    ForEachItem(text, [&](std::string piece) {
        if (numbers.size() >= limit) {
            return false;
        }
        const bool negative = allowNegative && !piece.empty() && piece[0] == '-';
        if (negative) {
            piece.erase(0, 1);
        }
        if (AllDigits(piece)) {
            const std::int64_t value = std::stoll(piece);
            numbers.push_back(negative ? -value : value);
        }
        return true;
    });
    return numbers;
}

std::set<std::int64_t> ParseNumberSet(const std::string& text) {
    const std::vector<std::int64_t> numbers = ParseNumberList(text);
    return std::set<std::int64_t>(numbers.begin(), numbers.end());
}

std::vector<int> ParseCodeList(const std::string& text) {
    std::vector<int> codes;
    for (const std::int64_t number : ParseNumberList(text)) {
        if (number <= std::numeric_limits<int>::max()) {
            codes.push_back(static_cast<int>(number));
        }
    }
    return codes;
}

bool HasListToken(const std::string& list, const std::string& token) {
    bool found = false;
    ForEachItem(list, [&](const std::string& piece) {
        found = piece == token;
        return !found;
    });
    return found;
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

}  // namespace CentralSim
