// The library's JSON reader against RapidJSON's (in place, numbers as text):
// at the edges of the grammar, the same events with the same string
// positions, the same verdict, error code and offset, the same end and the
// same bytes left in the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/reader.h>

#include "JsonReader.h"
#include "JsonReferenceParse.h"
#include "JsonText.h"

namespace {

using namespace rapidjson;

// Runs each text of one table through RapidJSON's reader and the library's own, each on a padded
// copy, since reading in place rewrites the text. A CEvents handler turns the callbacks into one
// log string, and a ReadStruct gathers that log with the error, the end and the rewritten bytes,
// so that two runs can be compared field by field. The same text is then parsed into two documents
// whose values are compared. The table's code is checked against RapidJSON first, and the library
// against RapidJSON's result.
constexpr int kMaxDepth = 256;  // the document's limit

// Every event, where its strings lie in the text, and a depth limit as the
// document's handler has.
class CEvents {
public:
    // The start of the buffer being read: strings are logged as distances from it, which makes the
    // logs of two separate buffers comparable. The buffer has to outlive the handler.
    explicit CEvents(const char* text) : m_text(text) {}

    bool Null() { return Add("n"); }
    bool Bool(bool b) { return Add(b ? "t" : "f"); }
    // With numbers kept as text RapidJSON reports them through RawNumber, so the typed callbacks
    // are not expected. A reader that called one would leave a "?" where the other log has "#" and
    // the digits.
    bool Int(int) { return Add("?"); }
    bool Uint(unsigned) { return Add("?"); }
    bool Int64(int64_t) { return Add("?"); }
    bool Uint64(uint64_t) { return Add("?"); }
    bool Double(double) { return Add("?"); }
    bool RawNumber(const char* text, SizeType length, bool copy) { return Text("#", text, length, copy); }
    // The reader's integers: logged as RapidJSON's reader gives them, as
    // text, after a check of the value read with them.
    bool Integer(const char* text, SizeType length, bool negative, uint64_t magnitude) {
        EXPECT_EQ(negative, text[0] == '-');
        // The minus is cut off first, as std::stoull would accept it and wrap the value round. It
        // throws for a number past 64 bits, so 18446744073709551615 may arrive here while
        // 18446744073709551616 has to come through RawNumber.
        EXPECT_EQ(magnitude, std::stoull(std::string(text + (negative ? 1 : 0), length - (negative ? 1 : 0))));
        return RawNumber(text, length, false);
    }
    bool String(const char* text, SizeType length, bool copy) { return Text("s", text, length, copy); }
    bool Key(const char* text, SizeType length, bool copy) { return Text("k", text, length, copy); }
    // The depth is raised before the test, so the 256th open container still passes and the 257th
    // returns false, which makes a reader stop with kParseErrorTermination. The short circuit
    // keeps the refused container out of the log.
    bool StartObject() { return ++m_depth <= kMaxDepth && Add("{"); }
    bool EndObject(SizeType members) { --m_depth; return Add("}" + std::to_string(members)); }
    bool StartArray() { return ++m_depth <= kMaxDepth && Add("["); }
    bool EndArray(SizeType elements) { --m_depth; return Add("]" + std::to_string(elements)); }

    std::string log;

private:
    bool Add(const std::string& event) {
        log += event + "|";
        return true;
    }
    bool Text(const char* kind, const char* text, SizeType length, bool copy) {
        // For {"a":1} the log is {|k2:a|#5:1|}1| because the name starts at byte 2 and the number
        // at byte 5. The text is taken by its length, so a NUL inside a string does not cut it
        // short, and "c" marks one the handler is asked to copy.
        return Add(kind + std::string(copy ? "c" : "") + std::to_string(text - m_text) + ":" + std::string(text, length));
    }

    const char* m_text;
    int m_depth = 0;
};

struct ReadStruct {
    ParseErrorCode code = kParseErrorNone;
    std::size_t offset = 0;
    std::size_t end = 0;
    std::string events;
    std::vector<char> text;  // as the reader left it
};

// The text, its NUL, and the padding the library's reader may read.
std::vector<char> Padded(const std::string& text) {
    std::vector<char> padded(text.begin(), text.end());
    // One byte for the NUL and 16 of padding, all zero. Both runs start from the same bytes, so
    // the whole buffers can be compared afterwards, padding included.
    padded.resize(text.size() + 17, '\0');
    return padded;
}

ReadStruct ReadByRapidJson(const std::string& text) {
    ReadStruct read;
    read.text = Padded(text);
    InsituStringStream stream(read.text.data());
    CEvents events(read.text.data());
    Reader reader;
    // Without a stop-when-done flag, bytes after the first value are an error, which gives "1 2"
    // its kParseErrorDocumentRootNotSingular. No encoding check is asked for either, so bytes that
    // are not UTF-8 pass through.
    const ParseResult result = reader.Parse<kParseInsituFlag | kParseNumbersAsStringsFlag>(stream, events);
    read.code = result.Code();
    read.offset = result.Offset();
    read.end = result.IsError() ? 0 : stream.Tell();
    read.events = events.log;
    return read;
}

ReadStruct ReadOwn(const std::string& text) {
    ReadStruct read;
    read.text = Padded(text);
    CEvents events(read.text.data());
    // The reader gets no length: as with RapidJSON's stream, the NUL that Padded adds marks the
    // end of the text.
    const Wirelink::details::JsonReadResultStruct result = Wirelink::details::ReadJsonInSitu(read.text.data(), events);
    read.code = result.result.Code();
    read.offset = result.result.Offset();
    read.end = result.end;
    read.events = events.log;
    return read;
}

// The document the library's parse builds against the one RapidJSON's
// reader and document handler build: the same verdict, and the same values
// to the byte, strings at the same offsets of their texts.
void ExpectTheSameDocument(const std::string& text) {
    // Parsing in place overwrites the buffer, so the second copy is taken before either parse
    // runs. The documents are declared after the buffers and so are destroyed before them, as
    // their strings may lie there.
    std::vector<char> own = Padded(text);
    std::vector<char> reference = own;
    Wirelink::details::JsonDocument ownDocument;
    Wirelink::details::JsonDocument referenceDocument;
    const bool ownOk = Wirelink::details::ParseJsonInPlace(own.data(), text.size(), kMaxDepth, ownDocument);
    const bool referenceOk =
        Wirelink::details::ParseJsonByRapidJson(reference.data(), text.size(), kMaxDepth, referenceDocument);
    EXPECT_EQ(ownOk, referenceOk);
    // Each document is passed with the start of its own buffer, because equal strings lie at
    // different addresses. The comparison also runs when both parses fail, so what a failed parse
    // leaves in the documents has to match as well.
    EXPECT_TRUE(Wirelink::details::SameJsonValues(ownDocument, own.data(), referenceDocument, reference.data()));
}

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// `times` copies of `piece`, each with its number: "{0}" stands for it.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int at = 0; at < times; ++at) {
        std::string one = piece;
        const std::size_t mark = one.find("{0}");
        if (mark != std::string::npos) {
            // Only the first mark is replaced. Repeated("{0},", 3) gives 0,1,2, with a comma at
            // the end, so the caller has to add a last element or member.
            one.replace(mark, 3, std::to_string(at));
        }
        text += one;
    }
    return text;
}

struct CaseStruct {
    const char* what;
    // A std::string rather than a pointer, so that a case can hold a NUL and bytes after it; such
    // cases pass their length, as in the 9 bytes of {"a":1}, a NUL and an x.
    std::string text;
    ParseErrorCode code;
};

TEST(JsonReader, AgreesWithRapidJsonAtTheEdgesOfTheGrammar) {
    // The codes follow from where a reader gives up. In [01] the 0 is a whole number, so the 1 is
    // met where a comma or bracket belongs; in [1,] the bracket is met where a value belongs.
    // 0.001e310 is 1e307 and fits a double, while 1e309 does not.
    const CaseStruct cases[] = {
        {"empty", "", kParseErrorDocumentEmpty},
        {"white space only", " \t\r\n", kParseErrorDocumentEmpty},
        {"bytes after the value", "{} x", kParseErrorDocumentRootNotSingular},
        {"two values", "1 2", kParseErrorDocumentRootNotSingular},
        {"a NUL ends the text", std::string("{\"a\":1}\0x", 9), kParseErrorNone},
        {"a NUL ends a number", std::string("[1\0]", 4), kParseErrorArrayMissCommaOrSquareBracket},
        {"a NUL inside a string", std::string("[\"a\0b\"]", 7), kParseErrorStringMissQuotationMark},
        {"a string cut short", "[\"abc", kParseErrorStringMissQuotationMark},
        {"a control byte in a string", "[\"a\tb\"]", kParseErrorStringEscapeInvalid},
        {"every two-character escape", R"(["\"\\\/\b\f\n\r\t"])", kParseErrorNone},
        {"escapes in names and long runs after them",
         R"({"k\u0041y":"a\nbcdefghijklmnopqrstuvwxyz0123456789\t!","x\\":"\/"})", kParseErrorNone},
        {"an escaped NUL stays in the string", R"(["a\u0000b"])", kParseErrorNone},
        {"two- and three-byte escapes", R"(["\u00e9\u20AC\u07FF\u0800\uFFFF"])", kParseErrorNone},
        {"a surrogate pair", R"(["\ud83d\ude00x"])", kParseErrorNone},
        {"a lone high surrogate", R"(["\ud800"])", kParseErrorStringUnicodeSurrogateInvalid},
        {"a high surrogate before another escape", R"(["\ud800\n"])", kParseErrorStringUnicodeSurrogateInvalid},
        {"two high surrogates", R"(["\uD800\uDBFF"])", kParseErrorStringUnicodeSurrogateInvalid},
        {"a bad digit in the low half", R"(["\ud800\udx00"])", kParseErrorStringUnicodeEscapeInvalidHex},
        {"a lone low surrogate", R"(["\udc00"])", kParseErrorNone},
        {"a bad hexadecimal digit", R"(["ab\u12g4"])", kParseErrorStringUnicodeEscapeInvalidHex},
        {"hexadecimal digits cut by the end", R"(["\u12)", kParseErrorStringUnicodeEscapeInvalidHex},
        {"an unknown escape", R"(["ok\x"])", kParseErrorStringEscapeInvalid},
        {"a backslash at the end", "[\"\\", kParseErrorStringEscapeInvalid},
        {"bytes that are not UTF-8 are kept", "[\"\xff\xc0\x80\xed\xa0\x80\",\"\\n\xfe\"]", kParseErrorNone},
        {"numbers", "[0,-0,1.5,-12.25e-3,1E+2,2e0,123456789012345678,-1234567890123456789012,18446744073709551616]",
         kParseErrorNone},
        {"integers at the edges of their kinds",
         "[4294967295,4294967296,-2147483648,-2147483649,999999999999999999,-999999999999999999,"
         "1000000000000000000,-9223372036854775808,9223372036854775807,18446744073709551615,-0,0]",
         kParseErrorNone},
        {"unsigned integers either side of an int's range", "[2147483647,2147483648,-2147483647,{\"a\":2147483648}]",
         kParseErrorNone},
        {"a control byte where a member's value should be", "{\"a\": \x01}", kParseErrorValueInvalid},
        {"a control byte where an element should be", "[ \x01]", kParseErrorValueInvalid},
        {"containers of every size",
         R"({"a":{},"b":[],"c":[{"x":1,"y":[true,null,"z"]},[[]],{}],"d":"s","e":-7,"f":2.5})", kParseErrorNone},
        {"a number the reader takes but a double cannot hold", "[1e308,-1.8e308]", kParseErrorNone},
        {"a leading zero", "[01]", kParseErrorArrayMissCommaOrSquareBracket},
        {"a minus alone", "[-]", kParseErrorValueInvalid},
        {"a fraction missing", "[1.]", kParseErrorNumberMissFraction},
        {"an exponent missing", "[1e+]", kParseErrorNumberMissExponent},
        {"an exponent past a double", "[1e309]", kParseErrorNumberTooBig},
        {"an exponent brought in range by the fraction", "[0.001e310]", kParseErrorNone},
        {"an integer past a double", "[1" + std::string(310, '0') + "]", kParseErrorNumberTooBig},
        {"a long integer within a double", "[-1" + std::string(300, '0') + ".5]", kParseErrorNone},
        {"a huge negative exponent", "[1e-99999999999]", kParseErrorNone},
        {"literals", "[null,true,false]", kParseErrorNone},
        {"a literal misspelt", "[tru]", kParseErrorValueInvalid},
        {"a literal cut by the end", "[nul", kParseErrorValueInvalid},
        {"a trailing comma in an object", R"({"a":1,})", kParseErrorObjectMissName},
        {"a trailing comma in an array", "[1,]", kParseErrorValueInvalid},
        {"a colon missing", R"({"a" 1})", kParseErrorObjectMissColon},
        {"a comma missing", R"({"a":1 "b":2})", kParseErrorObjectMissCommaOrCurlyBracket},
        {"an array left open", "[1,2", kParseErrorArrayMissCommaOrSquareBracket},
        {"an object left open", R"({"a":{)", kParseErrorObjectMissName},
        {"a name that is no string", "{1:2}", kParseErrorObjectMissName},
        {"white space between every token", " { \"a\" : [ 1 , { } , [ ] ] ,\n\"b\" : \"c\" } \r\n\t", kParseErrorNone},
        // The document is built on a stack of 256 values at first, grown
        // by doubling: values open past it, and an empty container closed
        // where it ends.
        {"an empty container where the first room ends", "[" + Repeated("{0},", 256) + "[]]", kParseErrorNone},
        {"members and elements past the first room",
         "{" + Repeated(R"("k{0}":"v",)", 300) + R"("a":[)" + Repeated("{0},", 600) + R"({}],"z":{}})",
         kParseErrorNone},
        {"nesting at the limit", Nested(kMaxDepth), kParseErrorNone},
        {"nesting past the limit", Nested(kMaxDepth + 1), kParseErrorTermination},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadStruct reference = ReadByRapidJson(c.text);
        const ReadStruct own = ReadOwn(c.text);
        EXPECT_EQ(reference.code, c.code);
        EXPECT_EQ(own.code, reference.code);
        EXPECT_EQ(own.offset, reference.offset);
        EXPECT_EQ(own.end, reference.end);
        EXPECT_EQ(own.events, reference.events);
        // Compared as one truth value, so a mismatch prints the message and not the bytes of both
        // buffers.
        EXPECT_TRUE(own.text == reference.text) << "the text is rewritten otherwise";
        ExpectTheSameDocument(c.text);
    }
}

}  // namespace
