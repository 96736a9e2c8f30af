#pragma once
// The abilities that make a camera worth asking for its face or human
// attributes, for every reader that decides whether to ask.

#include <algorithm>
#include <vector>

namespace Inventory {
namespace details {

inline constexpr unsigned int kHumanAttributeAbility = 31;
inline constexpr unsigned int kFaceAttributeAbility = 5033;

inline bool HasAbility(const std::vector<unsigned int>& abilities, unsigned int code) {
    return std::find(abilities.begin(), abilities.end(), code) != abilities.end();
}

// Whether a camera of these abilities has face or human attributes to ask for.
inline bool AsksAttributes(const std::vector<unsigned int>& abilities) {
    return HasAbility(abilities, kHumanAttributeAbility) || HasAbility(abilities, kFaceAttributeAbility);
}

}  // namespace details
}  // namespace Inventory
