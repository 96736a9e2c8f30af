#include "ObjectShape.h"

#include <cstring>

namespace Wirelink {
namespace details {
namespace {

// The names of one object are few and short and mostly differ in length or
// in their first, middle or last byte: a hash of those four is cheap, and a
// collision costs one comparison more.
std::uint32_t QuickHash(std::string_view name) {
    const std::size_t n = name.size();
    if (n == 0) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
    const std::uint32_t key = static_cast<std::uint32_t>(n) ^ (byte(0) << 8) ^ (byte(n / 2) << 16) ^ (byte(n - 1) << 24);
    return (key * 0x9E3779B1u) >> 16;
}

}  // namespace

namespace {

std::uint64_t Word64(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::uint32_t Word32(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Bytes 0, n/2 and n-1 of a name of one to three bytes (all of them).
std::uint64_t ShortBytes(const char* p, std::size_t n) {
    return static_cast<unsigned char>(p[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
}

}  // namespace

CObjectShape::FitStruct CObjectShape::FitOf(std::string_view name) {
    FitStruct fit;
    const std::size_t n = name.size();
    fit.length = static_cast<std::uint32_t>(n);
    if (n >= 8) {
        fit.head = Word64(name.data());
        fit.tail = Word64(name.data() + n - 8);
        if (n > 16) {
            fit.middle = Word64(name.data() + 8);
        }
    } else if (n >= 4) {
        fit.head = Word32(name.data());
        fit.tail = Word32(name.data() + n - 4);
    } else if (n > 0) {
        fit.head = ShortBytes(name.data(), n);
    }
    return fit;
}

bool CObjectShape::FitsNames(const JsonValue& object) const {
    const std::size_t count = m_fit.size();
    const auto members = object.MemberBegin();
    const FitStruct* const fit = m_fit.data();
    for (std::size_t position = 0; position < count; ++position) {
        const JsonValue& name = members[position].name;
        const std::size_t n = name.GetStringLength();
        if (n != fit[position].length) {
            return false;
        }
        const char* const text = name.GetString();
        // Loads within the name alone, as NameIs makes them.
        if (n >= 8) {
            if (Word64(text) != fit[position].head || Word64(text + n - 8) != fit[position].tail) {
                return false;
            }
            if (n > 16 && Word64(text + 8) != fit[position].middle) {
                return false;
            }
            // Bytes 16 to n - 8 of a name longer than kFitWhole.
            if (n > kFitWhole &&
                !SameBytes(text + 16, NameAt(static_cast<std::uint32_t>(position)).data() + 16, n - 24)) {
                return false;
            }
        } else if (n >= 4) {
            if (Word32(text) != fit[position].head || Word32(text + n - 4) != fit[position].tail) {
                return false;
            }
        } else if (n > 0 && ShortBytes(text, n) != fit[position].head) {
            return false;
        }
    }
    return true;
}

void CObjectShape::Take(const JsonValue& object) {
    // Unusable until it is whole: running out of memory below leaves no
    // half-made shape behind.
    m_generation = 0;
    for (KeyedStruct& keyed : m_keyed) {
        keyed.serial = 0;
    }
    m_names.clear();
    m_ends.clear();
    m_fit.clear();
    const std::uint32_t members = object.MemberCount();
    m_ends.reserve(members);
    m_fit.reserve(members);
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        const std::string_view name(member->name.GetString(), member->name.GetStringLength());
        m_names.append(name.data(), name.size());
        m_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
        m_fit.push_back(FitOf(name));
    }
    std::uint32_t slots = 16;
    while (slots < members * 2u && slots < (1u << 31)) {
        slots *= 2;
    }
    m_slots.assign(slots, 0);
    m_mask = slots - 1;
    for (std::uint32_t position = 0; position < members; ++position) {
        const std::string_view name = NameAt(position);
        for (std::uint32_t slot = QuickHash(name) & m_mask;; slot = (slot + 1) & m_mask) {
            if (m_slots[slot] == 0) {
                m_slots[slot] = position + 1;
                break;
            }
            if (SameName(NameAt(m_slots[slot] - 1), name)) {
                break;  // a repeated name: the first one stays
            }
        }
    }
    for (SiteStruct& site : m_sites) {
        site = SiteStruct();
    }
    for (PathMemoryStruct& path : m_paths) {
        path.text = nullptr;
        path.length = 0;
    }

}

std::uint32_t CObjectShape::Position(std::string_view name) const {
    for (std::uint32_t slot = QuickHash(name) & m_mask;; slot = (slot + 1) & m_mask) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0) {
            return kNone;
        }
        if (SameName(NameAt(entry - 1), name)) {
            return entry - 1;
        }
    }
}

const std::uint32_t* CObjectShape::KeepPositions(std::uint64_t serial, const std::string_view* names,
                                                 std::size_t count, std::uint64_t further) const noexcept {
    KeyedStruct& keyed = m_keyed[m_nextKeyed];
    m_nextKeyed = (m_nextKeyed + 1) % kKeyed;
    keyed.serial = 0;
    try {
        keyed.positions.resize(count);
    } catch (...) {
        return nullptr;
    }
    for (std::size_t key = 0; key < count; ++key) {
        const std::uint32_t position = Position(names[key]);
        keyed.positions[key] = position != kNone && (further >> key & 1) != 0 ? position + kFurther : position;
    }
    keyed.serial = serial;
    return keyed.positions.data();
}

const CObjectShape* CShapeCache::Found(unsigned at) noexcept {
    m_followedBy[m_lastFound] = at;
    m_lastFound = at;
    return &m_shapes[at];
}

const CObjectShape* CShapeCache::ShapeFor(const JsonValue& object) noexcept {
    // The shape that followed the one found last, then every other. (At
    // most one kept shape fits any object: one is made only when none fits,
    // so the order of the tries changes no result.)
    const unsigned likeliest = m_followedBy[m_lastFound];
    if (likeliest < kShapes && m_shapes[likeliest].Generation() != 0 && m_shapes[likeliest].Fits(object)) {
        return Found(likeliest);
    }
    for (unsigned at = 0; at < kShapes; ++at) {
        const CObjectShape& shape = m_shapes[at];
        if (at != likeliest && shape.Generation() != 0 && shape.Fits(object)) {
            return Found(at);
        }
    }
    const unsigned victimAt = m_nextVictim;
    CObjectShape& victim = m_shapes[victimAt];
    m_nextVictim = (m_nextVictim + 1) % kShapes;
    try {
        victim.Take(object);
    } catch (...) {
        return nullptr;  // left unusable: the object is scanned
    }
    victim.SetGeneration(++m_generations);
    return Found(victimAt);
}

}  // namespace details
}  // namespace Wirelink
