#pragma once
// RapidJSON's own reader and document handler: the reference that tests and
// the fuzz target hold ParseJsonInPlace to. Numbers are read as
// ParseJsonInPlace reads them (ReadJsonNumber), nesting is refused past the
// same limit, and the verdict follows the same rules.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <rapidjson/reader.h>

#include "JsonNumber.h"
#include "RapidJson.h"

namespace Wirelink {
namespace details {

class CReferenceDocumentHandler {
public:
    CReferenceDocumentHandler(JsonDocument& document, int maxDepth) : m_document(document), m_maxDepth(maxDepth) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(std::int64_t i) { return m_document.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        return SendJsonNumber(*this, std::string_view(str, length));
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) { return m_document.String(str, length, copy); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return m_document.Key(str, length, copy); }
    bool StartObject() { return ++m_depth <= m_maxDepth && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return ++m_depth <= m_maxDepth && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_document.EndArray(elements);
    }

private:
    JsonDocument& m_document;
    const int m_maxDepth;
    int m_depth = 0;
};

// ParseJsonInPlace's contract (the text, its NUL and padding; an empty
// object on failure), by RapidJSON's reader.
inline bool ParseJsonByRapidJson(char* text, std::size_t length, int maxDepth, JsonDocument& document) {
    JsonDocument parsed;
    bool ok = false;
    if (length > 0) {
        auto generator = [&](JsonDocument& target) {
            CReferenceDocumentHandler handler(target, maxDepth);
            rapidjson::InsituStringStream stream(text);
            rapidjson::Reader reader;
            const rapidjson::ParseResult result =
                reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
            ok = !result.IsError() && stream.Tell() == length;
            return !result.IsError();
        };
        parsed.Populate(generator);
    }
    if (!ok) {
        parsed.SetObject();
    }
    document.Swap(parsed);
    return ok;
}

// Whether two values are the same to the byte, but for their strings'
// pointers, which must lie at the same offsets of their texts: the same
// kinds and flags, numbers, sizes and capacities of containers, members in
// the same order.
inline bool SameJsonValues(const JsonValue& a, const char* textA, const JsonValue& b, const char* textB) {
    std::uint64_t wordsA[2];
    std::uint64_t wordsB[2];
    std::memcpy(wordsA, static_cast<const void*>(&a), sizeof wordsA);
    std::memcpy(wordsB, static_cast<const void*>(&b), sizeof wordsB);
    if (a.GetType() != b.GetType() || wordsA[0] != wordsB[0]) {
        return false;
    }
    if (a.IsString()) {
        return wordsA[1] - reinterpret_cast<std::uintptr_t>(textA) == wordsB[1] - reinterpret_cast<std::uintptr_t>(textB);
    }
    if (a.IsObject()) {
        if ((wordsA[1] >> 48) != (wordsB[1] >> 48)) {
            return false;
        }
        for (auto m = a.MemberBegin(), n = b.MemberBegin(); m != a.MemberEnd(); ++m, ++n) {
            if (!SameJsonValues(m->name, textA, n->name, textB) || !SameJsonValues(m->value, textA, n->value, textB)) {
                return false;
            }
        }
        return true;
    }
    if (a.IsArray()) {
        if ((wordsA[1] >> 48) != (wordsB[1] >> 48)) {
            return false;
        }
        for (rapidjson::SizeType at = 0; at < a.Size(); ++at) {
            if (!SameJsonValues(a[at], textA, b[at], textB)) {
                return false;
            }
        }
        return true;
    }
    return wordsA[1] == wordsB[1];
}

}  // namespace details
}  // namespace Wirelink
