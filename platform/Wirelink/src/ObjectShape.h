#pragma once
// The member names of an object, in order, kept apart from any document:
// the elements of one list have the same members in the same order, so one
// shape serves every element of a page. A shape finds the first member of a
// name as a scan from the first member would, and remembers where each
// reading site (the text of a name, by its address) found its member, so
// that reading the same name in the next element costs one comparison.
//
// A shape is only ever used for an object it was checked to fit (Fits), and
// a remembered position only once the member there is seen to bear the
// name read, so neither can give another member than a scan would.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "NameEquality.h"
#include "RapidJson.h"

namespace Wirelink {
namespace details {

// What a reading site of a longer path found, kept with a copy of its text:
// a site whose text is unchanged has the same segments, all plain keys.
// `levels` 0: the shape has no member of the first segment (the path reads
// nothing in an object of that shape); otherwise the path's `levels`
// segments end at `ends` and were found at `positions`, the first in an
// object of the shape, the others in objects that may differ from element
// to element (so checked on every read).
struct PathMemoryStruct {
    static constexpr unsigned kLevels = 4;
    static constexpr std::size_t kText = 48;

    // Levels of a walk that may not be remembered (a segment with an index,
    // or more than kLevels).
    static constexpr std::uint32_t kUnusable = UINT32_MAX;

    const char* text = nullptr;
    std::uint32_t length = 0;
    std::uint32_t levels = 0;
    bool lacksFirst = false;  // while walking: the shape has no member of the first segment
    std::uint32_t ends[kLevels] = {};
    std::uint32_t positions[kLevels] = {};
    char copy[kText] = {};
};

class CObjectShape {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Whether `object` has exactly these member names in this order. (The
    // count first, inline: most shapes tried are of other objects.)
    bool Fits(const JsonValue& object) const { return object.MemberCount() == m_fit.size() && FitsNames(object); }
    // Becomes the shape of `object`, forgetting every reading site.
    void Take(const JsonValue& object);

    // The position of the first member called `name`, or kNone.
    std::uint32_t Position(std::string_view name) const;

    // Where a reading site found the member its path starts with: the
    // member's position and the length of the path's first segment (the
    // whole path for a plain key). Sites are told apart by the address and
    // length of their text.
    struct RememberedStruct {
        std::uint32_t position = kNone;  // kNone: nothing remembered
        std::uint32_t segment = 0;
    };
    RememberedStruct Remembered(std::string_view site) const {
        const SiteStruct* const set = SetOf(site);
        for (unsigned way = 0; way < kWays; ++way) {
            if (set[way].text == site.data() && set[way].length == site.size()) {
                return RememberedStruct{set[way].position, set[way].segment};
            }
        }
        return RememberedStruct();
    }
    // `position` must be that of the first member called by the site's first
    // segment, `segment` long and a plain key. The site displaces the older
    // of its set's two.
    void Remember(std::string_view site, std::uint32_t position, std::size_t segment) const {
        SiteStruct* const set = SetOf(site);
        const SiteStruct entry{site.data(), static_cast<std::uint32_t>(site.size()), position,
                               static_cast<std::uint32_t>(segment)};
        if (set[0].text == site.data() && set[0].length == site.size()) {
            set[0] = entry;
            return;
        }
        set[1] = set[0];
        set[0] = entry;
    }

    // The memory of a site whose text is as it was, or null.
    const PathMemoryStruct* PathMemory(std::string_view site) const {
        if (site.size() > PathMemoryStruct::kText) {
            return nullptr;
        }
        const PathMemoryStruct* const set = PathSetOf(site);
        for (unsigned way = 0; way < kWays; ++way) {
            const PathMemoryStruct& entry = set[way];
            if (entry.text == site.data() && entry.length == site.size() &&
                SameBytes(entry.copy, site.data(), site.size())) {
                return &entry;
            }
        }
        return nullptr;
    }
    // `memory`'s text, length and copy are ignored: the site's are taken.
    // A site longer than PathMemoryStruct::kText is not remembered.
    void RememberPath(std::string_view site, const PathMemoryStruct& memory) const {
        if (site.empty() || site.size() > PathMemoryStruct::kText || memory.levels > PathMemoryStruct::kLevels) {
            return;
        }
        PathMemoryStruct* const set = PathSetOf(site);
        PathMemoryStruct* entry = &set[0];
        if (!(set[0].text == site.data() && set[0].length == site.size())) {
            set[1] = set[0];
        }
        *entry = memory;
        entry->text = site.data();
        entry->length = static_cast<std::uint32_t>(site.size());
        std::memcpy(entry->copy, site.data(), site.size());
    }

    // The Position of each of `count` names, kept for the table `serial`
    // (not 0) until the shape is taken again; null when there was no memory
    // for them. A name found whose bit is set in `further` (the first
    // segment of a longer path) has kFurther added to its position.
    static constexpr std::uint32_t kFurther = 0x80000000u;
    // The tables kept are looked for inline: a list's every element asks.
    const std::uint32_t* PositionsOf(std::uint64_t serial, const std::string_view* names, std::size_t count,
                                     std::uint64_t further) const noexcept {
        for (const KeyedStruct& keyed : m_keyed) {
            if (keyed.serial == serial) {
                return keyed.positions.data();
            }
        }
        return KeepPositions(serial, names, count, further);
    }

    std::uint32_t Members() const { return static_cast<std::uint32_t>(m_ends.size()); }
    // Changes with every Take, so that a reader holding the shape can tell
    // that it now describes another object.
    std::uint64_t Generation() const { return m_generation; }
    void SetGeneration(std::uint64_t generation) { m_generation = generation; }

private:
    struct SiteStruct {
        const char* text = nullptr;
        std::uint32_t length = 0;
        std::uint32_t position = kNone;
        std::uint32_t segment = 0;
    };
    // A parser reads some tens of sites from an object: sets of two, so that
    // sites falling into the same set do not keep displacing each other.
    static constexpr unsigned kWays = 2;
    static constexpr unsigned kSets = 128;
    static constexpr unsigned kSites = kWays * kSets;

    static unsigned SetIndex(std::string_view site) {
        const auto address = reinterpret_cast<std::uintptr_t>(site.data());
        return static_cast<unsigned>((address ^ (address >> 7) ^ site.size()) % kSets);
    }
    SiteStruct* SetOf(std::string_view site) const { return &m_sites[SetIndex(site) * kWays]; }
    // Fewer sites read longer paths.
    static constexpr unsigned kPathSets = 16;
    PathMemoryStruct* PathSetOf(std::string_view site) const {
        return &m_paths[(SetIndex(site) % kPathSets) * kWays];
    }
    std::string_view NameAt(std::uint32_t position) const {
        const std::uint32_t begin = position == 0 ? 0 : m_ends[position - 1];
        return std::string_view(m_names.data() + begin, m_ends[position] - begin);
    }

    // Each name as Fits compares it: its length and the words (or bytes) of
    // its head, middle and tail, so that a fit reads no name of the shape up
    // to kFitWhole bytes (most names); longer names compare their middle
    // with the shape's copy.
    static constexpr std::size_t kFitWhole = 24;
    struct FitStruct {
        std::uint64_t head = 0;
        std::uint64_t middle = 0;  // bytes 8-15 of a name of 17 bytes and more
        std::uint64_t tail = 0;
        std::uint32_t length = 0;
    };
    static FitStruct FitOf(std::string_view name);
    // Fits, once the count is seen to agree.
    bool FitsNames(const JsonValue& object) const;

    std::vector<FitStruct> m_fit;      // per member, in order
    std::string m_names;               // the names one after another
    std::vector<std::uint32_t> m_ends;  // where each name ends in m_names
    // Open addressing over the names: position + 1 per slot, 0 for an empty
    // one; the first member of a name holds its slot.
    std::vector<std::uint32_t> m_slots;
    std::uint32_t m_mask = 0;
    std::uint64_t m_generation = 0;
    mutable SiteStruct m_sites[kSites];
    mutable PathMemoryStruct m_paths[kPathSets * kWays];
    // The positions of the key tables read from objects of this shape.
    struct KeyedStruct {
        std::uint64_t serial = 0;  // 0: none
        std::vector<std::uint32_t> positions;
    };
    static constexpr unsigned kKeyed = 4;
    mutable KeyedStruct m_keyed[kKeyed];
    mutable unsigned m_nextKeyed = 0;
    // PositionsOf for a table not kept: resolved and kept in place of the
    // oldest.
    const std::uint32_t* KeepPositions(std::uint64_t serial, const std::string_view* names, std::size_t count,
                                       std::uint64_t further) const noexcept;
};

// The shapes a document's readers met last. Like the document, it serves one
// thread at a time.
class CShapeCache {
public:
    // A shape that fits `object`, made from it if none of those kept does;
    // null when there was no memory for one.
    const CObjectShape* ShapeFor(const JsonValue& object) noexcept;

private:
    static constexpr unsigned kShapes = 12;
    CObjectShape m_shapes[kShapes];
    unsigned m_nextVictim = 0;
    unsigned m_lastFound = kShapes - 1;  // the shape ShapeFor gave last
    // The shape ShapeFor gave right after each one the last time (kShapes:
    // none yet): a parser makes its views in the same order for every
    // element, so it is the likeliest to fit the next object.
    unsigned m_followedBy[kShapes] = {kShapes, kShapes, kShapes, kShapes, kShapes, kShapes,
                                      kShapes, kShapes, kShapes, kShapes, kShapes, kShapes};
    std::uint64_t m_generations = 0;

    const CObjectShape* Found(unsigned at) noexcept;
};

}  // namespace details
}  // namespace Wirelink
