#include "Wirelink/JsonObjectView.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstring>
#include <typeinfo>

#include "JsonPath.h"
#include "JsonTextWithout.h"
#include "MemberLookup.h"
#include "ObjectShape.h"
#include "RapidJson.h"
#include "ValueReads.h"
#include "Wirelink/RapidJsonProto.h"

namespace Wirelink {

using details::JsonValue;

namespace {

const JsonValue* AsValue(const void* node) { return static_cast<const JsonValue*>(node); }

// The bytes that end a segment or make it more than a plain key.
struct SegmentBytesStruct {
    bool special[256] = {};
    constexpr SegmentBytesStruct() {
        special[static_cast<unsigned char>('/')] = true;
        special[static_cast<unsigned char>('[')] = true;
        special[static_cast<unsigned char>(']')] = true;
    }
};
constexpr SegmentBytesStruct kSegmentBytes;

// The position of the first member called `key`, or kNone. Inline: the
// objects scanned are small, and a call would cost as much as their scan.
[[gnu::always_inline]] inline std::uint32_t MemberPosition(const JsonValue& object, std::string_view key) {
    const auto members = object.MemberBegin();
    const std::uint32_t count = object.MemberCount();
    for (std::uint32_t position = 0; position < count; ++position) {
        if (details::NameIs(members[position].name, key)) {
            return position;
        }
    }
    return details::CObjectShape::kNone;
}

bool HasBracket(std::string_view path) {
    for (const char c : path) {
        if (c == '[' || c == ']') {
            return true;
        }
    }
    return false;
}

// Element `index` (from 1) of an array node, or null.
const JsonValue* ItemOf(const JsonValue* node, std::uint64_t index) {
    if (node == nullptr || !node->IsArray() || index == 0 || index > node->Size()) {
        return nullptr;
    }
    return &(*node)[static_cast<rapidjson::SizeType>(index - 1)];
}

// The only exception a read can meet is running out of memory.
template <typename Result, typename Work>
Result Guarded(Result fallback, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        return fallback;
    }
}

// The reads of a node found (null: nothing there), shared by the view and
// the key tables.
int IntAt(const JsonValue* node, int defaultValue) {
    if (node == nullptr) {
        return defaultValue;
    }
    if (node->IsInt()) {
        return node->GetInt();  // the usual case, which the general read gives too
    }
    std::int64_t value = 0;
    // The low 32 bits, as the document's get_int keeps them.
    return details::ReadInteger(*node, value) ? static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)))
                                              : defaultValue;
}

std::int64_t Int64At(const JsonValue* node, std::int64_t defaultValue) {
    std::int64_t value = 0;
    return node != nullptr && details::ReadInteger(*node, value) ? value : defaultValue;
}

bool BoolAt(const JsonValue* node, bool defaultValue) {
    bool value = false;
    return node != nullptr && details::ReadBoolean(*node, value) ? value : defaultValue;
}

// What Count gives for a node found.
int CountAt(const JsonValue* node) {
    return node != nullptr && node->IsArray() ? static_cast<int>(std::min<rapidjson::SizeType>(node->Size(), INT_MAX))
                                              : 0;
}

// What String gives, into `out`.
void StringAt(const JsonValue* node, std::string& out, std::string_view defaultValue) noexcept {
    try {
        if (node != nullptr && node->IsString()) {
            const std::size_t length = node->GetStringLength();
            if (length > out.capacity()) {
                // Most texts go into a new record's empty string: built at
                // their size at once, where append would work out a doubled
                // capacity and copy the old content first.
                out = std::string(node->GetString(), length);
                return;
            }
            // The source is the document, never `out`: append skips assign's
            // check for overlap (and an empty text needs no call).
            out.clear();
            if (length != 0) {
                out.append(node->GetString(), length);
            }
        } else if (node == nullptr || !details::ReadText(*node, out)) {
            out.assign(defaultValue.data(), defaultValue.size());
        }
    } catch (...) {
        out.clear();  // as String gives
    }
}

// What String(path, "") gives: a string's own text, any other value's in
// `spare`.
std::string_view StringViewAt(const JsonValue* node, std::string& spare) {
    if (node == nullptr) {
        return std::string_view();
    }
    if (node->IsString()) {
        return std::string_view(node->GetString(), node->GetStringLength());
    }
    StringAt(node, spare, "");
    return spare;
}

}  // namespace

CJsonObjectView::CJsonObjectView(CRapidJsonProto& doc, std::string_view prefix) {
    // The document's own reads are virtual: a stand-in is read through them.
    const bool direct = typeid(doc) == typeid(CRapidJsonProto) && !prefix.empty() && prefix.back() == '/';
    if (!direct) {
        m_byPath = &doc;
        m_prefix.assign(prefix.data(), prefix.size());
        return;
    }
    // "/" is the root; "/A/" the node at "/A", which get_string can read.
    m_hasText = prefix.size() > 1;
    m_node = doc.FindNode(prefix.substr(0, prefix.size() - 1));
    m_shapes = static_cast<details::CShapeCache*>(doc.ViewShapes());
    TakeShape();
}

void CJsonObjectView::TakeShape() {
    const JsonValue* node = AsValue(m_node);
    if (m_shapes == nullptr || node == nullptr || !node->IsObject() || node->MemberCount() <= kScanUpTo) {
        return;
    }
    m_shape = m_shapes->ShapeFor(*node);
    m_generation = m_shape != nullptr ? m_shape->Generation() : 0;
}

// Defined inline here, for the reads of this file: a read answered by a
// remembered position costs a few comparisons, which a call would double.
inline const details::CObjectShape* CJsonObjectView::Shape() const {
    return m_shape != nullptr && m_shape->Generation() == m_generation ? m_shape : nullptr;
}

std::uint32_t CJsonObjectView::PositionHere(std::string_view name) const {
    const JsonValue& object = *AsValue(m_node);
    if (const details::CObjectShape* shape = Shape()) {
        return shape->Position(name);
    }
    const auto members = object.MemberBegin();
    for (std::uint32_t position = 0; position < object.MemberCount(); ++position) {
        if (details::NameIs(members[position].name, name)) {
            return position;
        }
    }
    return details::CObjectShape::kNone;
}

namespace {

// A path remembered with its text: the levels after the first from the
// member found for the first, each checked to be the first member of its
// name in its object; null when the element differs there (it is walked).
const void* FollowRemembered(const details::PathMemoryStruct& memory, std::string_view path, const JsonValue* node) {
    for (std::uint32_t level = 1; level < memory.levels; ++level) {
        if (!node->IsObject()) {
            return nullptr;
        }
        const std::uint32_t position = memory.positions[level];
        if (position >= node->MemberCount()) {
            return nullptr;
        }
        const std::uint32_t begin = memory.ends[level - 1] + 1;
        const std::string_view key = path.substr(begin, memory.ends[level] - begin);
        const auto members = node->MemberBegin();
        if (!details::NameIs(members[position].name, key)) {
            return nullptr;
        }
        for (std::uint32_t before = 0; before < position; ++before) {
            if (details::NameIs(members[before].name, key)) {
                return nullptr;
            }
        }
        node = &members[position].value;
    }
    return node;
}

}  // namespace

inline const void* CJsonObjectView::Find(std::string_view path) const {
    const JsonValue* node = AsValue(m_node);
    if (node == nullptr) {
        return nullptr;
    }
    const details::CObjectShape* const shape = Shape();
    if (shape == nullptr) {
        return Walk(path, node, 0, nullptr);
    }
    // Where this reading site found the member its path starts with, in an
    // object of the same names: the member there bears the name the path
    // starts with, or the site has changed its text. (Only plain keys are
    // remembered, so a name seen equal to the path's first segment is a
    // plain key too, the first member of that name.)
    const details::CObjectShape::RememberedStruct remembered = shape->Remembered(path);
    if (remembered.position != details::CObjectShape::kNone && remembered.segment == path.size()) {
        const auto member = node->MemberBegin() + remembered.position;
        if (details::NameIs(member->name, path)) {
            return &member->value;
        }
    }
    return FindFurther(path, remembered.position, remembered.segment);
}

// The rest of Find, out of line: a path of several segments, a key the
// shape lacks, a site not remembered. A path remembered whole is followed
// here; anything else is walked by FindByWalk, whose bookkeeping would
// otherwise weigh on every call.
const void* CJsonObjectView::FindFurther(std::string_view path, std::uint32_t position, std::size_t segment) const {
    if (position != details::CObjectShape::kNone && segment < path.size()) {
        const auto member = AsValue(m_node)->MemberBegin() + position;
        if (path[segment] == '/' && details::NameIs(member->name, path.substr(0, segment))) {
            // Its other levels as the site found them, when its text is
            // the one remembered.
            const details::PathMemoryStruct* const memory = m_shape->PathMemory(path);
            if (memory != nullptr && memory->levels > 1 && memory->positions[0] == position) {
                if (const void* found = FollowRemembered(*memory, path, &member->value)) {
                    return found;
                }
            }
        }
    }
    return FindByWalk(path, position, segment);
}

const void* CJsonObjectView::FindByWalk(std::string_view path, std::uint32_t position, std::size_t segment) const {
    const JsonValue* const node = AsValue(m_node);
    const details::CObjectShape* const shape = m_shape;  // Find saw it current
    if (position != details::CObjectShape::kNone && segment < path.size()) {
        const auto member = node->MemberBegin() + position;
        if (path[segment] == '/' && details::NameIs(member->name, path.substr(0, segment))) {
            details::PathMemoryStruct trail;
            trail.levels = 1;
            trail.ends[0] = static_cast<std::uint32_t>(segment);
            trail.positions[0] = position;
            const void* const found = Walk(path, &member->value, segment + 1, &trail);
            if (found != nullptr) {
                shape->RememberPath(path, trail);
            }
            return found;
        }
    } else if (position == details::CObjectShape::kNone) {
        const details::PathMemoryStruct* const memory = shape->PathMemory(path);
        if (memory != nullptr && memory->levels == 0) {
            return nullptr;  // no member of the first segment in this shape
        }
    }
    details::PathMemoryStruct trail;
    const void* const found = Walk(path, node, 0, &trail);
    // A first segment that is a plain key the shape lacks reads nothing in
    // any object of the shape.
    if (trail.lacksFirst) {
        trail.levels = 0;
        trail.lacksFirst = false;
        shape->RememberPath(path, trail);
    }
    return found;
}

// The segments of prefix + path from `begin` on, by the document's grammar,
// from `start` (the view's object when `begin` is 0): an empty path or
// segment reads nothing.
const void* CJsonObjectView::Walk(std::string_view path, const void* start, std::size_t begin,
                                  details::PathMemoryStruct* trail) const {
    const JsonValue* node = AsValue(start);
    const details::CObjectShape* const shape = Shape();
    bool first = begin == 0;
    for (;;) {
        // Segments are short: one scan finds the end and whether the segment
        // is a plain key.
        std::size_t end = begin;
        bool plain = true;
        for (; end < path.size(); ++end) {
            const char c = path[end];
            if (kSegmentBytes.special[static_cast<unsigned char>(c)]) {
                if (c == '/') {
                    break;
                }
                plain = false;
            }
        }
        details::PathSegment segment;
        if (plain && end > begin) {
            segment.key = path.substr(begin, end - begin);
        } else if (!details::ReadSegment(path.substr(begin, end - begin), segment)) {
            return nullptr;
        }
        if (!node->IsObject()) {
            return nullptr;
        }
        if (!plain && trail != nullptr) {
            trail->levels = details::PathMemoryStruct::kUnusable;  // only paths of plain keys are remembered
            trail = nullptr;
        }
        std::uint32_t position = details::CObjectShape::kNone;
        if (first) {
            position = PositionHere(segment.key);
            if (position == details::CObjectShape::kNone) {
                if (trail != nullptr && shape != nullptr) {
                    trail->lacksFirst = true;
                }
                return nullptr;
            }
            if (shape != nullptr && plain) {
                shape->Remember(path, position, end);
            }
        } else {
            position = MemberPosition(*node, segment.key);
            if (position == details::CObjectShape::kNone) {
                return nullptr;
            }
        }
        node = &(node->MemberBegin() + position)->value;
        if (trail != nullptr) {
            if (trail->levels == details::PathMemoryStruct::kLevels) {
                trail->levels = details::PathMemoryStruct::kUnusable;  // too deep to remember
                trail = nullptr;
            } else {
                trail->ends[trail->levels] = static_cast<std::uint32_t>(end);
                trail->positions[trail->levels] = position;
                ++trail->levels;
            }
        }
        first = false;
        if (segment.hasIndex) {
            node = ItemOf(node, segment.index);
        }
        if (node == nullptr) {
            return nullptr;
        }
        if (end == path.size()) {
            return node;
        }
        begin = end + 1;
    }
}

std::string CJsonObjectView::PathOf(std::string_view path) const {
    std::string full;
    full.reserve(m_prefix.size() + path.size() + 1);
    full.append(m_prefix).append(path.data(), path.size());
    return full;
}

CJsonObjectView CJsonObjectView::ChildAt(const void* node) const {
    CJsonObjectView child;
    child.m_node = node;
    child.m_hasText = true;
    child.m_shapes = m_shapes;
    child.TakeShape();
    return child;
}

CJsonObjectView CJsonObjectView::Child(std::string_view path) const {
    if (m_byPath != nullptr) {
        return Guarded(CJsonObjectView(), [&] { return CJsonObjectView(*m_byPath, PathOf(path) + "/"); });
    }
    return ChildAt(Find(path));
}

CJsonObjectView CJsonObjectView::Item(std::string_view path, int index) const {
    if (m_byPath != nullptr) {
        return Guarded(CJsonObjectView(), [&] {
            return CJsonObjectView(*m_byPath, PathOf(path) + "[" + std::to_string(index) + "]/");
        });
    }
    // The item is what the joined text "path[index]" names. Without a
    // bracket in the path that is the item of the node at `path` (an index
    // below 1 names nothing); a last segment that already has an index, or
    // a key ending in ']', reads otherwise, so such a path is joined (on the
    // stack when it is short) and walked.
    if (index > 0 && !path.empty() && !HasBracket(path)) {
        return ChildAt(ItemOf(AsValue(Find(path)), static_cast<std::uint64_t>(index)));
    }
    char digits[16];
    const std::to_chars_result number = std::to_chars(digits, digits + sizeof digits, index);
    const std::size_t length = path.size() + static_cast<std::size_t>(number.ptr - digits) + 2;
    char buffer[128];
    std::string heap;
    char* joined = buffer;
    if (length > sizeof buffer) {
        try {
            heap.resize(length);
        } catch (...) {
            return CJsonObjectView();
        }
        joined = heap.data();
    }
    std::memcpy(joined, path.data(), path.size());
    joined[path.size()] = '[';
    std::memcpy(joined + path.size() + 1, digits, static_cast<std::size_t>(number.ptr - digits));
    joined[length - 1] = ']';
    return ChildAt(Find(std::string_view(joined, length)));
}

int CJsonObjectView::Count(std::string_view path) const {
    if (m_byPath != nullptr) {
        return Guarded(0, [&] { return m_byPath->get_count(PathOf(path)); });
    }
    return CountAt(AsValue(Find(path)));
}

bool CJsonObjectView::Has(std::string_view path) const {
    if (m_byPath != nullptr) {
        return Guarded(false, [&] { return m_byPath->has_node(PathOf(path)); });
    }
    return Find(path) != nullptr;
}

std::string CJsonObjectView::String(std::string_view path, const std::string& defaultValue) const {
    return Guarded(std::string(), [&] {
        if (m_byPath != nullptr) {
            return m_byPath->get_string(PathOf(path), defaultValue);
        }
        // Returned by name, not through ?:, which would copy the text.
        std::string text;
        const JsonValue* node = AsValue(Find(path));
        if (node != nullptr && details::ReadText(*node, text)) {
            return text;
        }
        return defaultValue;
    });
}

void CJsonObjectView::StringInto(std::string& out, std::string_view path, std::string_view defaultValue) const {
    if (m_byPath != nullptr) {
        try {
            out = m_byPath->get_string(PathOf(path), std::string(defaultValue));
        } catch (...) {
            out.clear();  // as String gives
        }
        return;
    }
    StringAt(AsValue(Find(path)), out, defaultValue);
}

std::string_view CJsonObjectView::StringView(std::string_view path, std::string& spare) const {
    if (m_byPath != nullptr) {
        StringInto(spare, path, "");
        return spare;
    }
    return StringViewAt(AsValue(Find(path)), spare);
}

std::int64_t CJsonObjectView::Int64(std::string_view path, std::int64_t defaultValue) const {
    if (m_byPath != nullptr) {
        return Guarded(defaultValue, [&] { return m_byPath->get_int64(PathOf(path), defaultValue); });
    }
    return Int64At(AsValue(Find(path)), defaultValue);
}

int CJsonObjectView::Int(std::string_view path, int defaultValue) const {
    if (m_byPath != nullptr) {
        return Guarded(defaultValue, [&] { return m_byPath->get_int(PathOf(path), defaultValue); });
    }
    return IntAt(AsValue(Find(path)), defaultValue);
}

bool CJsonObjectView::Bool(std::string_view path, bool defaultValue) const {
    if (m_byPath != nullptr) {
        return Guarded(defaultValue, [&] { return m_byPath->get_bool(PathOf(path), defaultValue); });
    }
    return BoolAt(AsValue(Find(path)), defaultValue);
}

std::string CJsonObjectView::Text(const std::string& defaultValue) const {
    return Guarded(std::string(), [&] {
        if (m_byPath != nullptr) {
            return !m_prefix.empty() && m_prefix.back() == '/'
                       ? m_byPath->get_string(m_prefix.substr(0, m_prefix.size() - 1), defaultValue)
                       : defaultValue;
        }
        std::string text;
        if (m_hasText && m_node != nullptr && details::ReadText(*AsValue(m_node), text)) {
            return text;
        }
        return defaultValue;
    });
}

bool CJsonObjectView::NodeTextWithout(const void* at, std::string& out,
                                      std::initializer_list<std::string_view> leftOut) {
    out.clear();
    const JsonValue* const node = AsValue(at);
    if (node == nullptr || node->IsNull() || node->IsString()) {
        return false;
    }
    const bool written =
        Guarded(false, [&] { return details::WriteJsonWithout(*node, leftOut.begin(), leftOut.size(), out); });
    if (!written) {
        out.clear();
    }
    return written;
}

bool CJsonObjectView::TextWithout(std::string& out, std::initializer_list<std::string_view> leftOut) const {
    return NodeTextWithout(m_byPath == nullptr && m_hasText ? m_node : nullptr, out, leftOut);
}

bool CJsonObjectView::DocumentTextWithout(CRapidJsonProto& doc, std::string& out,
                                          std::initializer_list<std::string_view> leftOut) {
    return NodeTextWithout(typeid(doc) == typeid(CRapidJsonProto) ? doc.FindNode("") : nullptr, out, leftOut);
}

namespace {

std::atomic<std::uint64_t> g_keySerials{0};

// Plain keys joined by '/', none of them empty: what a key table reads
// itself.
bool IsPlainPath(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.back() == '/') {
        return false;
    }
    char before = 0;
    for (const char c : key) {
        if (c == '[' || c == ']' || (c == '/' && before == '/')) {
            return false;
        }
        before = c;
    }
    return true;
}

}  // namespace

CJsonKeys::CJsonKeys(std::initializer_list<std::string_view> keys)
    : m_serial(g_keySerials.fetch_add(1, std::memory_order_relaxed) + 1) {
    // Every view below points into m_names, which never grows after this.
    m_names.reserve(keys.size());
    for (const std::string_view key : keys) {
        m_names.emplace_back(key);
        m_plain = m_plain && IsPlainPath(key);
    }
    for (const std::string& name : m_names) {
        const std::string_view key(name);
        m_views.push_back(key);
        std::size_t slash = key.find('/');
        m_firsts.push_back(key.substr(0, slash));
        RestStruct rest;
        rest.begin = static_cast<std::uint32_t>(m_segments.size());
        while (slash != std::string_view::npos) {
            const std::size_t begin = slash + 1;
            slash = key.find('/', begin);
            m_segments.push_back(key.substr(begin, slash == std::string_view::npos ? slash : slash - begin));
        }
        rest.end = static_cast<std::uint32_t>(m_segments.size());
        if (rest.end != rest.begin && m_rest.size() < 64) {
            m_further |= std::uint64_t{1} << m_rest.size();
        }
        m_rest.push_back(rest);
    }
}

CJsonMembers::CJsonMembers(const CJsonObjectView& view, const CJsonKeys& keys) : m_view(view), m_keys(keys) {
    // A key that is no path of plain keys reads by the path grammar: through
    // the view.
    if (view.m_byPath != nullptr || !keys.AllPlain() || keys.Size() > kMostKeys) {
        return;
    }
    const JsonValue* const node = AsValue(view.m_node);
    if (node == nullptr || !node->IsObject()) {
        return;
    }
    if (const details::CObjectShape* const shape = view.Shape()) {
        // The shape gives each first segment's first member, as a scan of
        // the object would; copied, as the shape may be remade for another
        // object later.
        const std::uint32_t* const positions =
            shape->PositionsOf(keys.Serial(), keys.Firsts(), keys.Size(), keys.Further());
        if (positions == nullptr) {
            return;
        }
        std::memcpy(m_positions, positions, keys.Size() * sizeof *positions);
    } else if (node->MemberCount() <= CJsonObjectView::kScanUpTo) {
        // Too small for a shape: its few members scanned once for all keys.
        for (std::size_t key = 0; key < keys.Size(); ++key) {
            const std::uint32_t position = MemberPosition(*node, keys.Firsts()[key]);
            m_positions[key] = position != details::CObjectShape::kNone && (keys.Further() >> key & 1) != 0
                                   ? position + details::CObjectShape::kFurther
                                   : position;
        }
    } else {
        return;  // no shape for want of memory
    }
    m_members = node->MemberCount() != 0 ? &*node->MemberBegin() : nullptr;
    m_direct = true;
}

// The first segment where the shape (or the scan) found it; a plain key's
// member at once, the inline case.
inline const void* CJsonMembers::Node(std::size_t key) const {
    const std::uint32_t position = m_positions[key];
    if (position < details::CObjectShape::kFurther) {
        return &(static_cast<const JsonValue::Member*>(m_members) + position)->value;
    }
    return position == details::CObjectShape::kNone ? nullptr
                                                    : NodeFurther(key, position - details::CObjectShape::kFurther);
}

// Each segment after the first as the view's walk finds it: the first member
// of that name in an object.
const void* CJsonMembers::NodeFurther(std::size_t key, std::uint32_t position) const {
    const JsonValue* node = &(static_cast<const JsonValue::Member*>(m_members) + position)->value;
    const CJsonKeys::RestStruct rest = m_keys.Rest(key);
    const std::string_view* const segments = m_keys.Segments();
    for (std::uint32_t segment = rest.begin; segment < rest.end; ++segment) {
        if (!node->IsObject()) {
            return nullptr;
        }
        const std::uint32_t at = MemberPosition(*node, segments[segment]);
        if (at == details::CObjectShape::kNone) {
            return nullptr;
        }
        node = &(node->MemberBegin() + at)->value;
    }
    return node;
}

int CJsonMembers::Int(std::size_t key, int defaultValue) const {
    // The usual read, as IntAt reads it, without a frame: every other one
    // is left to a call made last.
    if (m_direct) {
        const std::uint32_t position = m_positions[key];
        if (position < details::CObjectShape::kFurther) {
            const JsonValue& value = (static_cast<const JsonValue::Member*>(m_members) + position)->value;
            if (value.IsInt()) {
                return value.GetInt();
            }
        }
    }
    return IntElsewhere(key, defaultValue);
}

[[gnu::noinline]] int CJsonMembers::IntElsewhere(std::size_t key, int defaultValue) const {
    return m_direct ? IntAt(AsValue(Node(key)), defaultValue) : m_view.Int(m_keys[key], defaultValue);
}

std::int64_t CJsonMembers::Int64(std::size_t key, std::int64_t defaultValue) const {
    return m_direct ? Int64At(AsValue(Node(key)), defaultValue) : m_view.Int64(m_keys[key], defaultValue);
}

bool CJsonMembers::Bool(std::size_t key, bool defaultValue) const {
    return m_direct ? BoolAt(AsValue(Node(key)), defaultValue) : m_view.Bool(m_keys[key], defaultValue);
}

void CJsonMembers::StringInto(std::string& out, std::size_t key, std::string_view defaultValue) const {
    // The usual read, as StringAt writes it: a plain key's text into room
    // the string has (a record written over another, or an empty text),
    // which cannot throw; every other one is left to a call made last.
    if (m_direct) {
        const std::uint32_t position = m_positions[key];
        if (position < details::CObjectShape::kFurther) {
            const JsonValue& value = (static_cast<const JsonValue::Member*>(m_members) + position)->value;
            if (value.IsString() && value.GetStringLength() <= out.capacity()) {
                out.clear();
                if (value.GetStringLength() != 0) {
                    out.append(value.GetString(), value.GetStringLength());
                }
                return;
            }
        }
    }
    StringElsewhere(out, key, defaultValue);
}

[[gnu::noinline]] void CJsonMembers::StringElsewhere(std::string& out, std::size_t key,
                                                     std::string_view defaultValue) const {
    if (m_direct) {
        StringAt(AsValue(Node(key)), out, defaultValue);
    } else {
        m_view.StringInto(out, m_keys[key], defaultValue);
    }
}

std::string_view CJsonMembers::StringView(std::size_t key, std::string& spare) const {
    return m_direct ? StringViewAt(AsValue(Node(key)), spare) : m_view.StringView(m_keys[key], spare);
}

int CJsonMembers::Count(std::size_t key) const {
    return m_direct ? CountAt(AsValue(Node(key))) : m_view.Count(m_keys[key]);
}

CJsonObjectView CJsonMembers::Child(std::size_t key) const {
    return m_direct ? m_view.ChildAt(Node(key)) : m_view.Child(m_keys[key]);
}

CJsonObjectView CJsonMembers::Item(std::size_t key, int index) const {
    if (!m_direct) {
        return m_view.Item(m_keys[key], index);
    }
    // A key has no bracket: the item of its node (an index below 1 names
    // nothing), as the view's Item reads it.
    return m_view.ChildAt(index > 0 ? ItemOf(AsValue(Node(key)), static_cast<std::uint64_t>(index)) : nullptr);
}

}  // namespace Wirelink
