#pragma once
// Finds a member of an object by name, as a scan from the first member
// would: a repeated name finds its first value. Small objects are scanned; a
// large one (more than kIndexFrom members) gets a hash index of its names on
// first use, kept while reads go on, so that reading each of its n keys does
// not cost n comparisons. Elements of a list are small: scanning them beats
// building an index per element.

#include <cstdint>
#include <string_view>
#include <vector>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

// The first member with that name, or nullptr.
const JsonValue* FindMemberLinear(const JsonValue& object, std::string_view name);
JsonValue* FindMemberLinear(JsonValue& object, std::string_view name);

class CMemberLookup {
public:
    // Objects with more members than this are indexed.
    static constexpr rapidjson::SizeType kIndexFrom = 32;

    // `object` must be an object. The first member with that name, or
    // nullptr.
    const JsonValue* Find(const JsonValue& object, std::string_view name);

    // Must be called whenever the document changes: the indexes refer to
    // member positions.
    void Forget();

private:
    struct Index {
        const JsonValue* object = nullptr;
        // Member position + 1 per slot, 0 for an empty slot.
        std::vector<std::uint32_t> slots;
    };

    const JsonValue* FindIndexed(const JsonValue& object, std::string_view name);
    Index& IndexFor(const JsonValue& object);
    static void Build(const JsonValue& object, Index& index);

    // A few, so that reads moving between an element and the larger objects
    // inside it do not rebuild on every read.
    static constexpr unsigned kIndexes = 4;
    Index m_indexes[kIndexes];
    unsigned m_nextVictim = 0;
};

}  // namespace details
}  // namespace Wirelink
