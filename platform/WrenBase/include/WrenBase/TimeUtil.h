#pragma once
// Date-time texts. Every text this file writes is fixed-width ISO 8601 and
// reads back to the same time_t through ISODatetime2TimeT.

#include <ctime>
#include <string>

namespace Wren {
namespace Base {
namespace TimeUtil {

// Reads "YYYY-MM-DDTHH:MM:SS" (or a space for the 'T'), optional fractional
// seconds (dropped), then "Z", "+HH:MM", "+HHMM", "+HH" (or '-'), or nothing
// for local time. Returns -1 for an empty or malformed text or an impossible
// date ("2023-02-29").
time_t ISODatetime2TimeT(const std::string& text);

// Local time with its offset: "2024-05-01T14:03:09+02:00". "" when t cannot
// be represented with a four-digit year.
std::string TimeT2StrDatetime(time_t t);

// UTC: "2024-05-01T12:03:09Z". Fixed width, so texts sort in time order.
// "" when t cannot be represented with a four-digit year.
std::string TimeT2StrUTCDatetime(time_t t);

}  // namespace TimeUtil
}  // namespace Base
}  // namespace Wren
