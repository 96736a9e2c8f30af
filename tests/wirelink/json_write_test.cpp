// Writes by slash path, serialisation and round trips.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CRapidJsonProto;

// Checks the text a document serialises to after writes by path. Documents are built with set_v
// and set_bool, turned into text and compared with the exact string expected, which pins member
// order, number form and escaping; some are also parsed into a second document and read back by
// the same paths. Compact is the shared way to the text, and also the snapshot by which a refused
// write is shown to have changed nothing.
std::string Compact(const CRapidJsonProto& doc) { return doc.get_str(CRapidJsonProto::kCompact); }

TEST(JsonWrite, EmptyDocumentSerialisesAsEmptyObject) {
    CRapidJsonProto doc;
    EXPECT_EQ(Compact(doc), "{}");
    // Text already in the string has to be replaced, not added to.
    std::string out = "stale";
    EXPECT_TRUE(doc.get_str(out, 0));
    EXPECT_EQ(out, "{}");
}

TEST(JsonWrite, WritesBuildTheBodyTheyName) {
    struct Case {
        const char* name;
        void (*write)(CRapidJsonProto&);
        const char* expected;
    } const cases[] = {
        {"nested objects",
         [](CRapidJsonProto& d) {
             // The first write makes AreasRequest, the later ones find it and add to it; members
             // stand in the order they were first written.
             d.set_v("/AreasRequest/PageIndex", 1);
             d.set_v("/AreasRequest/PageSize", 2000);
             d.set_v("/AreasRequest/SearchCriteria/Name", "lobby");
         },
         R"({"AreasRequest":{"PageIndex":1,"PageSize":2000,"SearchCriteria":{"Name":"lobby"}}})"},
        {"object elements in order",
         [](CRapidJsonProto& d) {
             d.set_v("/R/List/Item[1]/ID", 5);
             d.set_v("/R/List/Item[1]/Type", 1001);
             d.set_v("/R/List/Item[2]/ID", 6);
         },
         R"({"R":{"List":{"Item":[{"ID":5,"Type":1001},{"ID":6}]}}})"},
        {"scalar elements",
         [](CRapidJsonProto& d) {
             d.set_v("/RequestSourceQueryList/Filter/SourceType[1]", 1001);
             d.set_v("/RequestSourceQueryList/Filter/IDList[1]", 7);
             d.set_v("/RequestSourceQueryList/Filter/IDList[2]", 8);
             d.set_v("/RequestSourceQueryList/Filter/ExceptEventType/EventFlags[1]", "NeedSourceSubNode");
         },
         R"({"RequestSourceQueryList":{"Filter":{"SourceType":[1001],"IDList":[7,8],)"
         R"("ExceptEventType":{"EventFlags":["NeedSourceSubNode"]}}}})"},
        {"a gap is padded with nulls",
         [](CRapidJsonProto& d) { d.set_v("/A/B[3]", 1); },
         R"({"A":{"B":[null,null,1]}})"},
        {"a key written twice keeps the last value",
         [](CRapidJsonProto& d) {
             // Name turns from a string into a number in its old place, before List, instead of
             // standing there twice.
             d.set_v("/Req/Name", "first");
             d.set_v("/Req/Name", 42);
             d.set_v("/Req/List[1]", 1);
             d.set_v("/Req/List[1]", 2);
         },
         R"({"Req":{"Name":42,"List":[2]}})"},
        {"a scalar on the way becomes an object",
         [](CRapidJsonProto& d) {
             // The 5 is dropped for an object that holds B. A scalar gives way like this, whereas
             // a path that takes an object for an array, or an array for an object, is refused in
             // a later test.
             d.set_v("/A", 5);
             d.set_v("/A/B", 6);
         },
         R"({"A":{"B":6}})"},
        {"signed and unsigned integers",
         [](CRapidJsonProto& d) {
             d.set_v("/V/Minus", -1);
             // All 32 bits set must come out as 4294967295, not as -1.
             d.set_v("/V/AllOnes", 0xFFFFFFFFu);
             d.set_v("/V/Id64", std::int64_t{4000000000});
             d.set_v("/V/U64", UINT64_MAX);
             // set_v writes a bool as the number 1, while set_bool below writes a JSON literal.
             d.set_v("/V/Flag", true);
             d.set_bool("/V/Json", false);
         },
         R"({"V":{"Minus":-1,"AllOnes":4294967295,"Id64":4000000000,"U64":18446744073709551615,"Flag":1,"Json":false}})"},
    };
    for (const Case& c : cases) {
        CRapidJsonProto doc;
        c.write(doc);
        EXPECT_EQ(Compact(doc), c.expected) << c.name;
    }
}

TEST(JsonWrite, EnumerationsAreWrittenAsTheirValue) {
    enum Plain { kPlain = 1003 };
    // The value does not fit a signed 32-bit int, so it comes out right only if the unsigned
    // underlying type is respected.
    enum class Scoped : unsigned { kValue = 4294967295u };
    CRapidJsonProto doc;
    doc.set_v("/P", kPlain);
    doc.set_v("/S", Scoped::kValue);
    EXPECT_EQ(Compact(doc), R"({"P":1003,"S":4294967295})");
}

TEST(JsonWrite, RefusedWritesLeaveTheDocumentUnchanged) {
    const char* const paths[] = {
        "/Body/List[0]/ID",        // indexes count from 1
        "/Body/List[1027]/ID",     // more padding than a write may add
        "/Body/Obj[1]/ID",         // an object does not become an array
        "/Body/List/ID",           // nor an array an object
        "/Body/Obj/New[99999999999999999999]",
        "Body/NoSlash",
        "/Body//Empty",
        "/Body/Trailing/",
        "/Body/Bad[x]",
        "/",
        "",
    };
    CRapidJsonProto doc;
    // One array of one element and, next, one object, for the paths to collide with. [1027] would
    // need 1025 nulls between element 1 and the new one.
    ASSERT_TRUE(doc.set_v("/Body/List[1]/ID", 1));
    ASSERT_TRUE(doc.set_v("/Body/Obj/Key", "v"));
    const std::string before = Compact(doc);
    for (const char* path : paths) {
        EXPECT_FALSE(doc.set_v(path, 9)) << path;
        EXPECT_FALSE(doc.set_v(path, "text")) << path;
        // Checked after each path, so one that fails halfway must not leave its first steps
        // behind, such as an empty New or Trailing.
        EXPECT_EQ(Compact(doc), before) << path;
    }
    // Exactly the padding limit is still allowed.
    EXPECT_TRUE(doc.set_v("/Body/List[" + std::to_string(2 + CRapidJsonProto::kMaxPadding) + "]", 1));
    // The one element already there, kMaxPadding nulls and the new value add up to 2 +
    // kMaxPadding.
    EXPECT_EQ(doc.get_count("/Body/List"), static_cast<int>(2 + CRapidJsonProto::kMaxPadding));
}

TEST(JsonWrite, WritesIntoAParsedAnswerKeepItsOtherValues) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(R"({"Msg":{"Data":{"List":[{"ID":1},{"ID":2}]}}})"));
    EXPECT_TRUE(doc.set_v("/Msg/Data/List[2]/Name", "two"));
    // One past the end: the element is appended and no null is needed.
    EXPECT_TRUE(doc.set_v("/Msg/Data/List[3]/ID", 3));
    EXPECT_EQ(Compact(doc), R"({"Msg":{"Data":{"List":[{"ID":1},{"ID":2,"Name":"two"},{"ID":3}]}}})");
}

TEST(JsonWrite, WriteDepthIsLimited) {
    std::string deep;
    for (int i = 0; i < CRapidJsonProto::kMaxDepth; ++i) {
        deep += "/K";
    }
    CRapidJsonProto doc;
    EXPECT_TRUE(doc.set_v(deep, 1));
    EXPECT_FALSE(doc.set_v(deep + "/K", 1));
    // What was written can be read back after a round trip.
    CRapidJsonProto copy;
    // The parser has to accept the deepest nesting a write can make.
    ASSERT_TRUE(copy.parse(Compact(doc)));
    EXPECT_EQ(copy.get_int(deep, -1), 1);
}

TEST(JsonWrite, HostileTextRoundTrips) {
    const std::string texts[] = {
        R"(say "hi")",
        R"(C:\temp\new)",
        std::string("tab\there\nline\rreturn\x01\x1f\b\f", 22),
        std::string("nul\0inside", 10),
        "</script><script>alert(1)</script>",
        "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80",  // UTF-8 kept as it is
        "\xa3\xac\xff\xfe invalid UTF-8",
        "%s%n{}[]\",:",
    };
    for (const std::string& text : texts) {
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.set_v("/Search/Name", text));
        const std::string body = Compact(doc);
        // Control characters never appear raw in the body.
        for (char c : body) {
            // Where char is signed, UTF-8 bytes above 0x7F are negative and would fail the
            // comparison without the cast.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << body;
        }
        CRapidJsonProto back;
        ASSERT_TRUE(back.parse(body)) << body;
        // A value that cannot be read gives "?", which equals none of the texts.
        EXPECT_EQ(back.get_string("/Search/Name", "?"), text) << body;
    }
    CRapidJsonProto doc;
    doc.set_v("/T", std::string(R"(a"b\c)"));
    EXPECT_EQ(Compact(doc), R"({"T":"a\"b\\c"})");
}

TEST(JsonWrite, RoundTripThroughTextKeepsEveryValue) {
    CRapidJsonProto doc;
    doc.set_v("/R/Name", "n");
    doc.set_v("/R/Id", 0xFFFFFFFFu);
    doc.set_v("/R/Minus", -1);
    doc.set_v("/R/L[1]/K", 1);
    doc.set_v("/R/L[2]/K", 2);
    doc.set_bool("/R/B", true);

    for (int style : {CRapidJsonProto::kCompact, CRapidJsonProto::kIndented}) {
        CRapidJsonProto back;
        ASSERT_TRUE(back.parse(doc.get_str(style)));
        EXPECT_EQ(back.get_string("/R/Name", ""), "n");
        EXPECT_EQ(back.get_int64("/R/Id", 0), 4294967295);
        EXPECT_EQ(back.get_int("/R/Minus", 0), -1);
        EXPECT_EQ(back.get_count("/R/L"), 2);
        EXPECT_EQ(back.get_int("/R/L[2]/K", 0), 2);
        EXPECT_TRUE(back.get_bool("/R/B", false));
        // Serialising the copy again also catches what the reads above would miss, such as a
        // changed member order or an added value.
        EXPECT_EQ(back.get_str(CRapidJsonProto::kCompact), Compact(doc));
    }
}

}  // namespace
