#pragma once
// The comma-separated lists and name filters of request bodies ("1,2,3",
// "DeviceInfo,Ability,TopArea"), read the same way by every endpoint.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace CentralSim {

// No list of a body is read beyond this many items.
inline constexpr std::size_t kMaxListedNumbers = 100000;

// The decimal numbers of a "1,2,3" text in their order, each of at most ten
// digits (with `allowNegative`, after an optional '-'), at most `limit` of
// them; pieces that are not such numbers are skipped.
std::vector<std::int64_t> ParseNumberList(const std::string& text, bool allowNegative = false,
                                          std::size_t limit = kMaxListedNumbers);
// The same numbers as a set.
std::set<std::int64_t> ParseNumberSet(const std::string& text);
// Resource type codes: the numbers that fit an int.
std::vector<int> ParseCodeList(const std::string& text);

// True when the comma list `list` holds `token` as one of its items.
bool HasListToken(const std::string& list, const std::string& token);

// True when `part` occurs in `text`, ASCII letters compared without case.
bool ContainsNoCase(const std::string& text, const std::string& part);

}  // namespace CentralSim
