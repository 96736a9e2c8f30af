// Parsing: bad input leaves an empty document, deep input does not crash.

#include <string>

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
        "{\"a\":\"\\ud800\"}",  // a lone surrogate escape
        R"({"A":21.6e308})",       // beyond a double: would write back as no number
        R"({"A":[-1e400]})",
    };
    for (const std::string& text : texts) {
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse(kEnvelope));
        EXPECT_FALSE(doc.parse(text)) << text;
        ExpectEmpty(doc, text);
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

}  // namespace
