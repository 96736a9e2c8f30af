// The scriptable transport the library's tests rely on: matching, page
// sequences, failures with data, the journal and the installation scope.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Keystone/NetCommManager.h"
#include "NetFixture.h"
#include "Wirelink/NetlibWrapper.h"
#include "support/FakeTransport.h"

namespace KeystoneNetTest {
namespace {

using InventoryTest::FakeAnswer;
using InventoryTest::FakeTransport;
using InventoryTest::ScopedFakeTransport;
using Setter = RequestStruct::Setter;

constexpr const char* kAreas = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";

RequestStruct AreasPage(int page, unsigned int site = 0) {
    RequestStruct request;
    request.path = kAreas;
    request.site = site;
    request.setter = Setter::kRequestData;
    request.body = R"({"AreasRequest":{"PageIndex":)" + std::to_string(page) + R"(,"PageSize":2000}})";
    return request;
}

class FakeTransportTest : public NetTest {
protected:
    // Installed after the reset of NetTest::SetUp, which drops any transport.
    void SetUp() override {
        NetTest::SetUp();
        scope = std::make_unique<ScopedFakeTransport>();
        fake = scope->Get().get();
    }
    void TearDown() override {
        scope.reset();
        NetTest::TearDown();
    }

    std::unique_ptr<ScopedFakeTransport> scope;
    FakeTransport* fake = nullptr;
};

TEST_F(FakeTransportTest, MatchesSiteMethodPathAndBodyAsJson) {
    fake->On(0, "GET", kAreas)
        .WithBody(R"({ "AreasRequest" : { "PageSize" : 2000, "PageIndex" : 1 } })")
        .Reply(FakeAnswer::Text("page one"));
    EXPECT_EQ(Send(AreasPage(1)).Body(), "page one");

    for (const RequestStruct& other : {AreasPage(2), AreasPage(1, 3)}) {
        const ResultStruct result = Send(other);
        EXPECT_TRUE(IsTransportFailure(result, Keystone::TransportError::kNoConnection));
    }
    RequestStruct post = AreasPage(1);
    post.method = "POST";
    EXPECT_FALSE(Send(post).answered);
    EXPECT_EQ(fake->UnmatchedCount(), 3u);
}

TEST_F(FakeTransportTest, SequencesRepeatTheirLastAnswerUnlessOnce) {
    fake->On(0, "GET", kAreas).Reply(FakeAnswer::Text("1")).Reply(FakeAnswer::Text("2"));
    EXPECT_EQ(Send(AreasPage(1)).Body(), "1");
    EXPECT_EQ(Send(AreasPage(2)).Body(), "2");
    EXPECT_EQ(Send(AreasPage(3)).Body(), "2");

    fake->On(0, "GET", kAreas).Reply(FakeAnswer::Text("override")).Once();
    EXPECT_EQ(Send(AreasPage(4)).Body(), "override");  // the newest rule answers first
    EXPECT_EQ(Send(AreasPage(5)).Body(), "2");          // then steps aside
}

TEST_F(FakeTransportTest, AnswersOfEveryKind) {
    fake->On(0, "GET", "/a").Reply(FakeAnswer::Empty());
    fake->On(0, "GET", "/b").Reply(FakeAnswer::Text("<html>not json</html>", 502));
    fake->On(0, "GET", "/c").Reply(FakeAnswer::Failure(3208, 20, 2, R"({"Partial":true})"));
    fake->On(0, "GET", "/d").Reply(FakeAnswer::Envelope(20, 4006));
    fake->On(0, "GET", "/e").Reply(FakeAnswer::Failure(40001, 5, 3));

    RequestStruct request;
    request.path = "/a";
    ResultStruct result = Send(request);
    EXPECT_TRUE(result.answered);
    EXPECT_TRUE(result.Body().empty());

    request.path = "/b";
    result = Send(request);
    EXPECT_FALSE(result.answered) << "a gateway's error page is no answer";
    EXPECT_EQ(result.recv->GetVal_Error_code().ToString(), "2:20:3009");
    EXPECT_EQ(result.recv->GetVal_Http_Status(), 502);
    EXPECT_EQ(result.Body(), "<html>not json</html>");

    request.path = "/c";
    result = Send(request);
    EXPECT_FALSE(result.answered);
    EXPECT_EQ(result.recv->GetVal_Error_code().ToString(), "2:20:3208");
    EXPECT_EQ(result.Body(), R"({"Partial":true})");  // the data stays readable

    request.path = "/d";
    result = Send(request);
    EXPECT_TRUE(result.answered);
    EXPECT_TRUE(result.recv->GetVal_Error_code().IsSuccess());  // the envelope is the caller's to read
    EXPECT_NE(result.Body().find("4006"), std::string::npos);

    request.path = "/e";
    result = Send(request);
    EXPECT_FALSE(result.answered);
    EXPECT_EQ(result.recv->GetVal_Error_code().ToString(), "3:5:40001");
}

TEST_F(FakeTransportTest, JournalRecordsWhatTheTransportWasGiven) {
    fake->On([](const InventoryTest::FakeRequestStruct&) { return true; }).Reply(FakeAnswer::Ok());
    Wirelink::NetlibWrapper::SetTimeoutFacotor(2);
    RequestStruct request;
    request.method = "POST";
    request.path = "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute";
    request.setter = Setter::kSendData;
    request.body = R"({"x":1})";
    request.site = 4;
    request.timeoutMs = 30000;
    request.module = "intelligencebiz.s";
    request.pattern = 2;
    ASSERT_TRUE(Send(request).answered);
    ASSERT_TRUE(Send(RequestStruct()).answered);

    const std::vector<InventoryTest::FakeRequestStruct> journal = fake->Requests();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].site, 4u);
    EXPECT_EQ(journal[0].method, "POST");
    EXPECT_EQ(journal[0].path, request.path);
    EXPECT_EQ(journal[0].body, request.body);
    EXPECT_EQ(journal[0].bodySetter, "send_data");
    EXPECT_EQ(journal[0].module, "intelligencebiz.s");
    EXPECT_EQ(journal[0].pattern, 2);
    EXPECT_EQ(journal[0].timeoutMs, 60000u);
    EXPECT_EQ(journal[1].bodySetter, "");
    EXPECT_FALSE(journal[1].pattern.has_value());
    EXPECT_EQ(journal[1].timeoutMs, 60000u);  // the default 30000 times the factor
    EXPECT_EQ(fake->RequestsTo(request.path).size(), 1u);
}

TEST_F(FakeTransportTest, ResponderMayHoldARequestWhileOthersGoOn) {
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    fake->On(0, "GET", "/held").ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        holding = true;
        while (!release) {
            std::this_thread::yield();
        }
        return FakeAnswer::Text("released");
    });
    fake->On(0, "GET", "/free").Reply(FakeAnswer::Text("free"));

    std::string heldBody;
    std::thread held([&] {
        RequestStruct request;
        request.path = "/held";
        heldBody = Send(request).Body();
    });
    while (!holding) {
        std::this_thread::yield();
    }
    RequestStruct free;
    free.path = "/free";
    EXPECT_EQ(Send(free).Body(), "free");
    release = true;
    held.join();
    EXPECT_EQ(heldBody, "released");
}

TEST_F(FakeTransportTest, ConcurrentThreadsAreJournalledAndAnsweredSafely) {
    fake->On(0, "GET", kAreas).ReplyWith([](const InventoryTest::FakeRequestStruct& request) {
        return FakeAnswer::Text(request.body);
    });
    constexpr int kThreads = 8;
    constexpr int kRequests = 50;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < kRequests; ++i) {
                const RequestStruct request = AreasPage(t * kRequests + i);
                if (Send(request).Body() != request.body) {
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(fake->Requests().size(), static_cast<std::size_t>(kThreads * kRequests));
}

TEST(ScopedFakeTransportNesting, InnerScopePutsTheOuterBack) {
    ScopedFakeTransport outer;
    outer->On(0, "GET", kTestPath).Reply(FakeAnswer::Text("outer"));
    {
        ScopedFakeTransport inner;
        inner->On(0, "GET", kTestPath).Reply(FakeAnswer::Text("inner"));
        EXPECT_EQ(Send(RequestStruct()).Body(), "inner");
    }
    EXPECT_EQ(Send(RequestStruct()).Body(), "outer");
}

}  // namespace
}  // namespace KeystoneNetTest
