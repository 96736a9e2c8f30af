#include "Wirelink/JsonObjectView.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <typeinfo>

#include "JsonPath.h"
#include "MemberLookup.h"
#include "RapidJson.h"
#include "ValueReads.h"
#include "Wirelink/RapidJsonProto.h"

namespace Wirelink {

using details::JsonValue;

namespace {

const JsonValue* AsValue(const void* node) { return static_cast<const JsonValue*>(node); }

// Most names differ in length or in their first byte; test those before
// calling memcmp.
[[gnu::always_inline]] inline bool NameIs(const JsonValue& key, std::string_view name) {
    if (key.GetStringLength() != name.size()) {
        return false;
    }
    const char* text = key.GetString();
    return name.empty() || (text[0] == name[0] && std::memcmp(text, name.data(), name.size()) == 0);
}

// The names of one object are few and short and mostly differ in length or
// in their first, middle or last byte: a hash of those four is cheap enough
// to take for every member of every element, and a collision costs one
// comparison more.
[[gnu::always_inline]] inline std::uint32_t QuickHash(std::string_view name) {
    const std::size_t n = name.size();
    if (n == 0) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
    const std::uint32_t key = static_cast<std::uint32_t>(n) ^ (byte(0) << 8) ^ (byte(n / 2) << 16) ^ (byte(n - 1) << 24);
    return (key * 0x9E3779B1u) >> 16;
}

std::string_view NameOf(const JsonValue& key) { return std::string_view(key.GetString(), key.GetStringLength()); }

// The slot a name takes in an index, or finds its member in: the first
// member of that name wins, as a scan from the first member finds it.
template <typename Slot>
void Insert(Slot* slots, std::uint32_t mask, const JsonValue& object, std::uint32_t position) {
    const auto members = object.MemberBegin();
    const std::string_view name = NameOf(members[position].name);
    for (std::uint32_t slot = QuickHash(name) & mask;; slot = (slot + 1) & mask) {
        if (slots[slot] == 0) {
            slots[slot] = static_cast<Slot>(position + 1);
            return;
        }
        if (NameIs(members[slots[slot] - 1].name, name)) {
            return;  // a repeated name: the first one stays
        }
    }
}

template <typename Slot>
[[gnu::always_inline]] inline const JsonValue* Lookup(const Slot* slots, std::uint32_t mask, const JsonValue& object, std::string_view name) {
    const auto members = object.MemberBegin();
    for (std::uint32_t slot = QuickHash(name) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots[slot];
        if (entry == 0) {
            return nullptr;
        }
        if (NameIs(members[entry - 1].name, name)) {
            return &members[entry - 1].value;
        }
    }
}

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
    Index();
}

void CJsonObjectView::Index() {
    const JsonValue* node = AsValue(m_node);
    if (node == nullptr || !node->IsObject() || node->MemberCount() <= kScanUpTo) {
        return;
    }
    const std::uint32_t members = node->MemberCount();
    std::uint32_t slots = 16;
    while (slots < members * 2u && slots < (1u << 31)) {
        slots *= 2;
    }
    m_mask = slots - 1;
    if (slots <= kInlineSlots) {
        std::fill(m_inline, m_inline + slots, 0);
        for (std::uint32_t position = 0; position < members; ++position) {
            Insert(m_inline, m_mask, *node, position);
        }
        return;
    }
    try {
        m_large.assign(slots, 0);
    } catch (...) {
        m_mask = 0;  // no room for an index: the object is scanned
        return;
    }
    for (std::uint32_t position = 0; position < members; ++position) {
        Insert(m_large.data(), m_mask, *node, position);
    }
}

const void* CJsonObjectView::FindHere(std::string_view name) const {
    const JsonValue& object = *AsValue(m_node);
    if (m_mask == 0) {
        return details::FindMemberLinear(object, name);
    }
    return m_large.empty() ? Lookup(m_inline, m_mask, object, name) : Lookup(m_large.data(), m_mask, object, name);
}

const void* CJsonObjectView::Find(std::string_view path) const {
    const JsonValue* node = AsValue(m_node);
    if (node == nullptr) {
        return nullptr;
    }
    // The segments of prefix + path that follow the prefix, by the
    // document's grammar: an empty path or segment reads nothing.
    std::size_t begin = 0;
    bool first = true;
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
        node = first ? AsValue(FindHere(segment.key)) : details::FindMemberLinear(*node, segment.key);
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
    child.Index();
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
    // The item is what the joined text "path[index]" names: a last segment
    // that already has an index, or a key ending in ']', reads otherwise
    // than the item of the node at `path` would. Short texts are joined on
    // the stack.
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
    const JsonValue* node = AsValue(Find(path));
    return node != nullptr && node->IsArray() ? static_cast<int>(std::min<rapidjson::SizeType>(node->Size(), INT_MAX))
                                              : 0;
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
        std::string text;
        const JsonValue* node = AsValue(Find(path));
        return node != nullptr && details::ReadText(*node, text) ? text : defaultValue;
    });
}

std::int64_t CJsonObjectView::Int64(std::string_view path, std::int64_t defaultValue) const {
    if (m_byPath != nullptr) {
        return Guarded(defaultValue, [&] { return m_byPath->get_int64(PathOf(path), defaultValue); });
    }
    std::int64_t value = 0;
    const JsonValue* node = AsValue(Find(path));
    return node != nullptr && details::ReadInteger(*node, value) ? value : defaultValue;
}

int CJsonObjectView::Int(std::string_view path, int defaultValue) const {
    if (m_byPath != nullptr) {
        return Guarded(defaultValue, [&] { return m_byPath->get_int(PathOf(path), defaultValue); });
    }
    std::int64_t value = 0;
    const JsonValue* node = AsValue(Find(path));
    // The low 32 bits, as the document's get_int keeps them.
    return node != nullptr && details::ReadInteger(*node, value)
               ? static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)))
               : defaultValue;
}

bool CJsonObjectView::Bool(std::string_view path, bool defaultValue) const {
    if (m_byPath != nullptr) {
        return Guarded(defaultValue, [&] { return m_byPath->get_bool(PathOf(path), defaultValue); });
    }
    bool value = false;
    const JsonValue* node = AsValue(Find(path));
    return node != nullptr && details::ReadBoolean(*node, value) ? value : defaultValue;
}

std::string CJsonObjectView::Text(const std::string& defaultValue) const {
    return Guarded(std::string(), [&] {
        if (m_byPath != nullptr) {
            return !m_prefix.empty() && m_prefix.back() == '/'
                       ? m_byPath->get_string(m_prefix.substr(0, m_prefix.size() - 1), defaultValue)
                       : defaultValue;
        }
        std::string text;
        return m_hasText && m_node != nullptr && details::ReadText(*AsValue(m_node), text) ? text : defaultValue;
    });
}

}  // namespace Wirelink
