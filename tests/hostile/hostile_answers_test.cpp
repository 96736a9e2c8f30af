// Hostile answers to a change synchronisation: the area and element lists
// answered with wrong types, absurd totals, deep nesting, bytes that are not
// UTF-8, duplicates and records of unknown kinds. None may crash or hang the
// library; an answer it cannot use fails the synchronisation through the
// error values with nothing held lost, and the next synchronisation after
// the server recovers brings the model to the server's.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostileFixture.h"
#include "support/ParamName.h"

namespace HostileTest {
namespace {

using Value = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;
using RecordEdit = std::function<void(Value& record, Allocator& allocator)>;
using ListEdit = std::function<void(Value& list, Allocator& allocator)>;

std::string Text(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The list object of an answer ("AreaList", "ElementList"), whatever the route.
Value* ListOf(rapidjson::Document& doc) {
    // Get returns null when a step of the path is missing. The object check comes before
    // FindMember, which may only be called on an object.
    Value* data = rapidjson::Pointer("/ResponseStatus/Data").Get(doc);
    if (data == nullptr || !data->IsObject()) {
        return nullptr;
    }
    // Trying both names lets one set of edits serve both routes; the first member that is an
    // object wins.
    for (const char* name : {"AreaList", "ElementList"}) {
        auto member = data->FindMember(name);
        if (member != data->MemberEnd() && member->value.IsObject()) {
            return &member->value;
        }
    }
    return nullptr;
}

// Takes the first array member whatever its name, so it depends on no record key. The pointer
// leads into the list itself, so edits through it change the answer.
Value* RecordsOf(Value& list) {
    for (auto& member : list.GetObject()) {
        if (member.value.IsArray()) {
            return &member.value;
        }
    }
    return nullptr;
}

// Parses the answer, lets edit change its list in place and writes it out again. A body that is
// not JSON is passed on untouched, and one without a list is written back unedited. New values
// must come from the allocator handed to edit, because they have to live as long as the document.
CentralSim::AnswerRewriteFn EditList(ListEdit edit) {
    return [edit](const std::string& body) {
        rapidjson::Document doc;
        if (!CentralSim::ParseJson(body, doc)) {
            return body;
        }
        if (Value* list = ListOf(doc)) {
            edit(*list, doc.GetAllocator());
        }
        return Text(doc);
    };
}

// Narrows EditList to single records. A list without an array is left as it is.
CentralSim::AnswerRewriteFn EditRecords(RecordEdit edit) {
    return EditList([edit](Value& list, Allocator& allocator) {
        if (Value* records = RecordsOf(list)) {
            for (Value& record : records->GetArray()) {
                edit(record, allocator);
            }
        }
    });
}

// Every member of every record takes `wrong` (a JSON text) in place of its value.
CentralSim::AnswerRewriteFn EveryFieldAs(const std::string& wrong) {
    // The text is captured by value because the rewrite runs long after this function has
    // returned.
    return EditRecords([wrong](Value& record, Allocator& allocator) {
        if (!record.IsObject()) {
            return;
        }
        // This document and its allocator end with the call, so each member needs a deep copy made
        // with the answer's allocator; plain assignment would move the value out for the first
        // member only. With {"ID":1} as the wrong value, {"ID":5,"Name":"x"} becomes
        // {"ID":{"ID":1},"Name":{"ID":1}}.
        rapidjson::Document value;
        value.Parse(wrong.c_str());
        for (auto& member : record.GetObject()) {
            member.value.CopyFrom(value, allocator);
        }
    });
}

// The total is JSON text and not a number, so that "many" in quotes or 1e300 can be put in as
// well. An answer without a TotalNum does not gain one.
CentralSim::AnswerRewriteFn TotalAs(const std::string& total) {
    return EditList([total](Value& list, Allocator& allocator) {
        rapidjson::Document value;
        value.Parse(total.c_str());
        auto member = list.FindMember("TotalNum");
        if (member != list.MemberEnd()) {
            member->value.CopyFrom(value, allocator);
        }
    });
}

// Marks the rewrites that work on the raw bytes. They can produce answers that are no longer JSON,
// which the edits above cannot, since those always write out a parsed document.
CentralSim::AnswerRewriteFn Replace(std::function<std::string(const std::string&)> make) { return make; }

// Decides how much the test demands. Both outcomes must keep the untouched records; only kRefused
// also requires a failure with an error and a full recovery afterwards.
enum class Outcome {
    kRefused,    // the synchronisation fails with an error; nothing held changes
    kTolerated,  // it may succeed; what the answer did not name is kept
};

struct HostileCase {
    std::string name;
    // Compared by address with kAreasPath in the test, so it has to be that constant and not
    // another copy of its text.
    const char* path;
    CentralSim::AnswerRewriteFn rewrite;
    Outcome outcome;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Nested(3) gives [[[]]], which is well-formed JSON, so only its depth is unusual. The depth must
// not be negative, since the cast would turn it into an enormous length.
std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// Builds the same 20 cases for each of the two paths, 40 in all: eight wrong types, five totals
// and seven single distortions. The prefix keeps the names of the two halves apart.
std::vector<HostileCase> Cases() {
    std::vector<HostileCase> cases;
    // The name goes into the case name, the json text into the answer. The two integers lie just
    // outside or at the edge of common types: -2147483649 is one below the smallest 32-bit signed
    // value, 18446744073709551615 the largest 64-bit unsigned one.
    const struct {
        const char* name;
        const char* json;
    } wrongTypes[] = {{"text", R"("wrong")"},     {"object", R"({"ID":1})"},  {"array", "[1,2]"},
                      {"null", "null"},           {"bool", "true"},          {"fraction", "1.5"},
                      {"negative", "-2147483649"}, {"huge", "18446744073709551615"}};
    for (const char* path : {kAreasPath, kElementsPath}) {
        const std::string list = path == kAreasPath ? "areas: " : "elements: ";
        for (const auto& wrong : wrongTypes) {
            cases.push_back({list + "every field " + wrong.name, path, EveryFieldAs(wrong.json),
                             Outcome::kTolerated});
        }
        for (const char* total : {"2147483647", "9223372036854775807", "-5", R"("many")", "1e300"}) {
            cases.push_back({list + "TotalNum " + total, path, TotalAs(total), Outcome::kTolerated});
        }
        cases.push_back({list + "duplicate ids", path,
                         EditList([](Value& l, Allocator& allocator) {
                             if (Value* records = RecordsOf(l)) {
                                 // The records are appended from a deep copy, because PushBack on
                                 // the array being walked could reallocate it under the loop. Ids
                                 // 1, 2, 3 become 1, 2, 3, 1, 2, 3, while TotalNum keeps its old
                                 // value.
                                 Value copy(*records, allocator);
                                 for (Value& record : copy.GetArray()) {
                                     records->PushBack(Value(record, allocator), allocator);
                                 }
                             }
                         }),
                         Outcome::kTolerated});
        cases.push_back({list + "records of unknown kinds", path,
                         EditRecords([](Value& record, Allocator& allocator) {
                             for (const char* key : {"ElementType", "AreaType", "Method"}) {
                                 auto member = record.FindMember(key);
                                 // Only kind fields the record already has are changed, so the
                                 // same edit suits areas and elements.
                                 if (member != record.MemberEnd()) {
                                     member->value.SetInt(424242);
                                 }
                             }
                             record.AddMember("UnknownMember", Value(rapidjson::kObjectType), allocator);
                         }),
                         Outcome::kTolerated});
        cases.push_back({list + "names not UTF-8", path,
                         Replace([](const std::string& body) {
                             std::string out;
                             for (std::size_t at = 0; at < body.size(); ++at) {
                                 out += body[at];
                                 // The opening quote is part of the match, so a key that merely
                                 // ends in Name is not hit. The quote is already in out; the other
                                 // seven characters follow, then three bytes that cannot begin a
                                 // valid UTF-8 name, and the index skips what was copied.
                                 // "Name":"Door" thus keeps Door, with the bad bytes before it.
                                 if (body.compare(at, 8, "\"Name\":\"") == 0) {
                                     out += body.substr(at + 1, 7) + "\xff\xfe\xc3";
                                     at += 7;
                                 }
                             }
                             return out;
                         }),
                         Outcome::kTolerated});
        cases.push_back({list + "nested 100000 deep", path,
                         Replace([](const std::string&) {
                             // The envelope reports success with ErrorCode 0, so the refusal has
                             // to come from the nesting.
                             return R"({"ResponseStatus":{"ErrorCode":0,"Data":)" + Nested(100000) + "}}";
                         }),
                         Outcome::kRefused});
        cases.push_back({list + "cut in half", path,
                         Replace([](const std::string& body) { return body.substr(0, body.size() / 2); }),
                         Outcome::kRefused});
        cases.push_back({list + "error code as text", path,
                         Replace([](const std::string& body) {
                             rapidjson::Document doc;
                             CentralSim::ParseJson(body, doc);
                             // The text still reads as zero, the value of success, so this checks
                             // that the type of the code counts and not just its look.
                             rapidjson::Pointer("/ResponseStatus/ErrorCode").Set(doc, "0");
                             return Text(doc);
                         }),
                         Outcome::kRefused});
        cases.push_back({list + "data not an object", path,
                         Replace([](const std::string&) { return R"({"ResponseStatus":{"ErrorCode":0,"Data":7}})"; }),
                         Outcome::kTolerated});
    }
    return cases;
}

class HostileAnswerTest : public HostileAnswerFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    // A camera renamed and an area added on the server, so that the
    // synchronisation asks for both lists.
    void ChangeTheServer() {
        const auto cameras = Model().List(Types::kCamera);
        ASSERT_FALSE(cameras.empty());
        rapidjson::Document patch;
        ASSERT_TRUE(CentralSim::ParseJson(R"({"Name":"renamed camera"})", patch));
        ASSERT_TRUE(Model().Modify(Types::kCamera, cameras.front().id, patch));
        const auto areas = Model().List(Types::kArea);
        rapidjson::Document rename;
        ASSERT_TRUE(CentralSim::ParseJson(R"({"Name":"area renamed"})", rename));
        ASSERT_TRUE(Model().Modify(Types::kArea, areas.back().id, rename));
    }
};

TEST_P(HostileAnswerTest, FailsCleanlyAndLosesNothing) {
    const HostileCase& c = GetParam();
    // Both snapshots have to be taken before ChangeTheServer, so that the two renames count as
    // differences from them.
    const auto before = Held();
    const auto serverBefore = InventoryTest::ServerView(Model(), 0, ComparedKinds());
    ChangeTheServer();
    // Areas are fetched with GET and elements with POST. A rewrite that was not accepted ends the
    // test here, since it would otherwise run on sound answers.
    ASSERT_TRUE(rewrites->Rewrite(c.path == kAreasPath ? "GET" : "POST", c.path, c.rewrite));

    ErrorCode error;
    const auto started = std::chrono::steady_clock::now();
    const bool synchronised = Synchronise(error);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << "no hang";
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());

    EXPECT_TRUE(UntouchedRecordsKept(before, serverBefore));
    // A tolerated answer may end either way, so its result is not checked.
    if (c.outcome == Outcome::kRefused) {
        EXPECT_FALSE(synchronised);
        EXPECT_NE(error.GetSubError(), 0) << "a clear error: " << error.ToString();
        EXPECT_TRUE(NothingLostOrCorrupted(before));

        // Once the server answers soundly again, the changes arrive.
        rewrites->Restore();
        // A fresh error object, so that nothing from the refused attempt can show in the second
        // result.
        ErrorCode again;
        EXPECT_TRUE(Synchronise(again)) << again.ToString();
        // Stricter than the checks above: the held model must now contain both renames too.
        EXPECT_TRUE(HeldEqualsServer());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, HostileAnswerTest, ::testing::ValuesIn(Cases()),
                         InventoryTest::NameOfCase<HostileCase>);

}  // namespace
}  // namespace HostileTest
