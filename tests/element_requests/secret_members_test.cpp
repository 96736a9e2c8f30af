// The raw texts kept for other plug-ins, written without their secrets from
// the document already parsed: the very text that parsing the answer (or the
// element's text) again, taking the secrets out and writing it back gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"

namespace ElementRequestsTest {
namespace {

using Inventory::details::AnswerWithoutSecretMembers;
using Inventory::details::TextWithoutSecretMembers;
using Inventory::details::WithoutSecretMembers;

// One row of the table that both table-driven tests walk. The json is any JSON value, not only an
// object, so rows can put an array, a number, a boolean, null or a text at the top.
struct SecretCase {
    const char* name;
    std::string json;
    // True for rows of objects, arrays, integers and booleans. False as soon as a double sits at
    // any depth, or when the top value is null or a text. An integer past 64 bits counts as a
    // double: 18446744073709551615 is still written, 18446744073709551616 is not.
    bool written;  // whether the document tells the text (no parse of it again)
};

// Each level adds an object and an array, so 120 levels put the inner text inside 240 containers.
// Nested(1, "7") gives {"k":[7]}, and zero levels give the inner text unchanged.
std::string Nested(int levels, const std::string& inner) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += R"({"k":[)";
    }
    text += inner;
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text;
}

// A row added here runs in both table-driven tests, so its json must also be valid as an element
// of an array, and its flag must match what DocumentTextWithout returns for the whole document.
std::vector<SecretCase> Cases() {
    return {
        {"no secret", R"({"ID":1,"Name":"cam","List":[1,2,{"x":null}],"On":true,"Off":false})", true},
        {"secret first, the last member moves in",
         R"({"Password":"p","a":1,"b":2,"c":3})", true},
        {"secrets in the middle", R"({"a":1,"StreamSecretKey":"k","b":2,"Password":"p","c":3,"d":4})", true},
        {"secret last", R"({"a":1,"b":2,"Password":"p"})", true},
        {"only secrets", R"({"Password":"p","StreamSecretKey":"k"})", true},
        {"secrets at any depth",
         R"({"Device":{"BaseInfo":{"ID":8,"StreamSecretKey":"ENC[0]:k","Password":{"Password":1},"Port":80}},)"
         R"("List":[{"Password":"x","y":[{"StreamSecretKey":2,"z":3}]}],"Password":[{"a":1}]})",
         true},
        {"a secret's value holding secrets", R"({"Password":{"StreamSecretKey":"k"},"n":1})", true},
        {"names that are not the secrets' names",
         R"({"password":1,"Password ":2,"PasswordX":3,"StreamSecretKe":4,"":5})", true},
        {"a name escaped into a secret's name", R"({"Pass\u0077ord":"p","n":"Stream\u0053ecretKey"})", true},
        {"escapes in texts",
         R"({"t":"q\"b\\s\/n\nr\rt\tf\fb\b\u0001\u001f\u007f\u00e9\u20ac\ud83d\ude00","Password":"\"p\""})",
         true},
        {"a NUL in a text and a name", R"({"a\u0000b":"x\u0000y","Password":"p"})", true},
        {"bytes that are not UTF-8", "{\"t\":\"\xff\xfe\x80\",\"Password\":\"\xc3\"}", true},
        {"integers at the edges of their kinds",
         R"({"a":0,"b":-0,"c":2147483647,"d":-2147483648,"e":4294967295,"f":4294967296,)"
         R"("g":-2147483649,"h":9223372036854775807,"i":-9223372036854775808,"j":18446744073709551615,"Password":1})",
         true},
        {"repeated names besides the secrets", R"({"a":1,"a":2,"Password":"p","a":3})", true},
        {"a secret given twice", R"({"Password":"p1","a":1,"StreamSecretKey":"k","Password":"p2","b":[2]})", true},
        {"empty containers", R"({"o":{},"a":[],"Password":{},"e":[{}]})", true},
        {"an array at the top", R"([{"Password":"p","a":1},[{"StreamSecretKey":"k"}],3])", true},
        {"a scalar at the top", "12", true},
        {"a boolean at the top", "true", true},
        {"deep nesting", Nested(120, R"({"a":1,"Password":"p","b":2})"), true},
        {"doubles, which only the parse tells", R"({"d":1.5,"e":1e300,"Password":"p","f":0.1})", false},
        {"a double deep down", R"({"a":[{"b":[-0.0]}],"Password":"p"})", false},
        {"an integer too long for 64 bits", R"({"a":18446744073709551616,"Password":"p"})", false},
        {"a double with many digits", R"({"a":0.30000000000000004441,"b":1.7976931348623157e308})", false},
        {"null at the top", "null", false},
        {"a text at the top", R"("{\"Password\":1,\"a\":2}")", false},
    };
}

// The answer itself: the document parsed from it, against a parse of the
// answer by RapidJSON.
TEST(SecretMembersTest, TheAnswerWithoutSecretsIsWhatAParseOfItGives) {
    for (const SecretCase& c : Cases()) {
        Wirelink::CRapidJsonProto doc;
        // A row that does not parse ends the whole test here, so the rows after it are not checked
        // in that run.
        ASSERT_TRUE(doc.parse(c.json)) << c.name;
        std::string direct;
        // The direct way is called by itself first, because AnswerWithoutSecretMembers returns the
        // right text for every row and so would not show which way produced it.
        EXPECT_EQ(Wirelink::CJsonObjectView::DocumentTextWithout(doc, direct, {"StreamSecretKey", "Password"}),
                  c.written)
            << c.name;
        // Holds for both kinds of row: where the document cannot tell the text, the result must
        // still equal that of a new parse.
        EXPECT_EQ(AnswerWithoutSecretMembers(doc, c.json), WithoutSecretMembers(c.json)) << c.name;
        if (c.written) {
            EXPECT_EQ(direct, WithoutSecretMembers(c.json)) << c.name;
        } else {
            // A refusal must leave the output empty, even when the double comes after members that
            // could have been written, as in {"d":1.5,...} or deep in a list.
            EXPECT_EQ(direct, "") << c.name;
        }
    }
}

// An element of a list: against a parse of the element's own text.
TEST(SecretMembersTest, AnElementWithoutSecretsIsWhatAParseOfItsTextGives) {
    for (const SecretCase& c : Cases()) {
        Wirelink::CRapidJsonProto doc;
        // The row becomes the second element, behind {"ID":0}. Paths count from 1, so Element[2]
        // is the row itself.
        ASSERT_TRUE(doc.parse(R"({"List":{"Element":[{"ID":0},)" + c.json + "]}}")) << c.name;
        const Wirelink::CJsonObjectView element(doc, "/List/Element[2]/");
        // The expected side starts from the element's own text as the view gives it, not from
        // c.json.
        EXPECT_EQ(TextWithoutSecretMembers(element), WithoutSecretMembers(element.Text(""))) << c.name;
    }
}

// The tests above compare two ways with each other and would pass if both changed their order
// alike. The literal texts here pin the order itself: the last member moves into the place of the
// one removed.
TEST(SecretMembersTest, MembersLeftMoveAsTheParseLeavesThem) {
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"Password":"p","a":1,"b":2,"c":3})", R"({"c":3,"a":1,"b":2})"},
        {R"({"a":1,"StreamSecretKey":"k","b":2,"Password":"p","c":3,"d":4})", R"({"a":1,"d":4,"b":2,"c":3})"},
        {R"({"a":[{"Password":1,"b":2,"c":3}]})", R"({"a":[{"c":3,"b":2}]})"},
        // A name given twice keeps neither secret.
        {R"({"Password":"p1","x":1,"Password":"p2","y":2})", R"({"y":2,"x":1})"},
    };
    for (const auto& c : cases) {
        Wirelink::CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse(c.json));
        EXPECT_EQ(AnswerWithoutSecretMembers(doc, c.json), c.expected) << c.json;
        EXPECT_EQ(WithoutSecretMembers(c.json), c.expected) << c.json;
    }
}

// Nothing there, a view of a document that failed to parse and a stand-in
// document read by path give what the element's text gives.
TEST(SecretMembersTest, AViewWithoutAnObjectGivesWhatItsTextGives) {
    // Adds nothing to its base, so only its type differs. That alone makes TextWithout refuse it,
    // and the result below has to come through the element's text.
    class CStandIn : public Wirelink::CRapidJsonProto {};
    CStandIn standIn;
    ASSERT_TRUE(standIn.parse(R"({"A":[{"Password":"p","b":1}]})"));
    const Wirelink::CJsonObjectView byPath(standIn, "/A[1]/");
    std::string direct;
    EXPECT_FALSE(byPath.TextWithout(direct, {"Password"}));
    EXPECT_EQ(TextWithoutSecretMembers(byPath), R"({"b":1})");

    Wirelink::CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(R"({"A":[{"Password":"p"}]})"));
    // The list has one element, so index 2 points past its end and gives an empty text.
    EXPECT_EQ(TextWithoutSecretMembers(Wirelink::CJsonObjectView(doc, "/A[2]/")), "");
    EXPECT_EQ(TextWithoutSecretMembers(Wirelink::CJsonObjectView()), "");
    // An object that held only secrets stays an object: {} here, unlike the empty text for an
    // element that is not there.
    EXPECT_EQ(TextWithoutSecretMembers(Wirelink::CJsonObjectView(doc, "/A[1]/")), "{}");
    // A view of the root: Text reads nothing there.
    EXPECT_EQ(TextWithoutSecretMembers(Wirelink::CJsonObjectView(doc, "/")), "");
    // The whole-document call refuses the derived type just as the view's call does above.
    EXPECT_FALSE(Wirelink::CJsonObjectView::DocumentTextWithout(standIn, direct, {"Password"}));
}

}  // namespace
}  // namespace ElementRequestsTest
