#pragma once
// The byte-level work of the JSON reader (JsonReader.h): byte classes, white
// space, the scan of a string's plain runs 16 bytes at a time, escapes
// decoded in place, and the numbers whose refusal depends on their size,
// walked as RapidJSON walks them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <rapidjson/error/error.h>
#include <rapidjson/rapidjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Wirelink {
namespace details {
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
[[gnu::visibility("hidden")]] inline constexpr ByteClassesStruct kBytes;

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

// The index of the lowest bit set in a mask that is not zero. The compiler
// widens __builtin_ctz's int to add it to a pointer and clears its target
// first: three instructions for every string, where one does (a write to a
// register's low half clears its high half).
[[gnu::always_inline]] inline std::size_t LowestBit(unsigned mask) {
#if defined(__x86_64__)
    std::size_t index;
    asm("bsf %1, %k0" : "=r"(index) : "r"(mask) : "cc");
    return index;
#else
    return static_cast<unsigned>(__builtin_ctz(mask));
#endif
}

// The first byte at or after p that ends a plain run of a string. Stops at
// the text's NUL at the latest.
[[gnu::always_inline]] inline char* StringStop(char* p) {
#if defined(__SSE2__)
    // Inlined in the reader's loop, whose calls clobber every vector
    // register, constants hoisted out of the loop were copied to the stack
    // for every string and read back from there; loaded through a pointer
    // the compiler cannot follow, they are read from memory as operands of
    // the comparisons instead.
    const __m128i* constants = reinterpret_cast<const __m128i*>(kStringStops);
    for (;; p += 16) {
        asm("" : "+r"(constants));
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // With 0x02 flipped, '"' and the control bytes are those at most
        // 0x20: those the unsigned minimum with 0x20 leaves as they are.
        const __m128i flipped = _mm_xor_si128(bytes, _mm_load_si128(constants));
        const __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(flipped, _mm_load_si128(constants + 1)), flipped),
                                          _mm_cmpeq_epi8(bytes, _mm_load_si128(constants + 2)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask != 0) {
            return p + LowestBit(mask);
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

// The scans out of line return their refusals by value, so that the reader
// need not hand them its own state.
struct StringEndStruct {
    char* end = nullptr;           // the string's end as written (where its NUL went); null: refused
    char* after = nullptr;         // past the closing quote
    rapidjson::ParseResult error;  // when refused
};

// A string that holds an escape, from its first stop on: decoded in place
// towards its start, as RapidJSON decodes it.
[[gnu::noinline]] inline StringEndStruct DecodeString(char* stop, const char* head) {
    using namespace rapidjson;
    char* out = stop;
    char* in = stop;
    const auto fail = [&](ParseErrorCode code, const char* at) {
        StringEndStruct refused;
        refused.error.Set(code, static_cast<std::size_t>(at - head));
        return refused;
    };
    for (;;) {
        const unsigned char c = Byte(in);
        if (c == '"') {
            *out = '\0';
            StringEndStruct decoded;
            decoded.end = out;
            decoded.after = in + 1;
            return decoded;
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

struct NumberEndStruct {
    char* end = nullptr;           // null: refused
    rapidjson::ParseResult error;  // when refused
};

// A number's end past its integer digits, [digits, q): its fraction, then
// for a number RapidJSON could refuse for its size (more than 18 integer
// digits, or an exponent) RapidJSON's own walk. Out of line: most numbers
// are short integers.
[[gnu::noinline]] inline NumberEndStruct OtherNumberEnd(char* start, char* digits, char* q, const char* head) {
    using namespace rapidjson;
    NumberEndStruct number;
    bool exact = q - digits > 18;
    if (!exact && *q == '.') {
        ++q;
        if (!IsDigit(q)) {
            number.error.Set(kParseErrorNumberMissFraction, static_cast<std::size_t>(q - head));
            return number;
        }
        do {
            ++q;
        } while (IsDigit(q));
    }
    exact = exact || *q == 'e' || *q == 'E';
    if (!exact) {
        number.end = q;
        return number;
    }
    const char* const end = NumberEndAsRapidJson(start, head, number.error);
    number.end = end == nullptr ? nullptr : start + (end - start);
    return number;
}

// The two bytes at p (the second may be the text's NUL or past it, in the
// padding), for a look at a separator and the token after it at once.
[[gnu::always_inline]] inline std::uint16_t TwoBytes(const char* p) {
    std::uint16_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

}  // namespace reader
}  // namespace details
}  // namespace Wirelink
