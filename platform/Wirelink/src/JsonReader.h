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
#include <vector>

#include <rapidjson/error/error.h>
#include <rapidjson/rapidjson.h>

#include "JsonReaderScans.h"

namespace Wirelink {
namespace details {

struct JsonReadResultStruct {
    rapidjson::ParseResult result;  // the error code and its offset, as RapidJSON reports them
    std::size_t end = 0;            // on success: where the reader stopped (the first NUL after the value)
};

namespace reader {

// What reading on from a value's first byte gave: the value read whole (a
// scalar, or a container that closed), a refusal, or a container the reader
// goes into.
enum class ValueStartEnum { kRead, kRefused, kObject, kArray };

// Where the reader is: in an object, in an array, or at the text's root.
enum class ContainerEnum : unsigned char { kRoot, kObject, kArray };

// Answers carry no white space between their tokens: after a name or a
// value the byte that should follow is looked at first, and white space
// skipped only when it is not there.

// The containers open around the current one: how many members or elements
// each had so far, and what it is.
class COpenContainers {
public:
    COpenContainers() { m_open.reserve(32); }

    void Push(rapidjson::SizeType count, ContainerEnum container) {
        m_open.push_back(OpenStruct{count, container});
    }
    void Pop(rapidjson::SizeType& count, ContainerEnum& container) {
        count = m_open.back().count;
        container = m_open.back().container;
        m_open.pop_back();
    }

private:
    struct OpenStruct {
        rapidjson::SizeType count;
        ContainerEnum container;
    };
    std::vector<OpenStruct> m_open;
};

// The reader's steps, for ReadJsonInSitu below. Each is inlined where it is
// used: the loop that reads an object's members and the one that reads an
// array's elements each know their container without a test, which is made
// only when a container opens or closes.
//
// Nothing takes the reader's address (the open containers are kept outside
// it, the out-of-line scans return their errors by value), so that its
// state can stay in registers: where it might be in memory, every byte the
// reader writes into the text would have to be taken for a write to it.
template <typename Handler>
class CInSituReader {
public:
    CInSituReader(char* text, Handler& handler, COpenContainers& open)
        : m_text(text), m_handler(handler), m_open(open) {}

    [[gnu::always_inline]] JsonReadResultStruct Read() {
        char* p = SkipSpace(m_text);
        if (*p == '\0') {
            return Fail(rapidjson::kParseErrorDocumentEmpty, p);
        }
        ValueStartEnum next = ReadValue(p);
        for (;;) {
            switch (next) {
                case ValueStartEnum::kRead:
                    // A value was read: the current container goes on after it.
                    if (m_current == ContainerEnum::kObject) {
                        next = ReadMembersAfterValue(p);
                    } else if (m_current == ContainerEnum::kArray) {
                        next = ReadElementsAfterValue(p);
                    } else {
                        return Finish(p);
                    }
                    break;
                case ValueStartEnum::kObject:
                    next = OpenObject(p);
                    break;
                case ValueStartEnum::kArray:
                    next = OpenArray(p);
                    break;
                case ValueStartEnum::kRefused:
                    return m_read;
            }
        }
    }

private:
    using SizeType = rapidjson::SizeType;

    [[gnu::always_inline]] JsonReadResultStruct Fail(rapidjson::ParseErrorCode code, const char* at) {
        Refuse(code, at);
        return m_read;
    }
    [[gnu::always_inline]] ValueStartEnum Refuse(rapidjson::ParseErrorCode code, const char* at) {
        m_read.result.Set(code, static_cast<std::size_t>(at - m_text));
        return ValueStartEnum::kRefused;
    }

    // The root value was read: nothing but white space may follow it.
    [[gnu::always_inline]] JsonReadResultStruct Finish(char* p) {
        p = SkipSpace(p);
        if (*p != '\0') {
            return Fail(rapidjson::kParseErrorDocumentRootNotSingular, p);
        }
        m_read.end = static_cast<std::size_t>(p - m_text);
        return m_read;
    }

    // The value at p, after any white space: a string, number or literal is
    // read whole (p moves past it); an opening is only told. The kinds are
    // told apart by the most frequent first.
    [[gnu::always_inline]] ValueStartEnum ReadValue(char*& p) {
        for (;;) {
            const unsigned char c = Byte(p);
            if (c - static_cast<unsigned>('0') <= 9) {
                return ReadNumber(p);
            }
            if (c == '"') {
                return ReadString(p);
            }
            if (c == '{') {
                return ValueStartEnum::kObject;
            }
            if (c == '[') {
                return ValueStartEnum::kArray;
            }
            if (c <= ' ') {
                char* const after = SkipSpace(p);
                if (after != p) {
                    p = after;
                    continue;
                }
            }
            if (c == 'n' || c == 't' || c == 'f') {
                return ReadLiteral(p);
            }
            return ReadNumber(p);
        }
    }

    // The string value whose opening quote is at p.
    [[gnu::always_inline]] ValueStartEnum ReadString(char*& p) {
        char* const head = p + 1;
        char* end = StringStop(head);
        if (Byte(end) == '"') {
            *end = '\0';
            p = end + 1;
        } else if (!Decode(end, p)) {
            return ValueStartEnum::kRefused;
        }
        if (!m_handler.String(head, static_cast<SizeType>(end - head), false)) {
            return Refuse(rapidjson::kParseErrorTermination, p);
        }
        return ValueStartEnum::kRead;
    }

    // A string with an escape from its first stop on (`end`): decoded in
    // place; `end` becomes its end as written and p moves past its closing
    // quote. False when refused.
    [[gnu::always_inline]] bool Decode(char*& end, char*& p) {
        const StringEndStruct decoded = DecodeString(end, m_text);
        if (decoded.end == nullptr) {
            m_read.result = decoded.error;
            return false;
        }
        end = decoded.end;
        p = decoded.after;
        return true;
    }

    // The member's name whose opening quote is at p, its colon and the white
    // space after it: p moves to the value's first byte. False when refused.
    [[gnu::always_inline]] bool ReadName(char*& p) {
        char* const head = p + 1;
        char* end = StringStop(head);
        // Most often the name holds no escape and its colon follows at once:
        // one look at the closing quote and the colon.
        if (TwoBytes(end) == TwoBytes("\":")) {
            *end = '\0';
            p = end + 2;
            if (!m_handler.Key(head, static_cast<SizeType>(end - head), false)) {
                Refuse(rapidjson::kParseErrorTermination, end + 1);
                return false;
            }
            return true;
        }
        if (Byte(end) == '"') {
            *end = '\0';
            p = end + 1;
        } else if (!Decode(end, p)) {
            return false;
        }
        if (!m_handler.Key(head, static_cast<SizeType>(end - head), false)) {
            Refuse(rapidjson::kParseErrorTermination, p);
            return false;
        }
        p = SkipSpace(p);
        if (*p != ':') {
            Refuse(rapidjson::kParseErrorObjectMissColon, p);
            return false;
        }
        ++p;
        return true;
    }

    // The number at p. Its integer digits are read into their value on the
    // way, which is all most numbers need.
    [[gnu::always_inline]] ValueStartEnum ReadNumber(char*& p) {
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
            return Refuse(rapidjson::kParseErrorValueInvalid, q);
        }
        if (q - digits <= 18 && !kBytes.numberGoesOn[Byte(q)]) {
            p = q;
            if (!m_handler.Integer(start, static_cast<SizeType>(q - start), negative, magnitude)) {
                return Refuse(rapidjson::kParseErrorTermination, start);
            }
            return ValueStartEnum::kRead;
        }
        const NumberEndStruct number = OtherNumberEnd(start, digits, q, m_text);
        if (number.end == nullptr) {
            m_read.result = number.error;
            return ValueStartEnum::kRefused;
        }
        q = number.end;
        p = q;
        if (!m_handler.RawNumber(start, static_cast<SizeType>(q - start), false)) {
            return Refuse(rapidjson::kParseErrorTermination, start);
        }
        return ValueStartEnum::kRead;
    }

    // null, true or false at p.
    [[gnu::always_inline]] ValueStartEnum ReadLiteral(char*& p) {
        const char* const word = *p == 'n' ? "null" : *p == 't' ? "true" : "false";
        std::size_t at = 1;
        for (; word[at] != '\0'; ++at) {
            if (p[at] != word[at]) {
                return Refuse(rapidjson::kParseErrorValueInvalid, p + at);
            }
        }
        const bool accepted = *p == 'n' ? m_handler.Null() : m_handler.Bool(*p == 't');
        p += at;
        if (!accepted) {
            return Refuse(rapidjson::kParseErrorTermination, p);
        }
        return ValueStartEnum::kRead;
    }

    // The object whose '{' is at p: told, and read up to its first member's
    // value (an empty one is read whole).
    [[gnu::always_inline]] ValueStartEnum OpenObject(char*& p) {
        ++p;
        if (!m_handler.StartObject()) {
            return Refuse(rapidjson::kParseErrorTermination, p);
        }
        // Most often the first member's name follows at once.
        if (*p != '"') {
            p = SkipSpace(p);
            if (*p == '}') {
                ++p;
                return m_handler.EndObject(0) ? ValueStartEnum::kRead : Refuse(rapidjson::kParseErrorTermination, p);
            }
        }
        m_open.Push(m_count, m_current);
        m_count = 0;
        m_current = ContainerEnum::kObject;
        if (*p != '"') {
            return Refuse(rapidjson::kParseErrorObjectMissName, p);
        }
        return ReadName(p) ? ReadValue(p) : ValueStartEnum::kRefused;
    }

    // After a member's value: the members that follow, up to one whose value
    // is a container or to the object's end.
    [[gnu::always_inline]] ValueStartEnum ReadMembersAfterValue(char*& p) {
        for (;;) {
            ++m_count;
            // Most often the next member's name follows at once: one look at
            // both.
            if (TwoBytes(p) == TwoBytes(",\"")) {
                ++p;
            } else {
                if (*p != ',' && *p != '}') {
                    p = SkipSpace(p);
                }
                if (*p == '}') {
                    return CloseObject(p);
                }
                if (*p != ',') {
                    return Refuse(rapidjson::kParseErrorObjectMissCommaOrCurlyBracket, p);
                }
                p = SkipSpace(p + 1);
                if (*p != '"') {
                    return Refuse(rapidjson::kParseErrorObjectMissName, p);
                }
            }
            if (!ReadName(p)) {
                return ValueStartEnum::kRefused;
            }
            const ValueStartEnum value = ReadValue(p);
            if (value != ValueStartEnum::kRead) {
                return value;
            }
        }
    }

    // The '}' at p ends the object: the one around it is the current one.
    [[gnu::always_inline]] ValueStartEnum CloseObject(char*& p) {
        ++p;
        // Told before the container around it is taken back, which then
        // need not be kept across the handler's work.
        if (!m_handler.EndObject(m_count)) {
            return Refuse(rapidjson::kParseErrorTermination, p);
        }
        m_open.Pop(m_count, m_current);
        return ValueStartEnum::kRead;
    }

    // The array whose '[' is at p: told, and read up to its first element
    // (an empty one is read whole).
    [[gnu::always_inline]] ValueStartEnum OpenArray(char*& p) {
        ++p;
        if (!m_handler.StartArray()) {
            return Refuse(rapidjson::kParseErrorTermination, p);
        }
        p = SkipSpace(p);
        if (*p == ']') {
            ++p;
            return m_handler.EndArray(0) ? ValueStartEnum::kRead : Refuse(rapidjson::kParseErrorTermination, p);
        }
        m_open.Push(m_count, m_current);
        m_count = 0;
        m_current = ContainerEnum::kArray;
        return ReadValue(p);
    }

    // After an element: the elements that follow, up to one that is a
    // container or to the array's end.
    [[gnu::always_inline]] ValueStartEnum ReadElementsAfterValue(char*& p) {
        for (;;) {
            ++m_count;
            if (*p != ',' && *p != ']') {
                p = SkipSpace(p);
            }
            if (*p == ']') {
                return CloseArray(p);
            }
            if (*p != ',') {
                return Refuse(rapidjson::kParseErrorArrayMissCommaOrSquareBracket, p);
            }
            ++p;
            const ValueStartEnum value = ReadValue(p);
            if (value != ValueStartEnum::kRead) {
                return value;
            }
        }
    }

    // The ']' at p ends the array: the container around it is the current
    // one.
    [[gnu::always_inline]] ValueStartEnum CloseArray(char*& p) {
        ++p;
        if (!m_handler.EndArray(m_count)) {
            return Refuse(rapidjson::kParseErrorTermination, p);
        }
        m_open.Pop(m_count, m_current);
        return ValueStartEnum::kRead;
    }

    char* const m_text;
    Handler& m_handler;
    JsonReadResultStruct m_read;
    COpenContainers& m_open;
    SizeType m_count = 0;  // the current container's members or elements so far
    ContainerEnum m_current = ContainerEnum::kRoot;
};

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
    reader::COpenContainers open;
    return reader::CInSituReader<Handler>(text, handler, open).Read();
}

}  // namespace details
}  // namespace Wirelink
