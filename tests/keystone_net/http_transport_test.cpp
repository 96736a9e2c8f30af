// The HTTP transport against a local server: what arrives, what comes back,
// how failures are reported, threads and connection reuse.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Keystone/Keystone.h"
#include "Keystone/NetCommManager.h"
#include "NetFixture.h"
#include "TestHttpServer.h"
#include "Wirelink/NetlibWrapper.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace KeystoneNetTest {
namespace {

using Keystone::TransportError::kAnswerTooLarge;
using Keystone::TransportError::kHttpStatus;
using Keystone::TransportError::kInvalidRequest;
using Keystone::TransportError::kNoConnection;
using Keystone::TransportError::kNoRoute;
using Keystone::TransportError::kTimeout;
using Setter = RequestStruct::Setter;

// Gives each test its own local server, which records what arrives and replies through a
// replaceable handler. A test calls Init, sends with Send, then compares server.Requests() with
// what it sent and the ResultStruct with what the handler returned. SetUp leaves Init to the tests
// because many of them need their own configuration.
class HttpTransportTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The server must be listening before Init runs, because the configuration is built from
        // server.Port(). A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        server.Stop();
        NetTest::TearDown();
    }

    // The text in more holds extra JSON members without enclosing braces, for example
    // "MaxResponseBytes":1024.
    bool Init(const std::string& more = "") { return Keystone::InitKeystone(nullptr, ConfigFor(server.Port(), more)); }

    CTestHttpServer server;
};

TEST_F(HttpTransportTest, GetCarriesRequestDataAndEveryHeader) {
    ASSERT_TRUE(Init());
    RequestStruct request;
    // The setter decides the x-body-setter header: kRequestData travels as request_data, kSendData
    // as send_data, and kNone leaves the header out.
    request.setter = Setter::kRequestData;
    request.body = R"({"AreasRequest":{"PageIndex":1,"PageSize":2000}})";
    request.timeoutMs = 5000;
    request.module = "bi.s";
    request.pattern = 2;
    const ResultStruct result = Send(request);
    ASSERT_TRUE(result.answered);

    // Fatal on purpose, since the next line indexes element 0.
    ASSERT_EQ(server.Requests().size(), 1u);
    const ServerRequestStruct seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.target, kTestPath);
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(seen.body, request.body));
    EXPECT_EQ(seen.Header("content-type"), "application/json");
    EXPECT_EQ(seen.Header("x-body-setter"), "request_data");
    EXPECT_EQ(seen.Header("x-module"), "bi.s");
    EXPECT_EQ(seen.Header("x-request-pattern"), "2");
    EXPECT_EQ(seen.Header("x-request-timeout-ms"), "5000");
    // The request sets no site, so this is the default: site 0, the central server.
    EXPECT_EQ(seen.Header("x-site-id"), "0");
    EXPECT_FALSE(seen.HasHeader("x-session-token"));  // no session yet
}

TEST_F(HttpTransportTest, PostCarriesSendDataWithTheDefaultTimeoutTimesTheFactor) {
    ASSERT_TRUE(Init(R"("DefaultTimeoutMs":7000)"));
    // The request leaves timeoutMs unset, so the configured default applies and is then
    // multiplied: 7000 ms times 3 gives the 21000 expected in the header.
    Wirelink::NetlibWrapper::SetTimeoutFacotor(3);
    RequestStruct request;
    request.method = "POST";
    request.setter = Setter::kSendData;
    // The escaped quotes matter: the body is compared as exact text below, so parsing and
    // rewriting it on the way could show up as a difference.
    request.body = R"({"ElementsRequest":{"Name":"a \"quoted\" name"}})";
    ASSERT_TRUE(Send(request).answered);

    const ServerRequestStruct seen = server.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, request.body);
    EXPECT_EQ(seen.Header("x-body-setter"), "send_data");
    EXPECT_EQ(seen.Header("x-request-timeout-ms"), "21000");
    // Fields left unset produce no header at all, not an empty one.
    EXPECT_FALSE(seen.HasHeader("x-module"));
    EXPECT_FALSE(seen.HasHeader("x-request-pattern"));
}

// How each method travels with and without a body.
TEST_F(HttpTransportTest, MethodsAndBodiesTable) {
    ASSERT_TRUE(Init());
    struct Row {
        const char* method;
        Setter setter;
        const char* body;
        const char* expectedSetterHeader;  // "" = absent
        bool expectContentType;
    };
    // The content type follows the body and not the method: a GET with a body has one, while a
    // POST or PUT without a body has none.
    const Row rows[] = {
        {"GET", Setter::kNone, "", "", false},
        {"GET", Setter::kSendData, R"({"a":1})", "send_data", true},
        {"POST", Setter::kNone, "", "", false},
        {"PUT", Setter::kRequestData, R"({"b":2})", "request_data", true},
        {"PUT", Setter::kNone, "", "", false},
        {"DELETE", Setter::kNone, "", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.method) + " " + row.body);
        // The server keeps the requests of earlier rows, so the count before sending is the index
        // of the new one. The third row, for instance, reads at(2).
        const std::size_t before = server.Requests().size();
        RequestStruct request;
        request.method = row.method;
        request.setter = row.setter;
        request.body = row.body;
        ASSERT_TRUE(Send(request).answered);
        const ServerRequestStruct seen = server.Requests().at(before);
        EXPECT_EQ(seen.method, row.method);
        EXPECT_EQ(seen.body, row.body);
        // Header returns an empty text for an absent header, so one comparison serves both kinds
        // of row.
        EXPECT_EQ(seen.Header("x-body-setter"), row.expectedSetterHeader);
        EXPECT_EQ(seen.HasHeader("content-type"), row.expectContentType);
    }
}

TEST_F(HttpTransportTest, OnlyASuccessALoginRefusalOrTheServersOwnRefusalIsAnAnswer) {
    ASSERT_TRUE(Init());
    // The three bodies differ in ErrorCode: zero, non-zero and missing. Outside the 2xx range a
    // numeric, non-zero ErrorCode turns a failure status into an answer, so 500 with refusal is
    // answered while 500 with normal is not. A 401 counts as an answer whatever its body says.
    const std::string normal = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"AreaList":{"TotalNum":1}}}})";
    const std::string refusal = R"({"ResponseStatus":{"ErrorModule":20,"ErrorCode":4007}})";
    const std::string noCode = R"({"ResponseStatus":{"ErrorModule":20,"Data":{}}})";
    struct Row {
        int status;
        std::string body;
        bool answered;
    };
    // The rows 299 and 300 mark the upper edge of the success range. A redirect such as 302 is not
    // followed but reported as a failure.
    const std::vector<Row> rows = {
        {200, normal, true},
        {204, "", true},
        {401, R"({"ResponseStatus":{"ErrorModule":20,"ErrorCode":4002}})", true},
        {401, "not json", true},  // the login exchange reads and judges it
        {500, refusal, true},     // the server's own error: the caller reports it
        {404, R"({"ResponseStatus":{"ErrorModule":20,"ErrorCode":4004}})", true},
        {500, normal, false},
        {503, normal, false},
        {404, normal, false},
        {302, normal, false},
        {299, normal, true},
        {300, normal, false},
        {502, "<html>bad gateway</html>", false},
        {500, "", false},
        {500, noCode, false},
        {500, R"({"ResponseStatus":{"ErrorCode":"4007"}})", false},  // a text is no error code
        {500, "[1,2]", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " " + row.body);
        // The handler refers to the current row. That holds because Send returns only after the
        // exchange and the next pass installs a new handler first.
        server.SetHandler([&](const ServerRequestStruct&) { return ServerReplyStruct{row.status, row.body}; });
        const ResultStruct result = Send(RequestStruct());
        EXPECT_EQ(result.recv->GetVal_Http_Status(), row.status);
        EXPECT_EQ(result.Body(), row.body) << "the body stays readable either way";
        if (row.answered) {
            EXPECT_TRUE(result.answered);
            // Success here speaks for the transport alone. In the refusal rows the server's own
            // error stays in the body, where the caller has to look for it.
            EXPECT_TRUE(result.recv->GetVal_Error_code().IsSuccess());
        } else {
            EXPECT_TRUE(IsTransportFailure(result, kHttpStatus));
            // The status is attached to the error as text, so a 503 is found as "503" under
            // http_status.
            EXPECT_EQ(result.recv->GetVal_Error_code().GetDetail("http_status"), std::to_string(row.status));
        }
    }
}

TEST_F(HttpTransportTest, AnEmptyBodyIsAnEmptyAnswer) {
    ASSERT_TRUE(Init());
    // Status 200 makes the difference: the same empty body with status 500 is a failure in the
    // table above.
    server.SetHandler([](const ServerRequestStruct&) { return ServerReplyStruct{200, ""}; });
    const ResultStruct result = Send(RequestStruct());
    ASSERT_TRUE(result.answered);
    EXPECT_TRUE(result.Body().empty());
    EXPECT_TRUE(result.recv->GetVal_Error_code().IsSuccess());
}

TEST_F(HttpTransportTest, RefusedConnectionIsNoConnection) {
    // Init is bypassed because it would point the client at the fixture's running server instead
    // of the closed port.
    ASSERT_TRUE(Keystone::InitKeystone(nullptr, ConfigFor(ClosedPort())));
    EXPECT_TRUE(IsTransportFailure(Send(RequestStruct()), kNoConnection));
}

TEST_F(HttpTransportTest, ServerSlowerThanTheTimeoutIsATimeout) {
    ASSERT_TRUE(Init());
    server.SetHandler([](const ServerRequestStruct&) {
        ServerReplyStruct reply;
        reply.delay = std::chrono::seconds(20);  // cut short when the server stops
        return reply;
    });
    RequestStruct request;
    request.timeoutMs = 200;
    // The steady clock is unaffected by changes to the system time, which could otherwise falsify
    // the measured span.
    const auto start = std::chrono::steady_clock::now();
    const ResultStruct result = Send(request);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(IsTransportFailure(result, kTimeout));
    // The lower bound is 50 ms under the 200 ms timeout, which tolerates a slightly early timer.
    // The upper bound is far below the 20 s delay, so passing shows that the client gave up and
    // did not wait for the reply.
    EXPECT_GE(elapsed, std::chrono::milliseconds(150));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST_F(HttpTransportTest, AnswerOverTheCapIsRefusedWithOrWithoutLength) {
    ASSERT_TRUE(Init(R"("MaxResponseBytes":1024)"));
    // With a Content-Length the excess is known before the body arrives. A chunked answer
    // announces no total, so it can only be noticed while the bytes are being counted.
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with Content-Length");
        server.SetHandler([chunked](const ServerRequestStruct&) {
            ServerReplyStruct reply;
            reply.body = std::string(4096, 'x');
            reply.chunked = chunked;
            return reply;
        });
        EXPECT_TRUE(IsTransportFailure(Send(RequestStruct()), kAnswerTooLarge));
    }
    // The cap is inclusive: 1024 bytes pass under a limit of 1024, while the 4096 bytes above do
    // not.
    server.SetHandler([](const ServerRequestStruct&) { return ServerReplyStruct{200, std::string(1024, 'y')}; });
    EXPECT_TRUE(Send(RequestStruct()).answered);  // exactly at the cap
}

// A large answer comes in many pieces, into room taken from its length when
// it has one: every byte arrives, in order, either way.
TEST_F(HttpTransportTest, LargeAnswerArrivesWholeWithOrWithoutLength) {
    ASSERT_TRUE(Init());
    std::string body;
    // The body is a running count, "0,1,2,...", up to the first length of at least 3 MiB. Because
    // the numbers keep rising, a lost, doubled or swapped piece changes the text.
    for (int i = 0; body.size() < 3 * 1024 * 1024; ++i) {
        body += std::to_string(i) + ',';
    }
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with Content-Length");
        server.SetHandler([&body, chunked](const ServerRequestStruct&) {
            ServerReplyStruct reply;
            reply.body = body;
            reply.chunked = chunked;
            return reply;
        });
        const ResultStruct result = Send(RequestStruct());
        ASSERT_TRUE(result.answered);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of 3 MiB, as
        // EXPECT_EQ would try to do.
        EXPECT_TRUE(result.Body() == body);
    }
}

// A large answer with a length is received into the memory of a large text
// parsed before, once its document is done: it holds its own bytes alone.
TEST_F(HttpTransportTest, AnAnswerReceivedWhereAParsedTextWasHoldsOnlyItself) {
    ASSERT_TRUE(Init());
    // Spare memory outlives the documents it came from. Dropping it first means that the amount
    // measured below stems from this test's own parse.
    Wirelink::CRapidJsonProto::ReleaseSpareMemory();
    // Builds {"Tag":"...","Items":[0,1,2,...]}. The length is checked before a number is added and
    // the closing "]}" comes last, so the result runs a few bytes over the requested size.
    const auto items = [](std::size_t bytes, const char* tag) {
        std::string text = std::string("{\"Tag\":\"") + tag + "\",\"Items\":[0";
        for (int i = 1; text.size() < bytes; ++i) {
            text += ',' + std::to_string(i);
        }
        return text + "]}";
    };
    {
        // The document has to be destroyed at the end of this block before its memory can count as
        // spare, so the measurement stands after the brace.
        Wirelink::CRapidJsonProto parsed;
        // Appending fills the reserved room in place, whereas assigning the built text could
        // replace the buffer. The 64 bytes held back cover the overshoot: with six-digit numbers
        // it is at most 8 bytes.
        std::string text = Wirelink::CRapidJsonProto::RoomForText(2 * 1024 * 1024);
        text.append(items(2 * 1024 * 1024 - 64, "before"));
        ASSERT_TRUE(parsed.parse(std::move(text)));
    }
    const std::size_t spareBefore = Wirelink::CRapidJsonProto::SpareMemoryBytes();
    // The answer is much shorter than the parsed text, 700 KiB against 2 MiB, and has a different
    // tag. Bytes left over from the old text would therefore show up in the comparison.
    const std::string body = items(700 * 1024, "answer");
    server.SetHandler([&body](const ServerRequestStruct&) { return ServerReplyStruct{200, body}; });
    const ResultStruct result = Send(RequestStruct());
    ASSERT_TRUE(result.answered);
    EXPECT_TRUE(result.Body() == body);
    EXPECT_LT(Wirelink::CRapidJsonProto::SpareMemoryBytes(), spareBefore);  // the answer took the spare
    // Leaves no spare memory behind for later tests.
    Wirelink::CRapidJsonProto::ReleaseSpareMemory();
}

TEST_F(HttpTransportTest, UnknownSiteHasNoRoute) {
    ASSERT_TRUE(Init());
    RequestStruct request;
    request.site = 7;
    EXPECT_TRUE(IsTransportFailure(Send(request), kNoRoute));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTransportTest, NoCentralServerConfiguredHasNoRoute) {
    // Initialization reports false without a central server, yet a later send must still end in an
    // ordinary error.
    EXPECT_FALSE(Keystone::InitKeystone(nullptr, "{}"));
    EXPECT_TRUE(IsTransportFailure(Send(RequestStruct()), kNoRoute));
}

TEST_F(HttpTransportTest, MalformedRequestsNeverLeave) {
    ASSERT_TRUE(Init());
    struct Row {
        const char* method;
        std::string path;
        std::string module;
    };
    // The rows cover a method that is not accepted, a method in lower case, and paths that are
    // empty, lack the leading slash or contain a space or line break. The module is checked as
    // well because it becomes a header value, where a line break would begin another header.
    const Row rows[] = {
        {"PATCH", kTestPath, ""},
        {"get", kTestPath, ""},
        {"GET", "", ""},
        {"GET", "OPCAL/Hornbeam/Relative", ""},
        {"GET", "/OPCAL/Hornbeam/With Space", ""},
        {"GET", "/OPCAL/Hornbeam/Header\r\nX-Injected: 1", ""},
        {"GET", kTestPath, "bi.s\r\nX-Injected: 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + " / " + row.module);
        RequestStruct request;
        request.method = row.method;
        request.path = row.path;
        request.module = row.module;
        EXPECT_TRUE(IsTransportFailure(Send(request), kInvalidRequest));
    }
    EXPECT_TRUE(server.Requests().empty());

    // These calls go to the manager directly. With a receiver present the error is stored in it;
    // when both pointers are null, the return value is the only report.
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    EXPECT_FALSE(Keystone::CNetCommManager::Instance().ClientSynSend(recv, nullptr, 0));
    EXPECT_EQ(recv->GetVal_Error_code().GetSubError(), kInvalidRequest);
    EXPECT_FALSE(Keystone::CNetCommManager::Instance().ClientSynSend(nullptr, nullptr, 0));
}

TEST_F(HttpTransportTest, ConsecutiveRequestsReuseOneConnection) {
    ASSERT_TRUE(Init());
    constexpr int kRequests = 10;
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_TRUE(Send(RequestStruct()).answered);
    }
    EXPECT_EQ(server.Requests().size(), static_cast<std::size_t>(kRequests));
    // Each Send has finished before the next begins, so one connection can serve all ten requests.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(HttpTransportTest, EightThreadsEachGetTheirOwnAnswers) {
    ASSERT_TRUE(Init());
    // The handler echoes the body, so an answer delivered to the wrong thread carries a foreign
    // Thread or Index value.
    server.SetHandler([](const ServerRequestStruct& request) { return ServerReplyStruct{200, request.body}; });
    constexpr int kThreads = 8;
    constexpr int kRequestsPerThread = 25;
    // Each thread writes only its own element, so no lock is needed. The main thread reads the
    // counts after joining.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index t is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < kRequestsPerThread; ++i) {
                RequestStruct request;
                request.method = "POST";
                request.setter = Setter::kSendData;
                request.body = R"({"Thread":)" + std::to_string(t) + R"(,"Index":)" + std::to_string(i) + "}";
                const ResultStruct result = Send(request);
                if (!result.answered || result.Body() != request.body) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
    EXPECT_EQ(server.Requests().size(), static_cast<std::size_t>(kThreads * kRequestsPerThread));
    // 8 threads times 25 requests make 200, so fewer than 50 connections are allowed. This demands
    // reuse without requiring exactly one connection per thread.
    EXPECT_LT(server.Connections(), kThreads * kRequestsPerThread / 4);
}

TEST_F(HttpTransportTest, LogLinesNameTheExchangeButNeverTheBody) {
    ASSERT_TRUE(Init());
    InventoryTest::LogCapture capture;
    RequestStruct request;
    request.method = "POST";
    request.setter = Setter::kSendData;
    // The marker is a text that should occur nowhere else, so finding it in a log line can only
    // mean that the body was written there.
    request.body = R"({"Secret":"body-marker-5d1c"})";
    ASSERT_TRUE(Send(request).answered);
    EXPECT_TRUE(capture.Contains("CommLayer", std::string("POST ") + kTestPath + " site 0 status 200"));
    EXPECT_TRUE(capture.NoLineContains("body-marker-5d1c"));
}

TEST_F(HttpTransportTest, PlainHttpIsNamedOncePerHost) {
    ASSERT_TRUE(Init());
    InventoryTest::LogCapture capture;
    ASSERT_TRUE(Send(RequestStruct()).answered);
    ASSERT_TRUE(Send(RequestStruct()).answered);
    // Two requests give one line. The count also needs the notice to start afresh for this test,
    // since earlier tests in the same process may already have reached this host.
    EXPECT_EQ(capture.CountContaining("plain HTTP to 127.0.0.1"), 1u);
}

TEST_F(HttpTransportTest, InstalledTransportTakesOverAndStepsBack) {
    ASSERT_TRUE(Init());
    {
        // The fake handles requests for as long as this object lives. The end of the block brings
        // the HTTP transport back without another Init.
        InventoryTest::ScopedFakeTransport fake;
        fake->On(0, "GET", kTestPath).Reply(InventoryTest::FakeAnswer::Text("from the fake"));
        EXPECT_EQ(Send(RequestStruct()).Body(), "from the fake");
        EXPECT_TRUE(server.Requests().empty());
    }
    EXPECT_TRUE(Send(RequestStruct()).answered);
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace KeystoneNetTest
