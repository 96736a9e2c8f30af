// The response envelope, the joined id lists, the rule for applying lists,
// and the one send every request goes through.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AreaTestSupport.h"
#include "Download/DownloadResult.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace AreaDownloadTest {
namespace {

using Wren::Base::Error::ErrorCode;

// `main`, `sub`, `cascading` and `success` are what must be read from `answer`. `name` becomes
// part of the test's name, so it must be unique and hold only letters, digits and underscores.
struct EnvelopeCase {
    const char* name;
    const char* answer;
    int main;
    int sub;
    const char* cascading;
    bool success;
};

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTest, OnlyTheSubErrorDecides) {
    const EnvelopeCase& c = GetParam();
    auto doc = std::make_shared<Wirelink::CRapidJsonProto>();
    // The result is ignored on purpose: one case is not JSON, and ParseError has to cope with a
    // document whose parse failed.
    doc->parse(c.answer);
    ErrorCode error;
    // Set beforehand to show that ParseError fills in the codes without discarding details already
    // attached to the error.
    error.SetDetail("description", "kept");
    Inventory::details::ParseError(error, doc);
    EXPECT_EQ(error.GetMainError(), c.main);
    EXPECT_EQ(error.GetSubError(), c.sub);
    EXPECT_EQ(error.GetCasadingErrorInfo(), c.cascading);
    EXPECT_EQ(error.GetSubSystemErrorCode(), 1);
    EXPECT_EQ(error.GetDetail("description"), "kept");
    EXPECT_EQ(Inventory::details::IsServerSuccess(error), c.success);
}

// A missing field reads as -1, never as 0, so an answer without ErrorCode is a failure. The text
// "0" also gives -1, as it is not a number. Module 5 with code 0 succeeds, which shows that the
// main error has no say.
INSTANTIATE_TEST_SUITE_P(
    Answers, EnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"Success", R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{}}})", 0, 0, "", true},
        EnvelopeCase{"MissingErrorCodeFails", R"({"ResponseStatus":{"ErrorModule":0,"Data":{"AreaList":{}}}})", 0, -1,
                     "", false},
        EnvelopeCase{"ModuleFiveCodeZeroSucceeds", R"({"ResponseStatus":{"ErrorModule":5,"ErrorCode":0}})", 5, 0, "",
                     true},
        EnvelopeCase{"ServerError",
                     R"({"ResponseStatus":{"ErrorModule":20,"ErrorCode":216,"CascadingErrorInfo":"site 3 down"}})", 20,
                     216, "site 3 down", false},
        EnvelopeCase{"NoEnvelope", R"({"Data":{}})", -1, -1, "", false},
        EnvelopeCase{"NotJson", "<html>busy</html>", -1, -1, "", false},
        EnvelopeCase{"CodeAsText", R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":"0"}})", 0, -1, "", false}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

TEST(EnvelopeTest, NullDocumentReadsAsAnAnswerWithoutEnvelope) {
    ErrorCode error;
    Inventory::details::ParseError(error, nullptr);
    EXPECT_EQ(error.GetSubError(), -1);
    EXPECT_EQ(error.GetMainError(), -1);
}

TEST(JoinTest, SetsAscendAndVectorsKeepTheirOrder) {
    std::string text;
    // The ids come from a set, so 9, 3, 7 is written as 3,7,9 whatever the order in which they
    // were given.
    Inventory::details::Set2String(text, {9, 3, 7});
    EXPECT_EQ(text, "3,7,9");
    std::string none;
    Inventory::details::Set2String(none, {});
    EXPECT_EQ(none, "");
    std::string large;
    // The largest 32-bit unsigned value; passing it through a signed int would write -1.
    Inventory::details::Set2String(large, {4294967295u});
    EXPECT_EQ(large, "4294967295");

    std::string types;
    // Types are written as their numbers and in the order given: 1003 stays before 1001.
    Inventory::details::Vector2String(types, {comm_method::RESOURCE_ALARM_INPUT, comm_method::RESOURCE_CAMERA});
    EXPECT_EQ(types, "1003,1001");
    std::string noTypes;
    Inventory::details::Vector2String(noTypes, {});
    EXPECT_EQ(noTypes, "");
}

TEST(ApplyRuleTest, RectifiedSubErrors) {
    const struct {
        int sub;
        bool accepted;
    } cases[] = {{0, true}, {10, true}, {217, true}, {1126, true}, {-1, false}, {1, false}, {216, false}, {2001, false}};
    for (const auto& c : cases) {
        ErrorCode error(1, 99, c.sub);  // the main error plays no part
        // The order of the three checks matters. An accepted 10 must still be refused by
        // MayApplyList after RectifyErrorCode has seen the same error, so rectifying may not turn
        // the code into a plain 0.
        EXPECT_EQ(Inventory::details::RectifyErrorCode(error), c.accepted) << c.sub;
        EXPECT_EQ(Inventory::details::MayApplyRectifiedList(error), c.accepted) << c.sub;
        EXPECT_EQ(Inventory::details::MayApplyList(error), c.sub == 0) << c.sub;
    }
}

TEST(ApplyRuleTest, AFailedRequestIsNeverAppliedWhateverItsSubError) {
    // These are the very codes that are accepted when the request succeeded. A failed request can
    // leave such a value behind, for example 0, and marking the outcome must replace it so that
    // neither rule lets the list through.
    for (int sub : {0, 10, 217, 1126}) {
        ErrorCode error(1, 0, sub);
        Inventory::details::MarkRequestOutcome(false, error);
        EXPECT_FALSE(Inventory::details::MayApplyRectifiedList(error)) << sub;
        EXPECT_FALSE(Inventory::details::MayApplyList(error)) << sub;
        EXPECT_NE(error.GetSubError(), 0) << "a failure must not read as success";
    }
    ErrorCode untouched(1, 0, 10);
    // With a successful request the error is left as it is: 10 stays 10 and is still accepted by
    // the rectified rule.
    Inventory::details::MarkRequestOutcome(true, untouched);
    EXPECT_TRUE(Inventory::details::MayApplyRectifiedList(untouched));
    EXPECT_EQ(untouched.GetSubError(), 10);
}

// ---- The one send ----------------------------------------------------------

constexpr const char* kPath = "/OPCAL/Hornbeam/Test/V1/Things";

TEST(SendTest, GetCarriesRequestDataAndPostSendDataWithThePattern) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(3, "GET", kPath).Reply(InventoryTest::FakeAnswer::Ok());
    fake->On(0, "POST", kPath).Reply(InventoryTest::FakeAnswer::Ok());

    Inventory::details::WebServiceRequestStruct get("Fetch", "GET", kPath);
    // The quote in the name checks that the body is built with JSON escaping; pasted in raw, it
    // would end the string early and break the document.
    get.body = Inventory::details::CRequestBody("ThingsRequest").Set("PageIndex", 1).Set("Name", "a\"b").Text();
    get.site = 3;
    get.timeoutMs = 60000;
    Inventory::details::WebServiceRequestStruct post("Store", "POST", kPath);
    post.body = "{}";
    post.module = "integration.s";

    std::string answer;
    ErrorCode error;
    EXPECT_EQ(Inventory::details::SendWebServiceRequest(get, answer, error), Inventory::details::SendOutcome::kAnswered);
    EXPECT_EQ(Inventory::details::SendWebServiceRequest(post, answer, error), Inventory::details::SendOutcome::kAnswered);

    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The first request went to site 3 with its own timeout and carries no pattern. The second
    // shows that a POST uses the other body setter and gets pattern 2, though the request never
    // named one.
    EXPECT_EQ(requests[0].site, 3u);
    EXPECT_EQ(requests[0].bodySetter, "request_data");
    EXPECT_FALSE(requests[0].pattern.has_value());
    EXPECT_EQ(requests[0].timeoutMs, 60000u);
    EXPECT_EQ(requests[0].module, "");
    // Compared as JSON and not as text, so the layout of the body is free.
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(requests[0].body,
                                                       R"({"ThingsRequest":{"PageIndex":1,"Name":"a\"b"}})"));
    EXPECT_EQ(requests[1].bodySetter, "send_data");
    EXPECT_EQ(requests[1].pattern, 2);
    EXPECT_EQ(requests[1].module, "integration.s");
}

TEST(SendTest, FailedSendCopiesTheTransportErrorAndLogsIt) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kPath).Reply(InventoryTest::FakeAnswer::Failure(3002));
    InventoryTest::LogCapture capture;
    Inventory::details::WebServiceRequestStruct request("Fetch", "GET", kPath);
    // The logged line is built from the request's name in brackets, this text, and the main and
    // sub error copied from the transport, here 20 and 3002.
    request.sendFailedText = "[CThing::Fetch] failed";
    std::string answer;
    ErrorCode error;
    EXPECT_EQ(Inventory::details::SendWebServiceRequest(request, answer, error),
              Inventory::details::SendOutcome::kSendFailed);
    EXPECT_EQ(error, ErrorCode(2, 20, 3002));
    EXPECT_EQ(capture.Texts(kError),
              std::vector<std::string>{"[Fetch][CThing::Fetch] failed, [MainError: 20],[SubError: 3002]"});
}

TEST(SendTest, EmptyBodyLeavesTheErrorAndLogsTheRequestsText) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kPath).Reply(InventoryTest::FakeAnswer::Empty());
    InventoryTest::LogCapture capture;
    // Values that no part of the script produces, so finding them unchanged at the end proves that
    // neither send wrote to the caller's error.
    ErrorCode error(1, 7, 8);
    std::string answer;

    Inventory::details::WebServiceRequestStruct request("Fetch", "GET", kPath);
    EXPECT_EQ(Inventory::details::SendWebServiceRequest(request, answer, error),
              Inventory::details::SendOutcome::kEmptyBody);
    // Without a text for the empty body the send falls back on sendFailedText and appends the
    // codes. Those are the transport's 0 and 0, not the caller's 7 and 8, as the second logged
    // line shows.
    request.emptyBodyText = nullptr;
    request.sendFailedText = "Failed";
    EXPECT_EQ(Inventory::details::SendWebServiceRequest(request, answer, error),
              Inventory::details::SendOutcome::kEmptyBody);

    EXPECT_EQ(error, ErrorCode(1, 7, 8));
    EXPECT_EQ(capture.Texts(kError), (std::vector<std::string>{"[Fetch]failed, strRawData empty",
                                                               "[Fetch]Failed, [MainError: 0],[SubError: 0]"}));
}

}  // namespace
}  // namespace AreaDownloadTest
