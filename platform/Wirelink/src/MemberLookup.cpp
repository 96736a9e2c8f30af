/*
 * Finds an object's member by name, scanning small objects and probing a hash table of member
 * positions for large ones. A table is built at the first lookup in its object, and a fixed set of
 * tables is reused in turn. A table is matched to its object by address alone, so nothing here
 * notices a changed object, or another one at the same address, until Forget drops the tables.
 */
#include "MemberLookup.h"

#include <cstring>

#include "NameEquality.h"

namespace Wirelink {
namespace details {
namespace {

std::string_view NameOf(const JsonValue::ConstMemberIterator& member) {
    return std::string_view(member->name.GetString(), member->name.GetStringLength());
}

bool NameIs(const JsonValue::ConstMemberIterator& member, std::string_view name) {
    return details::NameIs(member->name, name);
}

// Eight bytes at a time: names are short, and every lookup in an indexed
// object hashes its name once.
std::uint32_t Hash(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    // Starting from the length gives a name and the same name with a zero byte added different
    // starting states, though their zero-filled tails are equal.
    std::uint64_t hash = text.size() * kMultiplier;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    // The last 0 to 7 bytes, the first of them lowest: "ab" gives 0x6261.
    std::uint64_t tail = 0;
    for (std::size_t shift = 0; i < text.size(); ++i, shift += 8) {
        tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << shift;
    }
    hash = (hash ^ tail) * kMultiplier;
    return static_cast<std::uint32_t>(hash >> 32);
}

// A power of two, so that a mask can wrap the probe, and at least twice the members, so that a
// probe always meets an empty slot and ends. 33 members need 66 slots and get 128.
std::size_t SlotCountFor(rapidjson::SizeType members) {
    std::size_t slots = 8;
    while (slots < static_cast<std::size_t>(members) * 2) {
        slots *= 2;
    }
    return slots;
}

}  // namespace

const JsonValue* FindMemberLinear(const JsonValue& object, std::string_view name) {
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        if (NameIs(member, name)) {
            return &member->value;
        }
    }
    return nullptr;
}

JsonValue* FindMemberLinear(JsonValue& object, std::string_view name) {
    return const_cast<JsonValue*>(FindMemberLinear(static_cast<const JsonValue&>(object), name));
}

const JsonValue* CMemberLookup::Find(const JsonValue& object, std::string_view name) {
    return object.MemberCount() > kIndexFrom ? FindIndexed(object, name) : FindMemberLinear(object, name);
}

const JsonValue* CMemberLookup::FindIndexed(const JsonValue& object, std::string_view name) {
    const Index& index = IndexFor(object);
    const std::size_t mask = index.slots.size() - 1;
    const auto members = object.MemberBegin();
    for (std::size_t slot = Hash(name) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = index.slots[slot];
        // An empty slot proves the name absent: Build put each name in the first free slot on this
        // same probe path, and no entry is removed singly.
        if (entry == 0) {
            return nullptr;
        }
        const auto member = members + (entry - 1);
        if (NameIs(member, name)) {
            return &member->value;
        }
    }
}

// Only the addresses are cleared; the slot vectors keep their storage for the next Build.
void CMemberLookup::Forget() {
    for (Index& index : m_indexes) {
        index.object = nullptr;
    }
}

CMemberLookup::Index& CMemberLookup::IndexFor(const JsonValue& object) {
    for (Index& index : m_indexes) {
        if (index.object == &object) {
            return index;
        }
    }
    // Tables are replaced in rotation, whichever was read last: with four in use, a fifth object
    // takes the oldest one's, and that object is indexed again at its next lookup.
    Index& victim = m_indexes[m_nextVictim];
    m_nextVictim = (m_nextVictim + 1) % kIndexes;
    Build(object, victim);
    return victim;
}

void CMemberLookup::Build(const JsonValue& object, Index& index) {
    index.object = &object;
    // Clears whatever the table held for its previous object, as well as sizing it.
    index.slots.assign(SlotCountFor(object.MemberCount()), 0);
    const std::size_t mask = index.slots.size() - 1;
    const auto members = object.MemberBegin();
    for (rapidjson::SizeType position = 0; position < object.MemberCount(); ++position) {
        const std::string_view name = NameOf(members + position);
        for (std::size_t slot = Hash(name) & mask;; slot = (slot + 1) & mask) {
            std::uint32_t& entry = index.slots[slot];
            if (entry == 0) {
                // Stored plus one, so that the member at position 0 is not taken for an empty
                // slot.
                entry = position + 1;
                break;
            }
            if (SameName(NameOf(members + (entry - 1)), name)) {
                break;  // a repeated name: the first one stays, as a scan finds it
            }
        }
    }
}

}  // namespace details
}  // namespace Wirelink
