#pragma once
// A JSON reader for text parsed in place, for answers made of many short
// names, strings and numbers. It gives a handler of RapidJSON's reader
// interface the very events RapidJSON's reader gives with in-situ parsing
// and numbers as text (kParseInsituFlag | kParseNumbersAsStringsFlag), in
// the same order, with the same string pointers into the text, the same
// bytes rewritten in the text, and for a text it refuses the same error code
// at the same offset; so a document built from its events is the one
// RapidJSON's reader would build. (Short integers come with their value as
// well: see ReadJsonInSitu.)
//
// Like RapidJSON's reader it takes the first NUL byte for the end of the
// text, does not check that strings are valid UTF-8 (their bytes are kept as
// they are; \u escapes are written as UTF-8) and refuses a number whose
// digits or exponent would take it past the range of a double, by the same
// reckoning. It does not recurse: the containers open around a value are
// kept in a vector (a handler may still refuse an opening to bound the
// depth).
//
// The text must be followed, after its first NUL, by 15 more readable bytes
// (any values): strings are scanned 16 bytes at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <rapidjson/error/error.h>
#include <rapidjson/rapidjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Wirelink {
namespace details {

struct JsonReadResultStruct {
    rapidjson::ParseResult result;  // the error code and its offset, as RapidJSON reports them
    std::size_t end = 0;            // on success: where the reader stopped (the first NUL after the value)
};

namespace reader {

// Bytes of one kind, by table.
struct ByteClassesStruct {
    bool space[256] = {};
    bool stringStop[256] = {};  // ends a plain run of a string: '"', '\\' or a control byte
    char escaped[256] = {};     // the byte a two-character escape stands for, or 0
    bool numberGoesOn[256] = {};  // after integer digits: a fraction or an exponent follows
    constexpr ByteClassesStruct() {
        numberGoesOn[static_cast<unsigned char>('.')] = true;
        numberGoesOn[static_cast<unsigned char>('e')] = true;
        numberGoesOn[static_cast<unsigned char>('E')] = true;
        space[static_cast<unsigned char>(' ')] = true;
        space[static_cast<unsigned char>('\n')] = true;
        space[static_cast<unsigned char>('\r')] = true;
        space[static_cast<unsigned char>('\t')] = true;
        for (int c = 0; c < 0x20; ++c) {
            stringStop[c] = true;
        }
        stringStop[static_cast<unsigned char>('"')] = true;
        stringStop[static_cast<unsigned char>('\\')] = true;
        escaped[static_cast<unsigned char>('"')] = '"';
        escaped[static_cast<unsigned char>('\\')] = '\\';
        escaped[static_cast<unsigned char>('/')] = '/';
        escaped[static_cast<unsigned char>('b')] = '\b';
        escaped[static_cast<unsigned char>('f')] = '\f';
        escaped[static_cast<unsigned char>('n')] = '\n';
        escaped[static_cast<unsigned char>('r')] = '\r';
        escaped[static_cast<unsigned char>('t')] = '\t';
    }
};
inline constexpr ByteClassesStruct kBytes;

inline unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }
inline bool IsDigit(const char* p) { return static_cast<unsigned>(Byte(p) - '0') <= 9; }

// Answers carry no white space between their tokens: one comparison passes
// over none.
[[gnu::always_inline]] inline char* SkipSpace(char* p) {
    if (Byte(p) > ' ') {
        return p;
    }
    while (kBytes.space[Byte(p)]) {
        ++p;
    }
    return p;
}

#if defined(__SSE2__)
// For the scan below, 16 of each: 0x02, which turns '"' into 0x20 and keeps
// the control bytes below it; 0x20; '\\'.
[[gnu::visibility("hidden")]] alignas(16) inline constexpr unsigned char kStringStops[3][16] = {
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {'\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\'},
};
#endif

// The first byte at or after p that ends a plain run of a string. Stops at
// the text's NUL at the latest.
[[gnu::always_inline]] inline char* StringStop(char* p) {
#if defined(__SSE2__)
    // Inlined in the reader's loop, whose calls clobber every vector
    // register, constants made once for the whole loop were copied to the
    // stack for every string and read back from there on every 16 bytes:
    // loaded through a pointer the compiler cannot follow, they are loaded
    // once a string and stay in registers.
    const __m128i* constants = reinterpret_cast<const __m128i*>(kStringStops);
    asm volatile("" : "+r"(constants));
    const __m128i flip = _mm_load_si128(constants);
    const __m128i space = _mm_load_si128(constants + 1);
    const __m128i backslash = _mm_load_si128(constants + 2);
    for (;; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // With 0x02 flipped, '"' and the control bytes are those at most
        // 0x20: those the unsigned minimum with 0x20 leaves as they are.
        const __m128i flipped = _mm_xor_si128(bytes, flip);
        const __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(flipped, space), flipped),
                                          _mm_cmpeq_epi8(bytes, backslash));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask != 0) {
            return p + __builtin_ctz(mask);
        }
    }
#else
    while (!kBytes.stringStop[Byte(p)]) {
        ++p;
    }
    return p;
#endif
}

// Four hexadecimal digits at p, or false at the first that is none.
inline bool ReadHex4(const char* p, unsigned& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned c = Byte(p + i);
        unsigned digit;
        if (c - '0' <= 9) {
            digit = c - '0';
        } else if ((c | 0x20) - 'a' <= 5) {
            digit = (c | 0x20) - 'a' + 10;
        } else {
            return false;
        }
        value = value << 4 | digit;
    }
    return true;
}

inline char* PutUtf8(char* out, unsigned codepoint) {
    if (codepoint <= 0x7F) {
        *out++ = static_cast<char>(codepoint);
    } else if (codepoint <= 0x7FF) {
        *out++ = static_cast<char>(0xC0 | (codepoint >> 6));
        *out++ = static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint <= 0xFFFF) {
        *out++ = static_cast<char>(0xE0 | (codepoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codepoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    return out;
}

struct StringEndStruct {
    char* end = nullptr;    // the string's end as written (where its NUL went); null: refused
    char* after = nullptr;  // past the closing quote
};

// A string that holds an escape, from its first stop on: decoded in place
// towards its start, as RapidJSON decodes it.
[[gnu::noinline]] inline StringEndStruct DecodeString(char* stop, const char* head, rapidjson::ParseResult& error) {
    using namespace rapidjson;
    char* out = stop;
    char* in = stop;
    const auto fail = [&](ParseErrorCode code, const char* at) {
        error.Set(code, static_cast<std::size_t>(at - head));
        return StringEndStruct();
    };
    for (;;) {
        const unsigned char c = Byte(in);
        if (c == '"') {
            *out = '\0';
            return StringEndStruct{out, in + 1};
        }
        if (c == '\\') {
            const char* const escape = in;
            const char simple = kBytes.escaped[Byte(in + 1)];
            if (simple != 0) {
                *out++ = simple;
                in += 2;
                continue;
            }
            if (in[1] != 'u') {
                return fail(kParseErrorStringEscapeInvalid, escape);
            }
            unsigned codepoint;
            if (!ReadHex4(in + 2, codepoint)) {
                return fail(kParseErrorStringUnicodeEscapeInvalidHex, escape);
            }
            in += 6;
            if (codepoint >= 0xD800 && codepoint <= 0xDBFF) {
                if (in[0] != '\\' || in[1] != 'u') {
                    return fail(kParseErrorStringUnicodeSurrogateInvalid, escape);
                }
                unsigned low;
                if (!ReadHex4(in + 2, low)) {
                    return fail(kParseErrorStringUnicodeEscapeInvalidHex, escape);
                }
                if (low < 0xDC00 || low > 0xDFFF) {
                    return fail(kParseErrorStringUnicodeSurrogateInvalid, escape);
                }
                in += 6;
                codepoint = (((codepoint - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
            }
            out = PutUtf8(out, codepoint);
            continue;
        }
        if (c < 0x20) {
            return fail(c == 0 ? kParseErrorStringMissQuotationMark : kParseErrorStringEscapeInvalid, in);
        }
        char* const next = StringStop(in);
        std::memmove(out, in, static_cast<std::size_t>(next - in));
        out += next - in;
        in = next;
    }
}

// RapidJSON's own walk over a number, for those whose refusal depends on the
// values it accumulates (many integer digits, an exponent that is not
// negative): the end of the number, or null with the error set. The same
// arithmetic, so that the same texts are refused.
[[gnu::noinline]] inline const char* NumberEndAsRapidJson(const char* s, const char* head,
                                                          rapidjson::ParseResult& error) {
    using namespace rapidjson;
    const std::size_t start = static_cast<std::size_t>(s - head);
    const auto fail = [&](ParseErrorCode code, std::size_t at) -> const char* {
        error.Set(code, at);
        return nullptr;
    };
    const auto here = [&] { return static_cast<std::size_t>(s - head); };
    const auto digit = [&] { return static_cast<unsigned>(*s++ - '0'); };
    const bool minus = *s == '-';
    if (minus) {
        ++s;
    }
    unsigned i = 0;
    std::uint64_t i64 = 0;
    bool use64bit = false;
    int significandDigit = 0;
    if (*s == '0') {
        ++s;
    } else if (*s >= '1' && *s <= '9') {
        i = digit();
        const unsigned limit = minus ? 214748364u : 429496729u;
        const char last = minus ? '8' : '5';
        while (IsDigit(s)) {
            if (i >= limit && (i != limit || *s > last)) {
                i64 = i;
                use64bit = true;
                break;
            }
            i = i * 10 + digit();
            ++significandDigit;
        }
    } else {
        return fail(kParseErrorValueInvalid, here());
    }
    bool useDouble = false;
    double d = 0.0;
    if (use64bit) {
        const std::uint64_t limit = minus ? 0x0CCCCCCCCCCCCCCCull : 0x1999999999999999ull;
        const char last = minus ? '8' : '5';
        while (IsDigit(s)) {
            if (i64 >= limit && (i64 != limit || *s > last)) {
                d = static_cast<double>(i64);
                useDouble = true;
                break;
            }
            i64 = i64 * 10 + digit();
            ++significandDigit;
        }
    }
    if (useDouble) {
        while (IsDigit(s)) {
            if (d >= 1.7976931348623157e307) {
                return fail(kParseErrorNumberTooBig, start);
            }
            d = d * 10 + static_cast<int>(digit());
        }
    }
    int expFrac = 0;
    if (*s == '.') {
        ++s;
        if (!IsDigit(s)) {
            return fail(kParseErrorNumberMissFraction, here());
        }
        if (!useDouble) {
            if (!use64bit) {
                i64 = i;
            }
            while (IsDigit(s) && i64 <= 0x1FFFFFFFFFFFFFull) {
                i64 = i64 * 10 + digit();
                --expFrac;
                if (i64 != 0) {
                    ++significandDigit;
                }
            }
            d = static_cast<double>(i64);
            useDouble = true;
        }
        while (IsDigit(s)) {
            if (significandDigit < 17) {
                d = d * 10.0 + static_cast<int>(digit());
                --expFrac;
                if (d > 0.0) {
                    ++significandDigit;
                }
            } else {
                ++s;
            }
        }
    }
    if (*s == 'e' || *s == 'E') {
        ++s;
        bool expMinus = false;
        if (*s == '+') {
            ++s;
        } else if (*s == '-') {
            expMinus = true;
            ++s;
        }
        if (!IsDigit(s)) {
            return fail(kParseErrorNumberMissExponent, here());
        }
        int exp = static_cast<int>(digit());
        if (expMinus) {
            while (IsDigit(s)) {
                exp = exp * 10 + static_cast<int>(digit());
                if (exp >= 214748364) {
                    while (IsDigit(s)) {
                        ++s;
                    }
                }
            }
        } else {
            const int maxExp = 308 - expFrac;
            while (IsDigit(s)) {
                exp = exp * 10 + static_cast<int>(digit());
                if (exp > maxExp) {
                    return fail(kParseErrorNumberTooBig, start);
                }
            }
        }
    }
    return s;
}

// A number's end past its integer digits, [digits, q): its fraction, then
// for a number RapidJSON could refuse for its size (more than 18 integer
// digits, or an exponent) RapidJSON's own walk. Null when refused, with the
// error set. Out of line: most numbers are short integers.
[[gnu::noinline]] inline char* OtherNumberEnd(char* start, char* digits, char* q, const char* head,
                                              rapidjson::ParseResult& error) {
    using namespace rapidjson;
    bool exact = q - digits > 18;
    if (!exact && *q == '.') {
        ++q;
        if (!IsDigit(q)) {
            error.Set(kParseErrorNumberMissFraction, static_cast<std::size_t>(q - head));
            return nullptr;
        }
        do {
            ++q;
        } while (IsDigit(q));
    }
    exact = exact || *q == 'e' || *q == 'E';
    if (!exact) {
        return q;
    }
    const char* const end = NumberEndAsRapidJson(start, head, error);
    return end == nullptr ? nullptr : start + (end - start);
}

// The two bytes at p (the second may be the text's NUL or past it, in the
// padding), for a look at a separator and the token after it at once.
[[gnu::always_inline]] inline std::uint16_t TwoBytes(const char* p) {
    std::uint16_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

// What a value's first byte began: a value read whole (or refused), or a
// container the reader goes into.
enum class ValueStartEnum { kRead, kRefused, kObject, kArray };

}  // namespace reader

// Reads the NUL-terminated `text` (see above) into `handler`'s events.
//
// Besides RapidJSON's handler interface the handler takes
// Integer(str, length, negative, magnitude) where RapidJSON's reader gives
// RawNumber(str, length, false) for an integer of at most 18 digits (no
// fraction, no exponent): the reader has read its digits already, so the
// handler need not read them again; a handler that keeps numbers as text
// may take it for RawNumber.
template <typename Handler>
JsonReadResultStruct ReadJsonInSitu(char* text, Handler& handler) {
    using namespace rapidjson;
    using reader::Byte;
    using reader::IsDigit;
    using reader::SkipSpace;
    using reader::ValueStartEnum;

    JsonReadResultStruct read;
    const auto fail = [&](ParseErrorCode code, const char* at) {
        read.result.Set(code, static_cast<std::size_t>(at - text));
        return read;
    };
    // The same, for the value readers below.
    const auto refuse = [&](ParseErrorCode code, const char* at) {
        read.result.Set(code, static_cast<std::size_t>(at - text));
        return false;
    };

    // The containers around the current one: how many members or elements
    // each has so far, and whether it is an object.
    struct OpenStruct {
        SizeType count;
        bool object;
    };
    std::vector<OpenStruct> open;
    open.reserve(32);
    SizeType count = 0;
    bool inObject = false;

    // Reads the string whose opening quote is at p; p moves past its closing
    // quote. False when refused.
    const auto readString = [&](char*& p, bool key) __attribute__((always_inline)) {
        char* const head = p + 1;
        char* end = reader::StringStop(head);
        char* after = end + 1;
        if (Byte(end) == '"') {
            *end = '\0';
        } else {
            const reader::StringEndStruct decoded = reader::DecodeString(end, text, read.result);
            if (decoded.end == nullptr) {
                return false;
            }
            end = decoded.end;
            after = decoded.after;
        }
        p = after;
        const SizeType length = static_cast<SizeType>(end - head);
        if (!(key ? handler.Key(head, length, false) : handler.String(head, length, false))) {
            return refuse(kParseErrorTermination, p);
        }
        return true;
    };

    // Reads the number at p; p moves past it. Its integer digits are read
    // into their value on the way, which is all most numbers need.
    const auto readNumber = [&](char*& p) __attribute__((always_inline)) {
        char* const start = p;
        const bool negative = *p == '-';
        char* q = p + (negative ? 1 : 0);
        char* const digits = q;
        std::uint64_t magnitude = 0;  // wraps past 19 digits, where it is not used
        unsigned digit = Byte(q) - static_cast<unsigned>('0');
        if (digit == 0) {
            ++q;
        } else if (digit <= 9) {
            do {
                magnitude = magnitude * 10 + digit;
                digit = Byte(++q) - static_cast<unsigned>('0');
            } while (digit <= 9);
        } else {
            return refuse(kParseErrorValueInvalid, q);
        }
        if (q - digits <= 18 && !reader::kBytes.numberGoesOn[Byte(q)]) {
            p = q;
            if (!handler.Integer(start, static_cast<SizeType>(q - start), negative, magnitude)) {
                return refuse(kParseErrorTermination, start);
            }
            return true;
        }
        q = reader::OtherNumberEnd(start, digits, q, text, read.result);
        if (q == nullptr) {
            return false;
        }
        p = q;
        if (!handler.RawNumber(start, static_cast<SizeType>(q - start), false)) {
            return refuse(kParseErrorTermination, start);
        }
        return true;
    };

    // null, true or false at p; p moves past it.
    const auto readLiteral = [&](char*& p) __attribute__((always_inline)) {
        const char* const word = *p == 'n' ? "null" : *p == 't' ? "true" : "false";
        std::size_t at = 1;
        for (; word[at] != '\0'; ++at) {
            if (p[at] != word[at]) {
                return refuse(kParseErrorValueInvalid, p + at);
            }
        }
        const bool accepted = *p == 'n' ? handler.Null() : handler.Bool(*p == 't');
        p += at;
        if (!accepted) {
            return refuse(kParseErrorTermination, p);
        }
        return true;
    };

    // The value whose first byte is at p: a string, number or literal is
    // read whole; an opening is only told, so that the reader goes on in the
    // loop of its kind. Inlined in each of the loops below, so that the one
    // it is read in knows what container it is in without a test.
    const auto readValue = [&](char*& p) __attribute__((always_inline)) {
        switch (*p) {
            case '"':
                return readString(p, false) ? ValueStartEnum::kRead : ValueStartEnum::kRefused;
            case '{':
                return ValueStartEnum::kObject;
            case '[':
                return ValueStartEnum::kArray;
            case 'n':
            case 't':
            case 'f':
                return readLiteral(p) ? ValueStartEnum::kRead : ValueStartEnum::kRefused;
            default:
                return readNumber(p) ? ValueStartEnum::kRead : ValueStartEnum::kRefused;
        }
    };

    char* p = SkipSpace(text);
    if (*p == '\0') {
        return fail(kParseErrorDocumentEmpty, p);
    }
    switch (readValue(p)) {
        case ValueStartEnum::kRead: goto closed;
        case ValueStartEnum::kRefused: return read;
        case ValueStartEnum::kObject: goto openObject;
        case ValueStartEnum::kArray: goto openArray;
    }

    // Answers carry no white space between their tokens: after a name or a
    // value the byte that should follow is looked at first, and white space
    // skipped only when it is not there.

openObject:
    ++p;
    if (!handler.StartObject()) {
        return fail(kParseErrorTermination, p);
    }
    p = SkipSpace(p);
    if (*p == '}') {
        ++p;
        if (!handler.EndObject(0)) {
            return fail(kParseErrorTermination, p);
        }
        goto closed;
    }
    open.push_back(OpenStruct{count, inObject});
    count = 0;
    inObject = true;
member:
    if (*p != '"') {
        return fail(kParseErrorObjectMissName, p);
    }
memberName:
    if (!readString(p, true)) {
        return read;
    }
    if (*p != ':') {
        p = SkipSpace(p);
        if (*p != ':') {
            return fail(kParseErrorObjectMissColon, p);
        }
    }
    p = SkipSpace(p + 1);
    switch (readValue(p)) {
        case ValueStartEnum::kRead: break;
        case ValueStartEnum::kRefused: return read;
        case ValueStartEnum::kObject: goto openObject;
        case ValueStartEnum::kArray: goto openArray;
    }
memberRead:
    ++count;
    // Most often the next member's name follows at once: one look at both.
    if (reader::TwoBytes(p) == reader::TwoBytes(",\"")) {
        ++p;
        goto memberName;
    }
    if (*p != ',' && *p != '}') {
        p = SkipSpace(p);
    }
    if (*p == ',') {
        p = SkipSpace(p + 1);
        goto member;
    }
    if (*p != '}') {
        return fail(kParseErrorObjectMissCommaOrCurlyBracket, p);
    }
    ++p;
    {
        const SizeType members = count;
        count = open.back().count;
        inObject = open.back().object;
        open.pop_back();
        if (!handler.EndObject(members)) {
            return fail(kParseErrorTermination, p);
        }
    }
    goto closed;

openArray:
    ++p;
    if (!handler.StartArray()) {
        return fail(kParseErrorTermination, p);
    }
    p = SkipSpace(p);
    if (*p == ']') {
        ++p;
        if (!handler.EndArray(0)) {
            return fail(kParseErrorTermination, p);
        }
        goto closed;
    }
    open.push_back(OpenStruct{count, inObject});
    count = 0;
    inObject = false;
element:
    switch (readValue(p)) {
        case ValueStartEnum::kRead: break;
        case ValueStartEnum::kRefused: return read;
        case ValueStartEnum::kObject: goto openObject;
        case ValueStartEnum::kArray: goto openArray;
    }
elementRead:
    ++count;
    if (*p != ',' && *p != ']') {
        p = SkipSpace(p);
    }
    if (*p == ',') {
        p = SkipSpace(p + 1);
        goto element;
    }
    if (*p != ']') {
        return fail(kParseErrorArrayMissCommaOrSquareBracket, p);
    }
    ++p;
    {
        const SizeType elements = count;
        count = open.back().count;
        inObject = open.back().object;
        open.pop_back();
        if (!handler.EndArray(elements)) {
            return fail(kParseErrorTermination, p);
        }
    }
    // fall through: a container closed

closed:
    // A value ended: the text's, or one in the container that is open now.
    if (open.empty()) {
        p = SkipSpace(p);
        if (*p != '\0') {
            return fail(kParseErrorDocumentRootNotSingular, p);
        }
        read.end = static_cast<std::size_t>(p - text);
        return read;
    }
    if (inObject) {
        goto memberRead;
    }
    goto elementRead;
}

}  // namespace details
}  // namespace Wirelink
