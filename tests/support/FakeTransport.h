#pragma once
// A scriptable transport behind Keystone::CNetCommManager::ClientSynSend.
//
//   InventoryTest::ScopedFakeTransport fake;   // installed until the scope ends
//   fake->On(0, "GET", "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas")
//       .WithBody(R"({"AreasRequest":{"PageIndex":1,"PageSize":2000}})")
//       .Reply(InventoryTest::FakeAnswer::Ok(R"({"AreaList":{"Area":[]},"TotalNum":0})"));
//   fake->On(0, "POST", "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute")
//       .Reply(InventoryTest::FakeAnswer::Failure(3208, 20, 2, R"({"partial":true})"));
//   RunTheRequest();
//   EXPECT_EQ(fake->Requests().at(0).bodySetter, "request_data");
//
// Rules
//   - A rule matches on site, method and exact path, plus optionally the body
//     (compared as JSON: member order and spacing do not matter; a body that
//     is not JSON is compared as text) and any predicate.
//   - The newest matching rule answers, so a test can override a general
//     rule with a specific one.
//   - Each Reply appends to the rule's sequence: the first match gets the
//     first answer, the next match the second (pages). When the sequence is
//     used up the last answer repeats, unless Once() was called, after which
//     the rule no longer matches. A rule without a Reply gives the default.
//   - A request no rule matches gets the default answer (a failed exchange,
//     sub error 3001) and is counted in UnmatchedCount().
//
// Answers: a text (any HTTP status), an empty text, text that is not JSON, or
// a failed exchange with a chosen error, with or without data in the body.
// A ReplyWith function computes the answer and runs outside the fake's lock,
// so it may block (to hold a request while the test does something else).
//
// Every request is journalled: site, method, path, body, body setter, module,
// pattern and effective time-out. Thread safe.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Keystone/NetTransport.h"
#include "WrenBase/Error.h"

namespace InventoryTest {

struct FakeRequestStruct {
    unsigned int site = 0;
    std::string method;
    std::string path;
    std::string body;
    std::string bodySetter;  // "request_data", "send_data" or "" (no body)
    std::string module;
    std::optional<int> pattern;
    unsigned int timeoutMs = 0;
};

struct FakeAnswer {
    bool answered = true;  // false: a failed exchange
    std::string body;
    int httpStatus = 200;
    Wren::Base::Error::ErrorCode error;

    static FakeAnswer Text(std::string body, int httpStatus = 200);
    static FakeAnswer Empty(int httpStatus = 200);
    // {"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"CascadingErrorInfo":"","Data":<dataJson>}}
    static FakeAnswer Ok(const std::string& dataJson = "{}");
    // The same envelope with a server error.
    static FakeAnswer Envelope(int errorModule, int errorCode, const std::string& dataJson = "{}",
                               int httpStatus = 200);
    // ClientSynSend returns false with ErrorCode(subSystem, mainError,
    // subError); `data`, when given, is left in the receive record's body.
    static FakeAnswer Failure(int subError, int mainError = 20, int subSystem = 2, std::string data = {});
};

class FakeTransport : public Keystone::INetTransport {
public:
    using Predicate = std::function<bool(const FakeRequestStruct&)>;
    using Responder = std::function<FakeAnswer(const FakeRequestStruct&)>;

    class Rule {
    public:
        // Only requests whose body equals `json` as JSON.
        Rule& WithBody(const std::string& json);
        // Only requests for which `predicate` holds (runs under the fake's lock).
        Rule& When(Predicate predicate);
        Rule& Reply(FakeAnswer answer);
        Rule& ReplyWith(Responder responder);
        // Answer the sequence once, without repeating the last answer.
        Rule& Once();

    private:
        friend class FakeTransport;
        Rule(std::mutex& mutex, Predicate match) : m_mutex(mutex), m_match(std::move(match)) {}

        bool Matches(const FakeRequestStruct& request) const;
        Responder Next();

        std::mutex& m_mutex;  // the owning fake's
        Predicate m_match;
        std::optional<std::string> m_body;
        std::vector<Predicate> m_conditions;
        std::vector<Responder> m_answers;
        std::size_t m_next = 0;
        bool m_once = false;
    };

    FakeTransport();
    ~FakeTransport() override;

    Rule& On(unsigned int site, const std::string& method, const std::string& path);
    Rule& On(Predicate predicate);

    void SetDefaultAnswer(FakeAnswer answer);

    std::vector<FakeRequestStruct> Requests() const;
    std::vector<FakeRequestStruct> RequestsTo(const std::string& path) const;
    std::size_t UnmatchedCount() const;
    // Drops every rule and the journal.
    void Reset();

    bool Exchange(const Keystone::NetRequestStruct& request, Wirelink::CClientRecvInfo& recv) override;

    // Whether two texts are equal as JSON (as text when either is not JSON).
    static bool SameJson(const std::string& a, const std::string& b);

private:
    mutable std::mutex m_mutex;
    std::deque<std::unique_ptr<Rule>> m_rules;  // oldest first; references stay valid
    std::vector<FakeRequestStruct> m_journal;
    FakeAnswer m_default;
    std::size_t m_unmatched = 0;
};

// Installs a new FakeTransport for the scope, then puts back whatever was
// installed before.
class ScopedFakeTransport {
public:
    ScopedFakeTransport();
    ~ScopedFakeTransport();
    ScopedFakeTransport(const ScopedFakeTransport&) = delete;
    ScopedFakeTransport& operator=(const ScopedFakeTransport&) = delete;

    FakeTransport& operator*() const { return *m_fake; }
    FakeTransport* operator->() const { return m_fake.get(); }
    const std::shared_ptr<FakeTransport>& Get() const { return m_fake; }

private:
    std::shared_ptr<FakeTransport> m_fake;
    std::shared_ptr<Keystone::INetTransport> m_previous;
};

}  // namespace InventoryTest
