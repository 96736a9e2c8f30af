// Reads by slash path on answers shaped like the server's.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CRapidJsonProto;

// Tests typed reads by slash path against one fixed JSON answer. The fixture parses this text anew
// for each test, and most tests walk a table of paths, comparing what a getter returns with an
// expected value. A path starts with a slash and descends by key; a number in brackets picks an
// array element, counted from 1. The getters report no error of their own: a path that leads
// nowhere, or to a value of an unsuitable kind, gives back the caller's default. The rows
// therefore depend on the exact values here, so an edit to this text can change results in several
// tests.
const char* const kElementPage = R"({
  "ResponseStatus": {
    "ErrorModule": 0,
    "ErrorCode": 0,
    "CascadingErrorInfo": "",
    "Data": {
      "ElementList": {
        "TotalNum": 2,
        "Element": [
          {
            "ID": 11, "Name": "Gate \"North\"", "Online": 1, "Type": 1001,
            "AbilitySet": "31,5033", "Method": 0, "SiteID": 0,
            "Device": {
              "DeviceInfo": {"BaseInfo": {"ID": 4000000000, "DeviceCategory": 2001, "Alias": "nvr-1"}},
              "ChannelInfo": {"ID": 7, "No": 3, "Adaption": {"IsSupportPlayBack": true}}
            },
            "RelatedElementList": {"RelatedElement": [
              {"RelatedElementType": 1003, "RelatedElementID": 5},
              {"RelatedElementType": 1002, "RelatedElementID": 6}
            ]},
            "Area": [{"ID": 1, "Name": "Root"}]
          },
          {
            "ID": 12, "Name": "Yard", "Online": 0, "Type": 1001,
            "PlaybackTimeLimit": "30",
            "RelatedElementList": {"RelatedElement": []},
            "Empty": null
          }
        ]
      },
      "ControlGroupList": [{"ControlGroup": {"ID": 9}}],
      "StatusInfo": [{"Type": 1001, "OnlineIDs": "", "OfflineIDs": "3,4"}],
      "IDList": [101, 102, 4294967295],
      "Flags": {"On": true, "Off": false, "One": 1, "Zero": 0, "Two": 2, "Text": "true"},
      "Numbers": {"Big": 9223372036854775807, "Huge": 18446744073709551615,
                  "Negative": -2147483649, "Fraction": 2.75, "MinusFraction": -2.75,
                  "Exponent": 1e3, "Beyond": 1e300, "Text": "12"}
    }
  }
})";

class JsonReadTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no table is checked against a
    // document that failed to parse. GoogleTest builds a new fixture object for each test, so no
    // test sees changes another made to doc.
    void SetUp() override { ASSERT_TRUE(doc.parse(kElementPage)); }
    CRapidJsonProto doc;
};

// One row of the integer table. The default is held per row because a read that succeeds and one
// that falls back look alike when the two values agree. IDList[3] reads as -1, for instance, so
// its row passes 0 as the default to show that the -1 came from the document.
struct IntCase {
    const char* path;
    int defaultValue;
    int expected;
};

// Covers how get_int narrows and when it gives up. Integers wider than 32 bits keep their low 32
// bits: 4294967295 reads as -1, and -2147483649, which is one below the smallest int, wraps to
// 2147483647. Fractions are cut toward zero, so 2.75 gives 2 and -2.75 gives -2. A double far
// outside the range, such as 1e300, gives the default instead of a wrapped value, and so does a
// string, even one holding digits.
TEST_F(JsonReadTest, IntegerReads) {
    const IntCase cases[] = {
        {"/ResponseStatus/ErrorCode", -1, 0},
        {"/ResponseStatus/Data/ElementList/TotalNum", -1, 2},
        {"/ResponseStatus/Data/ElementList/Element[1]/ID", -1, 11},
        {"/ResponseStatus/Data/ElementList/Element[2]/ID", -1, 12},
        {"/ResponseStatus/Data/ElementList/Element[1]/RelatedElementList/RelatedElement[2]/RelatedElementID", -1, 6},
        {"/ResponseStatus/Data/ElementList/Element[1]/Device/ChannelInfo/No", -1, 3},
        // An id above 2^31 keeps its low 32 bits for a uint32 field.
        {"/ResponseStatus/Data/ElementList/Element[1]/Device/DeviceInfo/BaseInfo/ID", -1,
         static_cast<int>(4000000000u)},
        {"/ResponseStatus/Data/IDList[3]", 0, -1},
        {"/ResponseStatus/Data/IDList[1]", 0, 101},
        // Missing, out of range, wrong kind: the default.
        {"/ResponseStatus/Data/ElementList/Element[3]/ID", -1, -1},
        {"/ResponseStatus/Data/ElementList/Element[0]/ID", -1, -1},
        {"/ResponseStatus/Data/ElementList/Element[99999999999999999999]/ID", -7, -7},
        {"/ResponseStatus/Data/ElementList/Element[1]/Missing", 0, 0},
        {"/ResponseStatus/Data/ElementList/Element[2]/PlaybackTimeLimit", -1, -1},
        {"/ResponseStatus/Data/ElementList/Element[2]/Empty", -1, -1},
        {"/ResponseStatus/Data/ElementList/Element[1]/Device", -1, -1},
        {"/ResponseStatus/Data/ElementList/Element/ID", -1, -1},
        {"/ResponseStatus/Data/ElementList[1]/TotalNum", -1, -1},
        // One node cannot be both the object with "Total" and the array.
        {"/ResponseStatus/Data/ControlGroupList/Total", -1, -1},
        {"/ResponseStatus/Data/ControlGroupList[1]/ControlGroup/ID", -1, 9},
        // Keys are case-sensitive.
        {"/ResponseStatus/errorcode", -3, -3},
        // Booleans and numbers of other forms.
        {"/ResponseStatus/Data/Flags/On", -1, 1},
        {"/ResponseStatus/Data/Flags/Off", -1, 0},
        {"/ResponseStatus/Data/Numbers/Fraction", -1, 2},
        {"/ResponseStatus/Data/Numbers/MinusFraction", -1, -2},
        {"/ResponseStatus/Data/Numbers/Exponent", -1, 1000},
        {"/ResponseStatus/Data/Numbers/Beyond", -1, -1},
        {"/ResponseStatus/Data/Numbers/Text", -1, -1},
        {"/ResponseStatus/Data/Numbers/Negative", 0, 2147483647},
        // Malformed paths.
        {"ResponseStatus/ErrorCode", -1, -1},
        {"/ResponseStatus//ErrorCode", -1, -1},
        {"/ResponseStatus/ErrorCode/", -1, -1},
        {"/ResponseStatus/Data/IDList[-1]", -1, -1},
        {"/ResponseStatus/Data/IDList[x]", -1, -1},
        {"/ResponseStatus/Data/IDList[]", -1, -1},
        {"/ResponseStatus/Data/IDList[1", -1, -1},
        {"/ResponseStatus/Data/IDList[1]x", -1, -1},
        {"/ResponseStatus/Data/IDList[1][1]", -1, -1},
        {"/[1]", -1, -1},
        {"/", -1, -1},
        {"", -1, -1},
    };
    for (const IntCase& c : cases) {
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, and the streamed path
        // tells which row failed.
        EXPECT_EQ(doc.get_int(c.path, c.defaultValue), c.expected) << c.path;
    }
}

// The same numbers as in the 32-bit reads, now with room to fit: 4000000000 and -2147483649 come
// back unchanged. Only a value above INT64_MAX still wraps, as 18446744073709551615 does to -1.
TEST_F(JsonReadTest, Int64Reads) {
    struct Case {
        const char* path;
        std::int64_t expected;
    } const cases[] = {
        {"/ResponseStatus/Data/ElementList/Element[1]/Device/DeviceInfo/BaseInfo/ID", 4000000000},
        {"/ResponseStatus/Data/IDList[3]", 4294967295},
        {"/ResponseStatus/Data/Numbers/Big", INT64_MAX},
        {"/ResponseStatus/Data/Numbers/Huge", -1},  // 2^64-1 keeps its 64 bits
        {"/ResponseStatus/Data/Numbers/Negative", -2147483649},
        {"/ResponseStatus/Data/Numbers/Beyond", -5},
        {"/ResponseStatus/Data/Numbers/Text", -5},
    };
    for (const Case& c : cases) {
        // The shared default is -5, a value no number in the table reads as, so the wrapped -1
        // cannot be mistaken for a fallback.
        EXPECT_EQ(doc.get_int64(c.path, -5), c.expected) << c.path;
    }
}

// get_string converts as well as reads: a string comes back unescaped and without its quotes,
// while an object or array is written out again without the white space of the source, its members
// in their original order. Null counts as having no text and yields the default.
TEST_F(JsonReadTest, StringReads) {
    struct Case {
        const char* path;
        const char* expected;
    } const cases[] = {
        {"/ResponseStatus/Data/ElementList/Element[1]/Name", "Gate \"North\""},
        {"/ResponseStatus/Data/ElementList/Element[1]/AbilitySet", "31,5033"},
        {"/ResponseStatus/Data/ElementList/Element[2]/PlaybackTimeLimit", "30"},
        {"/ResponseStatus/CascadingErrorInfo", ""},
        // Numbers and booleans as their decimal or JSON text.
        {"/ResponseStatus/Data/ElementList/Element[1]/ID", "11"},
        {"/ResponseStatus/Data/IDList[3]", "4294967295"},
        {"/ResponseStatus/Data/Numbers/Negative", "-2147483649"},
        {"/ResponseStatus/Data/Numbers/Fraction", "2.75"},
        {"/ResponseStatus/Data/Flags/On", "true"},
        // Objects and arrays as compact JSON: the raw text of an element.
        {"/ResponseStatus/Data/ElementList/Element[1]/Device/ChannelInfo",
         R"({"ID":7,"No":3,"Adaption":{"IsSupportPlayBack":true}})"},
        {"/ResponseStatus/Data/IDList", "[101,102,4294967295]"},
        {"/ResponseStatus/Data/ElementList/Element[2]/RelatedElementList/RelatedElement", "[]"},
        // Null, missing and invalid: the default.
        {"/ResponseStatus/Data/ElementList/Element[2]/Empty", "dflt"},
        {"/ResponseStatus/Data/ElementList/Element[2]/Name/Deeper", "dflt"},
        {"/ResponseStatus/Data/ElementList/Element[1]/", "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.get_string(c.path, "dflt"), c.expected) << c.path;
    }
}

TEST_F(JsonReadTest, ElementRawTextParsesBackToTheSameElement) {
    CRapidJsonProto element;
    // The object's text becomes a document of its own, so the paths below start at the element and
    // drop the long prefix. The quotes inside Name must be escaped again when the element is
    // written, or this parse would fail.
    ASSERT_TRUE(element.parse(doc.get_string("/ResponseStatus/Data/ElementList/Element[1]", "")));
    EXPECT_EQ(element.get_int("/RelatedElementList/RelatedElement[1]/RelatedElementType", -1), 1003);
    // Read as 64 bits because 4000000000 does not fit an int; get_int would return its low 32 bits
    // as a negative number.
    EXPECT_EQ(element.get_int64("/Device/DeviceInfo/BaseInfo/ID", -1), 4000000000);
    EXPECT_EQ(element.get_string("/Name", ""), "Gate \"North\"");
}

// Besides true and false, the numbers 1 and 0 are accepted. Any other value tried here falls back,
// and Two appears with both defaults to prove it: a getter that took every nonzero number as true
// would fail the row whose default is false. The string "true" is not converted either.
TEST_F(JsonReadTest, BooleanReads) {
    struct Case {
        const char* path;
        bool defaultValue;
        bool expected;
    } const cases[] = {
        {"/ResponseStatus/Data/Flags/On", false, true},
        {"/ResponseStatus/Data/Flags/Off", true, false},
        {"/ResponseStatus/Data/Flags/One", false, true},
        {"/ResponseStatus/Data/Flags/Zero", true, false},
        {"/ResponseStatus/Data/Flags/Two", false, false},
        {"/ResponseStatus/Data/Flags/Two", true, true},
        {"/ResponseStatus/Data/Flags/Text", false, false},
        {"/ResponseStatus/Data/Flags/Missing", true, true},
        {"/ResponseStatus/Data/ElementList/Element[1]/Device/ChannelInfo/Adaption/IsSupportPlayBack", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.get_bool(c.path, c.defaultValue), c.expected) << c.path;
    }
}

// get_count gives the length of an array and 0 for everything else, so an empty array and a
// missing one look the same to it. has_node is what tells a present node from an absent one.
TEST_F(JsonReadTest, CountsAndNodes) {
    // The path names the array itself, without an index. The count is also the last valid index,
    // since elements run from 1 to the count.
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList/Element"), 2);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList/Element[1]/RelatedElementList/RelatedElement"), 2);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList/Element[2]/RelatedElementList/RelatedElement"), 0);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList/Element[1]/Area"), 1);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/IDList"), 3);
    // Missing arrays and nodes that are not arrays count 0.
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/AreaList/Area"), 0);
    // An object is not counted by its members: ElementList holds two, yet gives 0.
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList"), 0);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList/TotalNum"), 0);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList/Element[1]"), 0);

    // A node that is present without a text of its own.
    EXPECT_TRUE(doc.has_node("/ResponseStatus/Data/StatusInfo[1]/OnlineIDs"));
    EXPECT_EQ(doc.get_string("/ResponseStatus/Data/StatusInfo[1]/OnlineIDs", "x"), "");
    // A null node is present, although the getters treat it as having no value and return the
    // default.
    EXPECT_TRUE(doc.has_node("/ResponseStatus/Data/ElementList/Element[2]/Empty"));
    EXPECT_TRUE(doc.has_node("/ResponseStatus/Data/ElementList/Element[1]/Device"));
    // Presence is judged per element: the first has a Device, the second does not.
    EXPECT_FALSE(doc.has_node("/ResponseStatus/Data/ElementList/Element[2]/Device"));
    EXPECT_FALSE(doc.has_node("/ResponseStatus/Data/StatusInfo[2]/OnlineIDs"));
    // Index 0 is no alias for the first element; it finds nothing, just like the index past the
    // end above.
    EXPECT_FALSE(doc.has_node("/ResponseStatus/Data/StatusInfo[0]"));
}

}  // namespace
