#include "ObjectShape.h"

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

bool CObjectShape::Fits(const JsonValue& object) const {
    if (object.MemberCount() != m_ends.size()) {
        return false;
    }
    const auto members = object.MemberBegin();
    std::uint32_t begin = 0;
    for (std::uint32_t position = 0; position < m_ends.size(); ++position) {
        const std::uint32_t end = m_ends[position];
        if (!NameIs(members[position].name, std::string_view(m_names.data() + begin, end - begin))) {
            return false;
        }
        begin = end;
    }
    return true;
}

void CObjectShape::Take(const JsonValue& object) {
    // Unusable until it is whole: running out of memory below leaves no
    // half-made shape behind.
    m_generation = 0;
    m_names.clear();
    m_ends.clear();
    const std::uint32_t members = object.MemberCount();
    m_ends.reserve(members);
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        m_names.append(member->name.GetString(), member->name.GetStringLength());
        m_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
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

const CObjectShape* CShapeCache::ShapeFor(const JsonValue& object) noexcept {
    for (const CObjectShape& shape : m_shapes) {
        if (shape.Generation() != 0 && shape.Fits(object)) {
            return &shape;
        }
    }
    CObjectShape& victim = m_shapes[m_nextVictim];
    m_nextVictim = (m_nextVictim + 1) % kShapes;
    try {
        victim.Take(object);
    } catch (...) {
        return nullptr;  // left unusable: the object is scanned
    }
    victim.SetGeneration(++m_generations);
    return &victim;
}

}  // namespace details
}  // namespace Wirelink
