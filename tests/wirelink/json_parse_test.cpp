// Parsing: bad input leaves an empty document, deep input does not crash.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CRapidJsonProto;

const char* const kEnvelope = R"({"ResponseStatus":{"ErrorModule":5,"ErrorCode":0,"Data":{"L":[1,2]}}})";

// After a failed parse the envelope reads as the defaults the requests rely
// on (-1 and -1), counts are 0 and the document serialises as empty.
void ExpectEmpty(CRapidJsonProto& doc, const std::string& what) {
    EXPECT_EQ(doc.get_int("/ResponseStatus/ErrorModule", -1), -1) << what;
    EXPECT_EQ(doc.get_int("/ResponseStatus/ErrorCode", -1), -1) << what;
    EXPECT_EQ(doc.get_string("/ResponseStatus/CascadingErrorInfo", ""), "") << what;
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/L"), 0) << what;
    EXPECT_FALSE(doc.has_node("/ResponseStatus")) << what;
    EXPECT_EQ(doc.get_str(0), "{}") << what;
}

TEST(JsonParse, TextThatIsNotJsonLeavesAnEmptyDocument) {
    const std::string texts[] = {
        "",
        "   ",
        "not json",
        "<html>502 Bad Gateway</html>",
        R"({"ResponseStatus":{"ErrorCode":0)",                 // cut short
        R"({"ResponseStatus":{"ErrorCode":0}} trailing)",      // text after the value
        R"({"ResponseStatus":{"ErrorCode":0,}})",              // trailing comma
        R"({"ResponseStatus":{"ErrorCode":NaN}})",
        R"({"a":1} // comment)",
        R"({'ResponseStatus':1})",
        std::string(R"({"ResponseStatus":{"ErrorCode":0}})") + std::string(1, '\0') + "x",
        std::string("{\"a\":\"x\0y\"}", 11),
        std::string("[1\0]", 4),           // a NUL ending a number
        std::string("{} \0", 4),           // a NUL in the white space after the value
        std::string("\0{}", 3),
        "{\"a\":\"\\ud800\"}",  // a lone surrogate escape
        R"({"A":21.6e308})",       // beyond a double: would write back as no number
        R"({"A":[-1e400]})",
        R"({"A":1.7976931348623159e308})",  // just past the largest double
        R"({"A":1e99999999999999999999})",
    };
    for (const std::string& text : texts) {
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse(kEnvelope));
        EXPECT_FALSE(doc.parse(text)) << text;
        ExpectEmpty(doc, text);
    }
}

// The reader scans strings and white space in blocks of 16 bytes: strings
// of every length, with or without an escape, at every offset from a block's
// start and ending the text at every offset, read back whole.
TEST(JsonParse, StringsReadWholeAtEveryLengthAndOffset) {
    for (std::size_t shift = 0; shift < 16; ++shift) {
        for (std::size_t length = 0; length <= 40; ++length) {
            std::string value;
            for (std::size_t i = 0; i < length; ++i) {
                value += static_cast<char>('a' + i % 26);
            }
            for (const bool escaped : {false, true}) {
                const std::string written = escaped && length > 0 ? value.substr(0, length / 2) + "\\t" + value.substr(length / 2) : value;
                const std::string expected = escaped && length > 0 ? value.substr(0, length / 2) + "\t" + value.substr(length / 2) : value;
                const std::string text = std::string(shift, ' ') + "{\"Key" + value + "\":\"" + written + "\"}" +
                                         std::string(length % 3, '\n');
                CRapidJsonProto doc;
                ASSERT_TRUE(doc.parse(text)) << text;
                EXPECT_EQ(doc.get_string("/Key" + value, "-"), expected) << text;
                // A copy given up to the document reads the same.
                std::string owned = text;
                CRapidJsonProto adopted;
                ASSERT_TRUE(adopted.parse(std::move(owned))) << text;
                EXPECT_EQ(adopted.get_string("/Key" + value, "-"), expected) << text;
            }
        }
    }
}

TEST(JsonParse, ParseReplacesTheWholeDocument) {
    CRapidJsonProto doc;
    doc.set_v("/Old/Value", 1);
    ASSERT_TRUE(doc.parse(kEnvelope));
    EXPECT_FALSE(doc.has_node("/Old"));
    EXPECT_EQ(doc.get_int("/ResponseStatus/ErrorModule", -1), 5);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/L"), 2);
}

TEST(JsonParse, NonObjectRootsParseButHoldNoPaths) {
    for (const char* text : {"[1,2,3]", "5", "\"text\"", "null", "true"}) {
        CRapidJsonProto doc;
        EXPECT_TRUE(doc.parse(text)) << text;
        EXPECT_EQ(doc.get_int("/A", -1), -1) << text;
        EXPECT_EQ(doc.get_str(0), text);
    }
    // An array root cannot take a member; a scalar root becomes an object.
    CRapidJsonProto array;
    array.parse("[1]");
    EXPECT_FALSE(array.set_v("/A", 1));
    CRapidJsonProto scalar;
    scalar.parse("5");
    EXPECT_TRUE(scalar.set_v("/A", 1));
    EXPECT_EQ(scalar.get_str(0), R"({"A":1})");
}

TEST(JsonParse, DeepNestingIsRefusedWithoutCrashing) {
    const int limit = CRapidJsonProto::kMaxDepth;
    auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
    };
    CRapidJsonProto doc;
    EXPECT_TRUE(doc.parse(nested(limit, '[', ']')));
    EXPECT_FALSE(doc.parse(nested(limit + 1, '[', ']')));
    EXPECT_FALSE(doc.parse(nested(200000, '[', ']')));
    ExpectEmpty(doc, "deep arrays");

    std::string objects;
    for (int i = 0; i < 100000; ++i) {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(100000, '}');
    EXPECT_FALSE(doc.parse(objects));
    ExpectEmpty(doc, "deep objects");
    // Unbalanced openings alone must not crash either.
    EXPECT_FALSE(doc.parse(std::string(500000, '[')));
}

TEST(JsonParse, LargeIdsAndNumbersSurvive) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(R"({"ID":4294967295,"Big":3000000000,"U64":18446744073709551615,)"
                          R"("TooBig":123456789012345678901234567890,"Neg":-9223372036854775808})"));
    EXPECT_EQ(doc.get_int64("/ID", 0), 4294967295);
    EXPECT_EQ(static_cast<unsigned>(doc.get_int("/ID", 0)), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<unsigned>(doc.get_int("/Big", 0)), 3000000000u);
    EXPECT_EQ(static_cast<std::uint64_t>(doc.get_int64("/U64", 0)), UINT64_MAX);
    EXPECT_EQ(doc.get_int64("/TooBig", -1), -1);  // beyond 64 bits: the default
    EXPECT_EQ(doc.get_int64("/Neg", 0), INT64_MIN);
    EXPECT_EQ(doc.get_string("/ID", ""), "4294967295");
}

// Integers of up to nine digits take a short way: the values on either side
// of that length read and write back the same.
TEST(JsonParse, IntegersAroundNineDigitsReadAndWriteBack) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(R"({"A":[0,-0,7,-7,999999999,-999999999,1000000000,-1000000000,2147483647,-2147483648,)"
                          R"(2147483648,-2147483649,4294967295,4294967296]})"));
    EXPECT_EQ(doc.get_str(0), R"({"A":[0,0,7,-7,999999999,-999999999,1000000000,-1000000000,2147483647,-2147483648,)"
                              R"(2147483648,-2147483649,4294967295,4294967296]})");
    const std::int64_t expected[] = {0, 0, 7, -7, 999999999, -999999999, 1000000000, -1000000000, 2147483647,
                                     -2147483648LL, 2147483648LL, -2147483649LL, 4294967295LL, 4294967296LL};
    for (std::size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        EXPECT_EQ(doc.get_int64("/A[" + std::to_string(i + 1) + "]", 1), expected[i]) << i;
        EXPECT_EQ(doc.get_string("/A[" + std::to_string(i + 1) + "]", ""), std::to_string(expected[i])) << i;
    }
}

// Decimals read as the double nearest to them (the C library's conversion is
// the reference), and what the document writes reads back to the same text.
TEST(JsonParse, DecimalsReadExactlyAndWriteBackUnchanged) {
    const std::vector<std::string> numbers = {
        "14871.466378840501",     "39.906900000000007",      "116.39748300000001",
        "0.1",                    "0.30000000000000004",     "1e23",
        "8.41e21",                "9007199254740993.0",      "2.2250738585072014e-308",
        "2.2250738585072011e-308", "4.9406564584124654e-324", "1.7976931348623157e308",
        "1.7976931348623158e308", "123456789012345678901234567890", "-98765.43210987654",
        "5e-324",                 "1.0",                     "-0.0",
        "6.02214076e+23",         "7.2057594037927933e16",   "0.000001",
        "3.0540412e5",            "1E-7",                    "-2.5e-5",
    };
    for (const std::string& text : numbers) {
        SCOPED_TRACE(text);
        const double expected = std::strtod(text.c_str(), nullptr);
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse(R"({"V":)" + text + "}"));
        const std::string written = doc.get_string("/V", "");
        const double read = std::strtod(written.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << "written as " << written;

        CRapidJsonProto again;
        ASSERT_TRUE(again.parse(doc.get_str(CRapidJsonProto::kCompact)));
        EXPECT_EQ(again.get_string("/V", ""), written) << "the library's own text reads back";
    }

    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(R"({"Longitude":14871.466378840501})"));
    EXPECT_EQ(doc.get_string("/Longitude", ""), "14871.466378840501");
}

// Integers keep every digit, and a decimal too close to zero for a double
// reads as a zero of its sign rather than refusing the document.
TEST(JsonParse, IntegersStayExactAndTinyDecimalsReadAsZero) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(R"({"A":9007199254740993,"B":-2147483649,"C":-2147483648,"D":-0,)"
                          R"("E":1e-400,"F":-1e-99999999999999999999})"));
    EXPECT_EQ(doc.get_int64("/A", 0), 9007199254740993);
    EXPECT_EQ(doc.get_string("/A", ""), "9007199254740993");
    EXPECT_EQ(doc.get_int64("/B", 0), -2147483649LL);
    EXPECT_EQ(doc.get_int("/C", 0), -2147483647 - 1);
    EXPECT_EQ(doc.get_string("/D", ""), "0");
    EXPECT_EQ(doc.get_string("/E", ""), "0.0");
    EXPECT_EQ(doc.get_string("/F", ""), "-0.0");
}

}  // namespace
