// A view of one object reads what the document reads at the prefixed path:
// every read kind, for every path of a table, is checked against the
// document's own read, on objects small enough to be scanned and large
// enough to be indexed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CJsonObjectView;
using Wirelink::CRapidJsonProto;

// Members every test object carries; the large objects add padding members
// so that their names are indexed (more than 8, and more than 32 members).
const char* const kMembers = R"(
  "Int": 7, "Negative": -3, "Big": 4000000000, "Id64": 9223372036854775807, "Huge": 18446744073709551615,
  "Fraction": 2.75, "MinusFraction": -2.75, "Beyond": 1e300, "Exponent": 1e3,
  "True": true, "False": false, "One": 1, "Zero": 0, "Two": 2,
  "Text": "12", "TextTrue": "true", "Empty": "", "Null": null,
  "Twice": 1, "Twice": 2, "TwiceObject": 5, "TwiceObject": {"In": 9},
  "Object": {"In": 3, "Deeper": {"Name": "d"}, "In": 4}, "List": [10, {"In": 11}, null, "x"],
  "EmptyList": [], "EmptyObject": {}, "Quoted": "a\"b\\c", "Nul": "a\u0000b")";

std::string Object(int padding) {
    std::string text = std::string("{") + kMembers;
    for (int i = 0; i < padding; ++i) {
        text += ",\"Pad" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

std::string Document() {
    return R"({"Root": 1, "List": [)" + Object(0) + "," + Object(40) + "," + Object(100) + R"(, 5, null],
               "Small": {"A": 1, "A": 2, "B": {"C": "c"}}, "Scalar": 3, "K]": [{"In": 1}, {"In": 2}]})";
}

const std::vector<std::string> kPaths = {
    "Int", "Negative", "Big", "Id64", "Huge", "Fraction", "MinusFraction", "Beyond", "Exponent", "True", "False",
    "One", "Zero", "Two", "Text", "TextTrue", "Empty", "Null", "Twice", "TwiceObject", "TwiceObject/In", "Object",
    "Object/In", "Object/Deeper/Name", "Object/Deeper", "Object/Missing", "List", "List[1]", "List[2]/In",
    "List[3]", "List[4]", "List[5]", "List[0]", "List[x]", "List[2]/In/More", "EmptyList", "EmptyObject",
    "Quoted", "Nul", "Missing", "Pad3", "Pad39", "Pad99", "A", "B/C", "Root", "Int/In", "", "Int/", "/Int",
    "Object//In", "Object/In[1]", "[1]", "List[1", "List[99999999999999999999]"};

// Every read kind of one relative path, through the view and through the
// document at prefix + path.
void ExpectSameReads(CRapidJsonProto& doc, const CJsonObjectView& view, const std::string& prefix,
                     const std::string& path) {
    const std::string full = prefix + path;
    SCOPED_TRACE(full);
    EXPECT_EQ(view.String(path, "dflt"), doc.get_string(full, "dflt"));
    std::string into(40, 'x');  // replaced whole, its storage reused
    view.StringInto(into, path, "dflt");
    EXPECT_EQ(into, doc.get_string(full, "dflt"));
    std::string spare = "stale";
    EXPECT_EQ(view.StringView(path, spare), doc.get_string(full, ""));
    EXPECT_EQ(view.Int(path, -99), doc.get_int(full, -99));
    EXPECT_EQ(view.Int64(path, -99), doc.get_int64(full, -99));
    EXPECT_EQ(view.Bool(path, true), doc.get_bool(full, true));
    EXPECT_EQ(view.Bool(path, false), doc.get_bool(full, false));
    EXPECT_EQ(view.Count(path), doc.get_count(full));
    EXPECT_EQ(view.Has(path), doc.has_node(full));
}

TEST(JsonObjectView, EveryReadMatchesTheDocumentsReadAtThePrefixedPath) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(Document()));
    const std::vector<std::string> prefixes = {"/List[1]/", "/List[2]/", "/List[3]/", "/", "/Small/",
                                               "/List[4]/", "/List[5]/", "/List[6]/", "/Missing/", "/Scalar/",
                                               "/List[2]/Object/", "/List[2]/List[2]/", "//", "/List[0]/"};
    for (const std::string& prefix : prefixes) {
        const CJsonObjectView view(doc, prefix);
        for (const std::string& path : kPaths) {
            ExpectSameReads(doc, view, prefix, path);
        }
        EXPECT_EQ(view.Text("dflt"), doc.get_string(prefix.substr(0, prefix.size() - 1), "dflt")) << prefix;
    }
}

TEST(JsonObjectView, ChildrenAndItemsReadTheirPrefixedPaths) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(Document()));
    const CJsonObjectView root(doc, "/");
    struct ChildCase {
        CJsonObjectView view;
        std::string prefix;
    };
    const std::vector<ChildCase> children = {
        {root.Item("List", 1), "/List[1]/"},
        {root.Item("List", 3), "/List[3]/"},
        {root.Item("List", 3).Child("Object"), "/List[3]/Object/"},
        {root.Item("List", 2).Item("List", 2), "/List[2]/List[2]/"},
        {root.Child("List[2]/TwiceObject"), "/List[2]/TwiceObject/"},
        {root.Item("List", 4), "/List[4]/"},
        {root.Item("List", 0), "/List[0]/"},
        {root.Item("List", -1), "/List[-1]/"},
        {root.Child("Missing"), "/Missing/"},
        {root.Child(""), "//"},
        // The joined text decides: an index after an index is no path, a
        // key may end in ']'.
        {root.Item("List[2]", 2), "/List[2][2]/"},
        {root.Item("K]", 2), "/K][2]/"},
        {root.Item(std::string(200, 'k'), 1), "/" + std::string(200, 'k') + "[1]/"},
    };
    for (const ChildCase& child : children) {
        for (const std::string& path : kPaths) {
            ExpectSameReads(doc, child.view, child.prefix, path);
        }
        EXPECT_EQ(child.view.Text("dflt"), doc.get_string(child.prefix.substr(0, child.prefix.size() - 1), "dflt"))
            << child.prefix;
    }
}

// The rules themselves, on the indexed object: a wrong reading in both the
// view and the document would pass the comparisons above.
TEST(JsonObjectView, ReadRulesOnAnIndexedObject) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(Document()));
    const CJsonObjectView view(doc, "/List[3]/");
    EXPECT_EQ(view.Int("Twice", -1), 1);                // a repeated name reads its first value
    EXPECT_EQ(view.Int("TwiceObject/In", -1), -1);      // ... also on the way to a deeper key
    EXPECT_EQ(view.Int("Object/In", -1), 3);
    EXPECT_EQ(view.String("Null", "dflt"), "dflt");     // null holds no value
    EXPECT_TRUE(view.Has("Null"));
    EXPECT_EQ(view.String("Int", ""), "7");             // numbers as their text
    EXPECT_EQ(view.String("Id64", ""), "9223372036854775807");
    EXPECT_EQ(view.String("Object", ""), R"({"In":3,"Deeper":{"Name":"d"},"In":4})");
    EXPECT_EQ(view.Int("Text", -1), -1);                // strings are no integers
    EXPECT_EQ(view.Int("Fraction", 0), 2);              // truncated toward zero
    EXPECT_EQ(view.Int("MinusFraction", 0), -2);
    EXPECT_EQ(view.Int("Big", 0), static_cast<int>(4000000000u));  // the low 32 bits
    EXPECT_EQ(view.Int64("Big", 0), 4000000000);
    EXPECT_EQ(view.Int64("Id64", 0), INT64_MAX);
    EXPECT_EQ(view.Bool("Two", false), false);          // only 1 and 0 read as flags
    EXPECT_EQ(view.Bool("One", false), true);
    EXPECT_EQ(view.Bool("TextTrue", false), false);
    EXPECT_EQ(view.Int("Pad99", -1), 99);
    EXPECT_EQ(view.String("Nul", ""), std::string("a\0b", 3));
}

// A document read in between moves the document's cursor; the view keeps
// its own node.
TEST(JsonObjectView, ReadsOfTheDocumentInBetweenLeaveTheViewAlone) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(Document()));
    const CJsonObjectView first(doc, "/List[1]/");
    const CJsonObjectView second(doc, "/List[2]/");
    EXPECT_EQ(doc.get_int("/List[3]/Pad50", -1), 50);
    EXPECT_EQ(first.Int("Pad3", -1), -1);
    EXPECT_EQ(second.Int("Pad3", -1), 3);
    EXPECT_EQ(first.Int("Int", -1), 7);
}

// The elements of a list mostly share their member names, and a view reads
// each name where an earlier element's read from the same site found it; an
// element whose names differ (another order, a name repeated before the
// usual place, one missing, one more, a name with a '/') still reads as the
// document does.
TEST(JsonObjectView, ReadsFromOneSiteFollowEachElementsOwnMembers) {
    const std::string usual = R"("N0":0,"N1":1,"N2":2,"N3":3,"N4":4,"N5":5,"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab":{"c":10})";
    const std::vector<std::string> elements = {
        usual,
        usual,
        R"("N5":50,"N1":1,"N2":2,"N3":3,"N4":4,"N0":0,"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab":{"c":10})",
        R"("N0":0,"N5":51,"N2":2,"N3":3,"N4":4,"N5":5,"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab":{"c":10})",
        R"("N0":0,"N1":1,"N2":2,"N3":3,"N4":4,"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab":{"c":10})",
        usual + R"(,"N9":9)",
        R"("N0":0,"N1":1,"N2":2,"N3":3,"N4":4,"N5/x":1,"N5":{"x":52},"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab":{"c":10})",
        usual,
        R"("N0":"0","N1":1,"N2":2,"N3":3,"N4":4,"N5":5,"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab/c":11)",
        // The first member of a path's first segment moved, repeated, of another kind.
        R"("Ab":{"c":13,"d":[1]},"N0":0,"N1":1,"N2":2,"N3":3,"N4":4,"N5":5,"N6":6,"N7":7,"N8":8,"Abxc":9)",
        R"("N0":0,"N1":1,"N2":2,"N3":3,"N4":4,"N5":5,"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab":14,"Ab":{"c":10})",
        R"("N0":0,"N1":1,"N2":2,"N3":3,"N4":4,"N5":5,"N6":6,"N7":7,"N8":8,"Abxc":9,"Ab":[{"c":15}])",
        usual,
    };
    std::string text = R"({"E":[)";
    for (const std::string& element : elements) {
        text += (text.back() == '[' ? "{" : ",{") + element + "}";
    }
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(text + "]}"));
    const std::vector<std::string> sites = {"N0",   "N1",      "N5",      "N5/x",    "N6",   "N8",
                                            "N9",   "Abxc",    "Ab/c",    "Ab",      "Ab/d", "Ab/c/d",
                                            "Ab/",  "Ab[1]/c", "Ab/d[1]", "N5/x/y", "Ab//c"};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 1; i <= elements.size(); ++i) {
            const std::string prefix = "/E[" + std::to_string(i) + "]/";
            const CJsonObjectView view(doc, prefix);
            for (const std::string& site : sites) {
                ExpectSameReads(doc, view, prefix, site);
            }
            // One site whose text changes in place: once a name, then a path.
            std::string changing = "Abxc";
            EXPECT_EQ(view.Int(changing, -1), 9);
            changing[2] = '/';
            EXPECT_EQ(view.Int(changing, -1), doc.get_int(prefix + "Ab/c", -1)) << prefix;
            // A path's text changing in place after its first segment was
            // found: another first segment, no segment end, an index.
            for (const char* text : {"Ab/c", "N5/x", "Ab[c", "Ab/d", "A[1]", "N5/c"}) {
                changing = text;
                EXPECT_EQ(view.Int(changing, -1), doc.get_int(prefix + text, -1)) << prefix << text;
            }
        }
    }
    EXPECT_EQ(CJsonObjectView(doc, "/E[4]/").Int("N5", -1), 51);  // the first of a repeated name
    EXPECT_EQ(CJsonObjectView(doc, "/E[5]/").Int("N5", -1), -1);
    EXPECT_EQ(CJsonObjectView(doc, "/E[7]/").Int("N5/x", -1), 52);
    EXPECT_EQ(CJsonObjectView(doc, "/E[9]/").Int("Ab/c", -1), -1);
}

// A site of a longer path (or one whose first segment the shape lacks) is
// remembered with its text: each element's inner objects still decide, and
// so does a text changed in place.
TEST(JsonObjectView, RememberedPathsFollowEachElementsInnerObjects) {
    const std::string head = R"("N0":0,"N1":1,"N2":2,"N3":3,"N4":4,"N5":5,"N6":6,"N7":7,"N8":8,)";
    const std::string usual = R"({"I":{"B":{"K":1,"L":{"Z":{"Y":2}}},"C":3}})";
    const std::vector<std::string> devices = {
        usual,
        usual,
        R"({"I":{"C":3,"B":{"L":{"Z":{"Y":4}},"K":5}}})",         // inner members moved
        R"({"I":{"B":7,"B":{"K":6,"L":{"Z":{"Y":2}}},"C":3}})",    // a repeated name before
        R"({"I":{"X":0,"B":{"K":8,"K":9,"L":{"Z":{"Y":2}}}}})",     // at another place, repeated after
        R"({"I":[{"B":{"K":1}}]})",                                 // not an object
        R"({"J":{}})",                                              // missing
        R"({"I":{"B":{"K":"10","L":{"Z":{"Y":null}}},"C":3}})",
        R"({"I":{"B/K":11,"B":{"K":12}}})",
        usual,
    };
    std::string text = R"({"E":[)";
    for (const std::string& device : devices) {
        text += (text.back() == '[' ? "{" : ",{") + head + R"("D":)" + device + "}";
    }
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(text + "]}"));
    const std::vector<std::string> sites = {"D/I/B/K", "D/I/C", "D/I/B/L/Z/Y", "D/I/B/L/Z", "D/I/B", "Zz/q",
                                            "Zz", "D/I/B[1]/K", "D/I/B/K/", "D/J"};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 1; i <= devices.size(); ++i) {
            const std::string prefix = "/E[" + std::to_string(i) + "]/";
            const CJsonObjectView view(doc, prefix);
            for (const std::string& site : sites) {
                ExpectSameReads(doc, view, prefix, site);
            }
            // One site's text changing in place between the reads.
            std::string changing = "D/I/B/K";
            for (const char* now : {"D/I/B/K", "D/I/C/K", "D/I[B/K", "Zz/B/K", "D/I/B/K", "D/I/B]K", "D/I/B/K"}) {
                changing = now;
                EXPECT_EQ(view.Int(changing, -1), doc.get_int(prefix + now, -1)) << prefix << now;
            }
            std::string absent = "Zz/q";
            for (const char* now : {"Zz/q", "D/I1", "Zz/q", "N0/q", "N0", "Zz/q"}) {
                absent = now;
                EXPECT_EQ(view.Has(absent), doc.has_node(prefix + now)) << prefix << now;
            }
        }
    }
    EXPECT_EQ(CJsonObjectView(doc, "/E[4]/").Int("D/I/B/K", -1), -1);  // the first "B" is a number
    EXPECT_EQ(CJsonObjectView(doc, "/E[5]/").Int("D/I/B/K", -1), 8);
    EXPECT_EQ(CJsonObjectView(doc, "/E[9]/").Int("D/I/B/K", -1), 12);
}

// What a child or an item view reads, for comparing two of them.
std::string ViewReads(const CJsonObjectView& view) {
    return view.Text("-") + "|" + std::to_string(view.Int("In", -9)) + "|" + view.String("Name", "-") + "|" +
           std::to_string(view.Count("In"));
}

// A key table reads what the view reads by each key: on every element of a
// list whose shapes differ from one element to the next (moved, missing,
// repeated, other kinds of members), on small objects, on nothing, for a
// table of paths of plain keys, and for a table with a key that is no path
// of plain keys (read by path).
TEST(JsonObjectView, KeyTablesReadWhatTheViewReadsByEachKey) {
    const Wirelink::CJsonKeys plain = {"Int",  "Big",  "Huge", "Fraction", "True", "Text", "Empty",  "Null",
                                       "Twice", "TwiceObject", "Object", "List", "Quoted", "Nul", "Missing", "Pad39",
                                       "A", "B", "Root", "Zero", "One", "Nowhere"};
    const Wirelink::CJsonKeys nested = {"Object/In",     "Object/Deeper/Name", "Object/Deeper", "TwiceObject/In",
                                        "Big/x",         "List",               "EmptyList",     "Object/Missing",
                                        "Int/In",        "Missing/x",          "Object",        "Big/x/y",
                                        "Twice/x",       "Zero"};
    const Wirelink::CJsonKeys byPath = {"Int", "Object/In", "List[2]"};
    const std::vector<std::string> elements = {
        Object(10), Object(10), Object(40), Object(0),
        R"({"Int":"7","Big":{"x":1},"Zero":1,"Twice":3,"Missing":4,"A":1,"B":2,"C":3,"D":4,"E":5})",
        R"({"Zero":1,"Int":"7","Big":{"x":1},"Twice":3,"Missing":4,"A":1,"B":2,"C":3,"D":4,"E":5})",
        R"({"Int":1,"Int":2,"Big":null,"Twice":3,"A":1,"B":2,"C":3,"D":4,"E":5,"Huge":-1})",
        R"({"Int":5,"Big":6})", R"({"Int":5})", R"({})", R"(7)", Object(10),
        // Just small enough to be scanned, and just large enough to be shaped.
        R"({"Int":8,"Int":9,"Big":{"x":2}})", R"({"Twice":1,"Int":2,"Twice":3,"Big":{"x":{"y":4}}})",
        R"({"Big":{"x":1,"x":{"y":2}},"List":[{"In":1},{"Name":"n"}]})", R"({"Object":{"In":[1,2],"In":3}})",
        R"({"Big":{"y":1,"x":{"y":2}},"List":{"In":1},"Object":null,"TwiceObject":{"In":4},"A":1,"B":2})",
    };
    std::string text = R"({"E":[)";
    for (const std::string& element : elements) {
        text += (text.back() == '[' ? "" : ",") + element;
    }
    // Objects of more shapes than the document keeps, to remake them (each
    // large enough to be shaped).
    text += R"(],"F":[)";
    for (int kind = 0; kind < 20; ++kind) {
        const std::string k = std::to_string(kind);
        text += (kind == 0 ? "" : ",") + std::string(R"({"K)") + k + R"(":1,"L)" + k + R"(":2,"M)" + k + R"(":3,"N)" +
                k + R"(":4})";
    }
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(text + "]}"));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i <= elements.size() + 1; ++i) {
            const CJsonObjectView view =
                i <= elements.size() ? CJsonObjectView(doc, "/E[" + std::to_string(i) + "]/") : CJsonObjectView();
            for (const Wirelink::CJsonKeys* keys : {&plain, &nested, &byPath}) {
                const Wirelink::CJsonMembers members(view, *keys);
                for (std::size_t key = 0; key < keys->Size(); ++key) {
                    const std::string_view name = (*keys)[key];
                    SCOPED_TRACE(std::to_string(i) + " " + std::string(name));
                    EXPECT_EQ(members.Count(key), view.Count(name));
                    EXPECT_EQ(ViewReads(members.Child(key)), ViewReads(view.Child(name)));
                    for (const int index : {-1, 0, 1, 2, 5}) {
                        EXPECT_EQ(ViewReads(members.Item(key, index)), ViewReads(view.Item(name, index))) << index;
                    }
                    EXPECT_EQ(members.Int(key, -99), view.Int(name, -99));
                    EXPECT_EQ(members.Int64(key, -99), view.Int64(name, -99));
                    EXPECT_EQ(members.Bool(key, true), view.Bool(name, true));
                    EXPECT_EQ(members.Bool(key, false), view.Bool(name, false));
                    std::string into = "stale";
                    members.StringInto(into, key, "dflt");
                    EXPECT_EQ(into, view.String(name, "dflt"));
                    std::string spare;
                    EXPECT_EQ(members.StringView(key, spare), view.String(name, ""));
                }
            }
            // Views made after a table, which remake every shape, leave it
            // reading its own element.
            const Wirelink::CJsonMembers members(view, plain);
            for (int kind = 1; kind <= 20; ++kind) {
                EXPECT_EQ(CJsonObjectView(doc, "/F[" + std::to_string(kind) + "]/").Int("M" + std::to_string(kind - 1), 0), 3);
            }
            for (std::size_t key = 0; key < plain.Size(); ++key) {
                std::string into;
                members.StringInto(into, key, "dflt");
                EXPECT_EQ(into, view.String(plain[key], "dflt")) << i << " " << plain[key];
            }
        }
    }
}

// A stand-in document's key table reads through its operations.
TEST(JsonObjectView, AKeyTableOfAStandInReadsByPath) {
    class CNames : public CRapidJsonProto {
    public:
        int get_int(const std::string& path, int defaultValue) override {
            asked.push_back(path);
            return path == "/E/Int" ? 5 : defaultValue;
        }
        std::vector<std::string> asked;
    } doc;
    const Wirelink::CJsonKeys keys = {"Int", "Other"};
    const CJsonObjectView view(doc, "/E/");
    const Wirelink::CJsonMembers members(view, keys);
    EXPECT_EQ(members.Int(0, -1), 5);
    EXPECT_EQ(members.Int(1, -1), -1);
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"/E/Int", "/E/Other"}));
}

// More reading sites than a shape remembers, and elements whose members
// move between them: each read still finds its element's own member.
TEST(JsonObjectView, ManySitesOnElementsOfOneShapeAndOfMovedMembers) {
    const int members = 300;
    std::string forward;
    std::string backward;
    for (int i = 0; i < members; ++i) {
        forward += (i == 0 ? "" : ",") + std::string("\"M") + std::to_string(i) + "\":{\"V\":" + std::to_string(i) + "}";
        const int j = members - 1 - i;
        backward += (i == 0 ? "" : ",") + std::string("\"M") + std::to_string(j) + "\":{\"V\":" + std::to_string(-j) + "}";
    }
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse("{\"E\":[{" + forward + "},{" + forward + "},{" + backward + "},{" + forward + "}]}"));
    std::vector<std::string> sites;
    for (int i = 0; i < members; ++i) {
        sites.push_back("M" + std::to_string(i));
        sites.push_back("M" + std::to_string(i) + "/V");
    }
    for (int element = 1; element <= 4; ++element) {
        const std::string prefix = "/E[" + std::to_string(element) + "]/";
        const CJsonObjectView view(doc, prefix);
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < sites.size(); i += 2) {
                const int expected = element == 3 ? -static_cast<int>(i / 2) : static_cast<int>(i / 2);
                ASSERT_EQ(view.Int(sites[i + 1], -7777), expected) << prefix << sites[i + 1];
                ASSERT_TRUE(view.Has(sites[i])) << prefix << sites[i];
            }
        }
    }
}

// More kinds of objects than the document keeps shapes for: a view made
// before the others still reads its own object.
TEST(JsonObjectView, AViewOutlivesTheShapesMadeAfterIt) {
    std::string text = R"({"E":[)";
    for (int kind = 0; kind < 20; ++kind) {
        text += kind == 0 ? "{" : ",{";
        for (int member = 0; member < 12; ++member) {
            text += (member == 0 ? "\"K" : ",\"K") + std::to_string(kind) + "M" + std::to_string(member) +
                    "\":" + std::to_string(kind * 100 + member);
        }
        text += "}";
    }
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(text + "]}"));
    std::vector<CJsonObjectView> views;
    for (int kind = 0; kind < 20; ++kind) {
        views.emplace_back(doc, "/E[" + std::to_string(kind + 1) + "]/");
        EXPECT_EQ(views.back().Int("K" + std::to_string(kind) + "M3", -1), kind * 100 + 3);
    }
    for (int kind = 0; kind < 20; ++kind) {
        for (int member = 0; member < 12; ++member) {
            const std::string name = "K" + std::to_string(kind) + "M" + std::to_string(member);
            EXPECT_EQ(views[static_cast<std::size_t>(kind)].Int(name, -1), kind * 100 + member) << name;
        }
        EXPECT_EQ(views[static_cast<std::size_t>(kind)].Int("K0M3", -1), kind == 0 ? 3 : -1);
    }
}

// A stand-in document: the view reads through its operations, at the
// prefixed paths.
class CStandInDocument : public CRapidJsonProto {
public:
    std::string get_string(const std::string& path, const std::string& defaultValue) override {
        asked.push_back(path);
        const auto it = values.find(path);
        return it != values.end() ? it->second : defaultValue;
    }
    int get_int(const std::string& path, int defaultValue) override {
        asked.push_back(path);
        const auto it = values.find(path);
        return it != values.end() ? std::stoi(it->second) : defaultValue;
    }
    int get_count(const std::string& path) override {
        asked.push_back(path);
        return 2;
    }

    std::map<std::string, std::string> values;
    std::vector<std::string> asked;
};

TEST(JsonObjectView, AStandInDocumentIsReadByPath) {
    CStandInDocument doc;
    doc.values = {{"/E[2]/Name", "gate"}, {"/E[2]/Device/ID", "12"}, {"/E[2]/Area[2]/ID", "5"}};
    const CJsonObjectView view(doc, "/E[2]/");
    EXPECT_EQ(view.String("Name", ""), "gate");
    std::string name;
    view.StringInto(name, "Name", "");
    std::string spare;
    EXPECT_EQ(name, "gate");
    EXPECT_EQ(view.StringView("Name", spare), "gate");
    EXPECT_EQ(view.Child("Device").Int("ID", -1), 12);
    EXPECT_EQ(view.Count("Area"), 2);
    EXPECT_EQ(view.Item("Area", 2).Int("ID", -1), 5);
    EXPECT_EQ(view.Text(""), "");
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"/E[2]/Name", "/E[2]/Name", "/E[2]/Name", "/E[2]/Device/ID", "/E[2]/Area", "/E[2]/Area[2]/ID",
                                                   "/E[2]"}));
}

// A prefix without its closing '/' is read by path too, as the document
// would read the joined texts.
TEST(JsonObjectView, APrefixWithoutItsSlashJoinsTheTexts) {
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(R"({"AB": 1, "A": {"B": 2}})"));
    EXPECT_EQ(CJsonObjectView(doc, "/A").Int("B", -1), 1);
    EXPECT_EQ(CJsonObjectView(doc, "/A/").Int("B", -1), 2);
    EXPECT_EQ(CJsonObjectView(doc, "/A").Text("dflt"), "dflt");
    EXPECT_EQ(CJsonObjectView().Int("B", -1), -1);
}

}  // namespace
