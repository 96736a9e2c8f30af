// Reads resume from the nodes of the previous path. These tests mix paths
// the way the parsers do and check every value against a document that has
// never been read, so a node kept too long shows up as a wrong value.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CRapidJsonProto;

// Element e (1-based) has ID 100*e, Name "e<e>", and e related elements with
// RelatedElementID 100*e + r. Elements 1, 10, 11 and 100 exist, so that
// "Element[1]" is a textual prefix of "Element[10]" and "Element[100]".
std::string Page(int elements) {
    std::string text = R"({"ResponseStatus":{"Data":{"ElementList":{"Element":[)";
    for (int e = 1; e <= elements; ++e) {
        text += e > 1 ? "," : "";
        text += R"({"ID":)" + std::to_string(100 * e) + R"(,"Name":"e)" + std::to_string(e) +
                R"(","RelatedElementList":{"RelatedElement":[)";
        for (int r = 1; r <= e % 4 + 1; ++r) {
            text += r > 1 ? "," : "";
            text += R"({"RelatedElementID":)" + std::to_string(100 * e + r) + "}";
        }
        text += "]}}";
    }
    text += R"(]},"AreaList":{"Area":[{"ID":7},{"ID":8}]}}}})";
    return text;
}

std::string Element(int e) { return "/ResponseStatus/Data/ElementList/Element[" + std::to_string(e) + "]/"; }

int ExpectedRelated(int e, int r) { return r <= e % 4 + 1 ? 100 * e + r : -1; }

TEST(JsonCursor, InterleavedArraysAndIndexesReadTheRightNodes) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(Page(120)));
    const int order[] = {1, 10, 100, 11, 1, 110, 11, 10, 1, 100, 2, 120, 12};
    for (int e : order) {
        const std::string prefix = Element(e);
        EXPECT_EQ(doc.get_int(prefix + "ID", -1), 100 * e) << prefix;
        for (int r = 1; r <= 6; ++r) {
            const std::string related = prefix + "RelatedElementList/RelatedElement[" + std::to_string(r) + "]/RelatedElementID";
            EXPECT_EQ(doc.get_int(related, -1), ExpectedRelated(e, r)) << related;
            // Back up to the element between nested reads, and across to
            // another array entirely.
            EXPECT_EQ(doc.get_string(prefix + "Name", ""), "e" + std::to_string(e)) << prefix;
            EXPECT_EQ(doc.get_int("/ResponseStatus/Data/AreaList/Area[" + std::to_string(r % 2 + 1) + "]/ID", -1),
                      7 + r % 2);
        }
        EXPECT_EQ(doc.get_count(prefix + "RelatedElementList/RelatedElement"), e % 4 + 1);
        // The same path twice, and a path that is a prefix of the last one.
        EXPECT_EQ(doc.get_int(prefix + "ID", -1), 100 * e);
        EXPECT_EQ(doc.get_int(prefix + "ID", -1), 100 * e);
        EXPECT_TRUE(doc.has_node(prefix.substr(0, prefix.size() - 1)));
        // Keys that share a prefix with the last key read.
        EXPECT_EQ(doc.get_int(prefix + "IDX", -1), -1);
        EXPECT_EQ(doc.get_int(prefix + "I", -1), -1);
    }
}

// A parser reads the objects of one element in turn (the element, its
// channel, its device, the device's base info); more objects in turn than
// the cursor keeps, in a shuffled order, must still each read their own
// values.
TEST(JsonCursor, ObjectsReadInTurnKeepTheirOwnValues) {
    std::string text = R"({"E":[)";
    const int kElements = 3;
    const int kObjects = 7;
    for (int e = 1; e <= kElements; ++e) {
        text += e > 1 ? "," : "";
        text += "{";
        for (int o = 1; o <= kObjects; ++o) {
            const std::string v = std::to_string(10 * e + o);
            text += (o > 1 ? "," : "") + ("\"O" + std::to_string(o) + "\":{\"ID\":") + v + R"(,"In":{"ID":)" + v +
                    R"(,"Name":"n)" + v + R"("}})";
        }
        text += "}";
    }
    text += "]}";
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(text));
    for (int e = 1; e <= kElements; ++e) {
        const std::string element = "/E[" + std::to_string(e) + "]/";
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < kObjects; ++i) {
                const int o = (i * 3 + round) % kObjects + 1;  // every object once a round, shuffled
                const int v = 10 * e + o;
                const std::string object = element + "O" + std::to_string(o) + "/";
                EXPECT_EQ(doc.get_int(object + "In/ID", -1), v) << object;
                EXPECT_EQ(doc.get_int(object + "ID", -1), v) << object;
                EXPECT_EQ(doc.get_string(object + "In/Name", ""), "n" + std::to_string(v)) << object;
            }
        }
    }
}

TEST(JsonCursor, AMissingPathDoesNotLeaveAWrongNodeBehind) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(Page(3)));
    EXPECT_EQ(doc.get_int(Element(2) + "ID", -1), 200);
    EXPECT_EQ(doc.get_int(Element(9) + "ID", -1), -1);
    EXPECT_EQ(doc.get_int(Element(2) + "Nope/ID", -1), -1);
    EXPECT_EQ(doc.get_int(Element(2) + "ID/Deeper", -1), -1);
    EXPECT_EQ(doc.get_int("/ResponseStatus/Data/ElementList/Element[2]x/ID", -1), -1);
    EXPECT_EQ(doc.get_int(Element(3) + "ID", -1), 300);
    EXPECT_EQ(doc.get_int(Element(2) + "ID", -1), 200);
}

TEST(JsonCursor, WritesAndParsesAreSeenByTheNextRead) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(Page(3)));
    EXPECT_EQ(doc.get_int(Element(2) + "ID", -1), 200);

    // A write that makes the element's members move.
    for (int k = 0; k < 50; ++k) {
        doc.set_v(Element(2) + "Extra" + std::to_string(k), k);
    }
    EXPECT_EQ(doc.get_int(Element(2) + "ID", -1), 200);
    EXPECT_EQ(doc.get_int(Element(2) + "Extra49", -1), 49);
    EXPECT_EQ(doc.get_int(Element(2) + "Extra0", -1), 0);

    // A write that replaces the node last read, and one that grows the array.
    doc.set_v(Element(2) + "ID", 222);
    EXPECT_EQ(doc.get_int(Element(2) + "ID", -1), 222);
    for (int e = 4; e <= 40; ++e) {
        doc.set_v(Element(e) + "ID", 100 * e);
    }
    EXPECT_EQ(doc.get_int(Element(2) + "ID", -1), 222);
    EXPECT_EQ(doc.get_int(Element(40) + "ID", -1), 4000);
    EXPECT_EQ(doc.get_count("/ResponseStatus/Data/ElementList/Element"), 40);

    // A write that turns the element read last into a plain value.
    EXPECT_EQ(doc.get_string(Element(3) + "Name", ""), "e3");
    doc.set_v("/ResponseStatus/Data/ElementList/Element[3]", "gone");
    EXPECT_EQ(doc.get_string(Element(3) + "Name", "dflt"), "dflt");
    EXPECT_EQ(doc.get_string("/ResponseStatus/Data/ElementList/Element[3]", ""), "gone");

    // A new text at the same paths.
    EXPECT_EQ(doc.get_int(Element(1) + "ID", -1), 100);
    ASSERT_TRUE(doc.parse(R"({"ResponseStatus":{"Data":{"ElementList":{"Element":[{"ID":5}]}}}})"));
    EXPECT_EQ(doc.get_int(Element(1) + "ID", -1), 5);
    EXPECT_EQ(doc.get_int(Element(2) + "ID", -1), -1);
    EXPECT_FALSE(doc.parse("broken"));
    EXPECT_EQ(doc.get_int(Element(1) + "ID", -1), -1);
}

TEST(JsonCursor, LargeObjectsFindEveryKeyIncludingRepeatedOnes) {
    // Enough members that the object is indexed; names chosen to share
    // prefixes and lengths. A repeated name reads its first value.
    std::string text = R"({"Big":{)";
    const int members = 300;
    for (int k = 0; k < members; ++k) {
        text += "\"K" + std::to_string(k) + "\":" + std::to_string(k) + ",";
    }
    text += R"("K7":-7,"":1234}, "Other":{)";
    for (int k = 0; k < 40; ++k) {
        text += (k ? "," : "") + std::string("\"K") + std::to_string(k) + "\":" + std::to_string(1000 + k);
    }
    text += "}}";
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(text));
    for (int k = members - 1; k >= 0; --k) {
        EXPECT_EQ(doc.get_int("/Big/K" + std::to_string(k), -1), k);
        // Alternate with a second large object.
        EXPECT_EQ(doc.get_int("/Other/K" + std::to_string(k % 40), -1), 1000 + k % 40);
    }
    EXPECT_EQ(doc.get_int("/Big/K300", -1), -1);
    EXPECT_EQ(doc.get_int("/Big/k1", -1), -1);
    EXPECT_EQ(doc.get_int("/Big/K", -1), -1);

    // More large objects than the lookup keeps indexes for, read in turn;
    // each holds the same names in another order.
    std::string many = "{";
    for (int o = 0; o < 6; ++o) {
        many += (o ? ",\"O" : "\"O") + std::to_string(o) + "\":{";
        for (int n = 0; n < 50; ++n) {
            const int k = (n + 7 * o) % 50;
            many += (n ? ",\"K" : "\"K") + std::to_string(k) + "\":" + std::to_string(o * 100 + k);
        }
        many += "}";
    }
    many += "}";
    CRapidJsonProto rotating;
    ASSERT_TRUE(rotating.parse(many));
    for (int k = 0; k < 50; ++k) {
        for (int o = 0; o < 6; ++o) {
            EXPECT_EQ(rotating.get_int("/O" + std::to_string(o) + "/K" + std::to_string(k), -1), o * 100 + k);
        }
    }

    // After a write the index sees the new member.
    EXPECT_TRUE(doc.set_v("/Big/New", 1));
    EXPECT_EQ(doc.get_int("/Big/New", -1), 1);
    EXPECT_EQ(doc.get_int("/Big/K299", -1), 299);
}

}  // namespace
