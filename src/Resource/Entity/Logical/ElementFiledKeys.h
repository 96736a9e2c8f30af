#pragma once
// CElementFiledKeys: the keys one entry of an element index is filed under,
// as last filed, each once; the index unfiles exactly these when the element
// changes or leaves, whatever the element reads by then.
//
// Packed in bytes, a key after the other: a head byte (its slot, how many
// of its numbers count: the ones after the last that is not zero are zero,
// whether it has a text, and whether its first and second numbers are the
// ones of the key before, which are then not repeated: a camera's keys
// share the site and the device); the other numbers, seven bits a byte; for
// a text, the address of the key table's copy (it stays put while the key
// is filed). A camera's seven keys take some 20 to 30 bytes, held in place;
// longer lists (an elevator's floors) take an allocation of their own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Resource/Entity/Logical/ElementIndexKeys.h"

namespace Inventory {

class CElementFiledKeys {
public:
    // One key as filed.
    struct KeyStruct {
        std::size_t slot;
        std::array<std::uint32_t, 3> numbers;
        const std::string* text;  // the key table's copy, or null
    };
    static constexpr std::size_t kMaxSlots = 8;

    CElementFiledKeys() = default;
    CElementFiledKeys(const CElementFiledKeys&) = delete;
    CElementFiledKeys& operator=(const CElementFiledKeys&) = delete;
    CElementFiledKeys(CElementFiledKeys&& other) noexcept : m_bytes(other.m_bytes) { other.m_bytes[0] = 0; }
    CElementFiledKeys& operator=(CElementFiledKeys&& other) noexcept {
        if (this != &other) {
            Release();
            m_bytes = other.m_bytes;
            other.m_bytes[0] = 0;
        }
        return *this;
    }
    ~CElementFiledKeys() { Release(); }

    void Assign(const std::vector<KeyStruct>& keys) {
        // Packed where there is room for the longest keys, then kept.
        std::array<std::uint8_t, kRoomKeys * kMaxKeyBytes> room;
        std::unique_ptr<std::uint8_t[]> spill(keys.size() > kRoomKeys ? new std::uint8_t[keys.size() * kMaxKeyBytes]
                                                                        : nullptr);
        std::uint8_t* const start = spill ? spill.get() : room.data();
        std::uint8_t* at = start;
        std::array<std::uint32_t, 3> before{};  // the first key is read after zeros
        for (const KeyStruct& key : keys) {
            at = Pack(key, before, at);
            before = key.numbers;
        }
        const auto size = static_cast<std::size_t>(at - start);
        Release();
        if (size <= kInlineBytes) {
            m_bytes[0] = static_cast<std::uint8_t>(size);
            std::memcpy(&m_bytes[1], start, size);
            return;
        }
        std::uint8_t* const owned = new std::uint8_t[size];
        std::memcpy(owned, start, size);
        m_bytes[0] = kOnHeap;
        const auto size32 = static_cast<std::uint32_t>(size);
        std::memcpy(&m_bytes[kHeapSizeAt], &size32, sizeof size32);
        std::memcpy(&m_bytes[kHeapAddressAt], &owned, sizeof owned);
    }

    // Calls fn(slot, view) for every key, in the order filed.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        const std::uint8_t* at = Bytes();
        const std::uint8_t* const end = at + Size();
        ElementKeyView view;
        while (at < end) {
            const std::uint8_t head = *at++;
            const unsigned count = (head >> kCountShift) & kCountMask;
            std::array<std::uint32_t, 3> numbers{};
            for (unsigned i = 0; i < count; ++i) {
                if (i < 2 && (head & (kSameFirst << i)) != 0) {
                    numbers[i] = view.numbers[i];
                } else {
                    at = ReadNumber(at, numbers[i]);
                }
            }
            view.numbers = numbers;
            view.text = std::string_view();
            if ((head & kHasText) != 0) {
                const std::string* text = nullptr;
                std::memcpy(&text, at, sizeof text);
                at += sizeof text;
                view.text = *text;
            }
            fn(static_cast<std::size_t>(head & kSlotMask), static_cast<const ElementKeyView&>(view));
        }
    }

private:
    static constexpr std::size_t kSize = 32;
    static constexpr std::size_t kInlineBytes = kSize - 1;
    static constexpr std::uint8_t kOnHeap = 0xFF;  // first byte: else the size in place
    static constexpr std::size_t kHeapSizeAt = 4;
    static constexpr std::size_t kHeapAddressAt = 8;
    static constexpr std::uint8_t kSlotMask = 0x07;
    static constexpr unsigned kCountShift = 3;
    static constexpr std::uint8_t kCountMask = 0x03;
    static constexpr std::uint8_t kHasText = 0x20;
    static constexpr std::uint8_t kSameFirst = 0x40;  // and 0x80: the same second number

    static constexpr std::size_t kMaxKeyBytes = 1 + 3 * 5 + sizeof(const std::string*);
    static constexpr std::size_t kRoomKeys = 8;

    static std::uint8_t* Pack(const KeyStruct& key, const std::array<std::uint32_t, 3>& before, std::uint8_t* at) {
        const unsigned count = key.numbers[2] != 0 ? 3 : key.numbers[1] != 0 ? 2 : key.numbers[0] != 0 ? 1 : 0;
        std::uint8_t head = static_cast<std::uint8_t>(key.slot | (count << kCountShift));
        std::uint8_t* const headAt = at++;
        for (unsigned i = 0; i < count; ++i) {
            std::uint32_t n = key.numbers[i];
            if (i < 2 && n == before[i]) {
                head = static_cast<std::uint8_t>(head | (kSameFirst << i));
                continue;
            }
            for (; n >= 0x80; n >>= 7) {
                *at++ = static_cast<std::uint8_t>(n | 0x80);
            }
            *at++ = static_cast<std::uint8_t>(n);
        }
        if (key.text != nullptr) {
            head = static_cast<std::uint8_t>(head | kHasText);
            std::memcpy(at, &key.text, sizeof key.text);
            at += sizeof key.text;
        }
        *headAt = head;
        return at;
    }
    static const std::uint8_t* ReadNumber(const std::uint8_t* at, std::uint32_t& n) {
        n = 0;
        for (unsigned shift = 0;; shift += 7) {
            const std::uint8_t byte = *at++;
            n |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return at;
            }
        }
    }

    bool OnHeap() const { return m_bytes[0] == kOnHeap; }
    std::uint8_t* HeapBytes() const {
        std::uint8_t* bytes = nullptr;
        std::memcpy(&bytes, &m_bytes[kHeapAddressAt], sizeof bytes);
        return bytes;
    }
    const std::uint8_t* Bytes() const { return OnHeap() ? HeapBytes() : &m_bytes[1]; }
    std::size_t Size() const {
        if (!OnHeap()) {
            return m_bytes[0];
        }
        std::uint32_t size = 0;
        std::memcpy(&size, &m_bytes[kHeapSizeAt], sizeof size);
        return size;
    }
    void Release() {
        if (OnHeap()) {
            delete[] HeapBytes();
        }
        m_bytes[0] = 0;
    }

    std::array<std::uint8_t, kSize> m_bytes{};  // see above; m_bytes[0] is the size or kOnHeap
};

}  // namespace Inventory
