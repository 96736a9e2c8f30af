#pragma once
// A value's compact JSON text with some members left out, written from the
// document as it stands (no text made and parsed again on the way).

#include <cstddef>
#include <string>
#include <string_view>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

// Appends to `out` what RapidJSON's writer gives for `value` once every
// member named by one of `leftOut[0, count)` is taken out of each object in
// it by RemoveMember: one name after another, the first member of the name
// each time, until none is left, the object's last member moving into the
// place of each one taken out. False when the value holds a number kept as
// a double: the text of a parse by RapidJSON may differ from the document's
// value there (its reading of decimals is not always the nearest double), so
// only such a parse tells; `out` is then left as it was.
bool WriteJsonWithout(const JsonValue& value, const std::string_view* leftOut, std::size_t count, std::string& out);

}  // namespace details
}  // namespace Wirelink
