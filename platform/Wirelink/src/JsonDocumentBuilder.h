#pragma once
// Builds a document from ReadJsonInSitu's events: the very document
// RapidJSON's own handler (GenericDocument's) builds from them: the same
// values of the same kinds, strings pointing into the text, members in their
// order, and the same blocks taken from the document's allocator in the same
// order (each container's storage when it closes, sized to what it holds).
// The values under construction are kept on a stack of its own, written as
// two words each, instead of going through the document's handler and its
// stack on every event; the layout of a value it relies on is checked by
// tests and the json_proto fuzz target against RapidJSON's own document,
// byte for byte.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "JsonNumber.h"
#include "RapidJson.h"

namespace Wirelink {
namespace details {

// RapidJSON fills a closing container from its stack with a private call;
// its public API grows a container's storage step by step instead, which
// would leave it larger than what it holds. This writes the value that call
// writes, by RapidJSON's value layout: size and capacity (both `count`),
// then the storage pointer, whose top 16 bits hold the value's flags (its
// 48-bit pointers), taken here from an empty container of the kind.
template <typename Item>
void SetJsonContainer(std::uint64_t (&value)[2], rapidjson::Type kind, Item* items, rapidjson::SizeType count) {
    static_assert(RAPIDJSON_48BITPOINTER_OPTIMIZATION == 1, "the flags share the pointer's word");
    static_assert(sizeof(JsonValue) == 2 * sizeof(std::uint64_t), "a value is two words");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "size, then capacity, in the first word");
    const JsonValue empty(kind);
    std::uint64_t words[2];
    std::memcpy(words, static_cast<const void*>(&empty), sizeof words);
    value[0] = static_cast<std::uint64_t>(count) | static_cast<std::uint64_t>(count) << 32;
    value[1] = words[1] | static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(items));
}

class CJsonDocumentBuilder {
public:
    CJsonDocumentBuilder(JsonAllocator& allocator, int maxDepth) : m_allocator(allocator), m_maxDepth(maxDepth) {
        Grow();
    }

    [[gnu::always_inline]] bool Null() { return Put(JsonValue()); }
    [[gnu::always_inline]] bool Bool(bool b) { return Put(JsonValue(b)); }
    [[gnu::always_inline]] bool Int(int i) { return Put(JsonValue(i)); }
    [[gnu::always_inline]] bool Uint(unsigned u) { return Put(JsonValue(u)); }
    [[gnu::always_inline]] bool Int64(std::int64_t i) { return Put(JsonValue(i)); }
    [[gnu::always_inline]] bool Uint64(std::uint64_t u) { return Put(JsonValue(u)); }
    bool Double(double d) { return Put(JsonValue(d)); }
    // An integer of at most 18 digits, read by the reader: in the narrowest
    // of the document's kinds, as ReadJsonNumber would give it.
    [[gnu::always_inline]] bool Integer(const char*, rapidjson::SizeType, bool negative, std::uint64_t magnitude) {
        // Most are small counts, ids and flags: their two words are written
        // as RapidJSON's constructor of an unsigned writes them, the value
        // then its flags.
        if (!negative && magnitude <= kSmallUnsigned) {
            return PutWords(magnitude, m_smallUnsignedFlags);
        }
        if (negative) {
            const std::int64_t value = -static_cast<std::int64_t>(magnitude);
            return value >= std::numeric_limits<int>::min() ? Int(static_cast<int>(value)) : Int64(value);
        }
        return magnitude <= std::numeric_limits<unsigned>::max() ? Uint(static_cast<unsigned>(magnitude))
                                                                 : Uint64(magnitude);
    }
    // Any other number, as its text. One too large for a double is refused:
    // written back as infinity it would cut the text short.
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        return SendJsonNumber(*this, std::string_view(str, length));
    }
    // Strings are parsed in place: the values point into the text. Most
    // values are names and strings, so their two words are written as
    // RapidJSON's constructor of a string that is not copied writes them:
    // the length, then the pointer beside the flags.
    [[gnu::always_inline]] bool String(const char* str, rapidjson::SizeType length, bool) {
        return PutWords(length, m_stringFlags | static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(str)));
    }
    [[gnu::always_inline]] bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return String(str, length, copy);
    }
    // The nesting is refused past the limit before the reader goes into it.
    bool StartObject() { return ++m_depth <= m_maxDepth; }
    bool StartArray() { return ++m_depth <= m_maxDepth; }
    bool EndObject(rapidjson::SizeType members) {
        Close(rapidjson::kObjectType, static_cast<JsonValue::Member*>(nullptr), members);
        return true;
    }
    bool EndArray(rapidjson::SizeType elements) {
        Close(rapidjson::kArrayType, static_cast<JsonValue*>(nullptr), elements);
        return true;
    }

    // After a read that succeeded: the text's value, moved to `target`.
    void MoveRootTo(JsonValue& target) {
        --m_top;
        JsonValue root;
        std::memcpy(static_cast<void*>(&root), m_top->words, sizeof(JsonValue));
        target = root;
    }

private:
    // A value's bytes as two words: stored as words, they are known not to
    // be the builder's own pointers.
    struct SlotStruct {
        std::uint64_t words[2];
    };
    static_assert(sizeof(SlotStruct) == sizeof(JsonValue) && alignof(SlotStruct) >= alignof(JsonValue),
                  "a slot holds a value");
    static_assert(sizeof(JsonValue::Member) == 2 * sizeof(JsonValue), "a member is its name's and value's slots");
    // A refused text leaves values on the stack, and a throw leaves them
    // anywhere: they are dropped, never destroyed, which loses nothing only
    // while their storage goes with the document's pool.
    static_assert(!JsonAllocator::kNeedFree, "the containers' storage is freed with the document's allocator");

    [[gnu::always_inline]] bool PutWords(std::uint64_t first, std::uint64_t second) {
        if (m_top == m_end) {
            Grow();
        }
        m_top->words[0] = first;
        m_top->words[1] = second;
        ++m_top;
        return true;
    }

    // A value owns nothing until its container closes: its bytes move as
    // they are, as RapidJSON's stack moves them.
    [[gnu::always_inline]] bool Put(const JsonValue& value) {
        if (m_top == m_end) {
            Grow();
        }
        std::uint64_t words[2];
        std::memcpy(words, static_cast<const void*>(&value), sizeof words);
        m_top->words[0] = words[0];
        m_top->words[1] = words[1];
        ++m_top;
        return true;
    }

    // The container's items are the top `count` items of the stack (a
    // member is two slots): copied into storage of their own size from the
    // document's allocator, and replaced by the container.
    template <typename Item>
    void Close(rapidjson::Type kind, Item*, rapidjson::SizeType count) {
        --m_depth;
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Item);
        SlotStruct* const items = m_top - bytes / sizeof(SlotStruct);
        Item* stored = nullptr;
        if (count != 0) {
            stored = static_cast<Item*>(m_allocator.Malloc(bytes));
            if (stored == nullptr) {
                throw std::bad_alloc();
            }
            std::memcpy(static_cast<void*>(stored), items, bytes);
        }
        m_top = items;
        if (m_top == m_end) {
            Grow();
        }
        SetJsonContainer(m_top->words, kind, stored, count);
        ++m_top;
    }

    // Twice the room, the values kept.
    [[gnu::noinline]] void Grow() {
        const std::size_t used = static_cast<std::size_t>(m_top - m_slots.get());
        const std::size_t capacity = m_slots ? 2 * static_cast<std::size_t>(m_end - m_slots.get()) : kFirstCapacity;
        std::unique_ptr<SlotStruct[]> slots(new SlotStruct[capacity]);
        if (used != 0) {
            std::memcpy(static_cast<void*>(slots.get()), m_slots.get(), used * sizeof(SlotStruct));
        }
        m_slots = std::move(slots);
        m_top = m_slots.get() + used;
        m_end = m_slots.get() + capacity;
    }

    // The flags of a string that is not copied, in their place in its
    // pointer's word.
    static std::uint64_t StringFlags() {
        static const char kEmpty[] = "";
        const JsonValue empty(kEmpty, 0);
        std::uint64_t words[2];
        std::memcpy(words, static_cast<const void*>(&empty), sizeof words);
        return words[1] - static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(kEmpty));
    }

    // The second word of an unsigned up to kSmallUnsigned (its flags, in
    // their place beside the value).
    static std::uint64_t SmallUnsignedFlags() {
        const JsonValue small(0u);
        std::uint64_t words[2];
        std::memcpy(words, static_cast<const void*>(&small), sizeof words);
        return words[1];
    }

    static constexpr std::size_t kFirstCapacity = 256;
    // Below 2^31 an unsigned is an int as well: its flags say so.
    static constexpr std::uint64_t kSmallUnsigned = 0x7FFFFFFF;

    JsonAllocator& m_allocator;
    const int m_maxDepth;
    const std::uint64_t m_stringFlags = StringFlags();
    const std::uint64_t m_smallUnsignedFlags = SmallUnsignedFlags();
    int m_depth = 0;
    std::unique_ptr<SlotStruct[]> m_slots;
    SlotStruct* m_top = nullptr;
    SlotStruct* m_end = nullptr;
};

}  // namespace details
}  // namespace Wirelink
