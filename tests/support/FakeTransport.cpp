/*
 * Stands in for the client's network layer: requests are recorded and answered from scripted rules
 * instead of being sent. A test adds rules with On and queues answers on them; Exchange then
 * records each request, finds the newest matching rule and takes its next answer, or the default
 * when there is none. Transport and rules share one mutex, so rules may be extended while other
 * threads send. The scoped installer puts a fake in place and restores the previous transport at
 * its end.
 */
#include "support/FakeTransport.h"

#include <rapidjson/document.h>

#include "Keystone/NetCommManager.h"

namespace InventoryTest {
namespace {

FakeRequestStruct Record(const Keystone::NetRequestStruct& request) {
    FakeRequestStruct record;
    record.site = request.site;
    record.method = request.method;
    record.path = request.path;
    record.body = request.body;
    record.bodySetter = Keystone::BodySetterName(request.bodySetter);
    record.module = request.module;
    record.pattern = request.pattern;
    record.timeoutMs = request.timeoutMs;
    return record;
}

// The answer is captured by value, so the responder can be called repeatedly and after the rule or
// the default has changed.
FakeTransport::Responder Constant(FakeAnswer answer) {
    return [answer](const FakeRequestStruct&) { return answer; };
}

}  // namespace

// ---- Answers ------------------------------------------------------------------

FakeAnswer FakeAnswer::Text(std::string body, int httpStatus) {
    FakeAnswer answer;
    answer.body = std::move(body);
    answer.httpStatus = httpStatus;
    return answer;
}

FakeAnswer FakeAnswer::Empty(int httpStatus) { return Text(std::string(), httpStatus); }

FakeAnswer FakeAnswer::Ok(const std::string& dataJson) { return Envelope(0, 0, dataJson); }

// `dataJson` is inserted as it stands and must be a complete JSON value; an empty string would
// leave the envelope unparsable.
FakeAnswer FakeAnswer::Envelope(int errorModule, int errorCode, const std::string& dataJson, int httpStatus) {
    return Text("{\"ResponseStatus\":{\"ErrorModule\":" + std::to_string(errorModule) +
                    ",\"ErrorCode\":" + std::to_string(errorCode) + ",\"CascadingErrorInfo\":\"\",\"Data\":" +
                    dataJson + "}}",
                httpStatus);
}

// Models an exchange that got no HTTP answer: Exchange returns false and hands over the error. Any
// `data` still reaches the receiver as the body.
FakeAnswer FakeAnswer::Failure(int subError, int mainError, int subSystem, std::string data) {
    FakeAnswer answer;
    answer.answered = false;
    answer.body = std::move(data);
    answer.httpStatus = 0;
    answer.error = Wren::Base::Error::ErrorCode(subSystem, mainError, subError);
    return answer;
}

// ---- Rules --------------------------------------------------------------------

FakeTransport::Rule& FakeTransport::Rule::WithBody(const std::string& json) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_body = json;
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::When(Predicate predicate) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_conditions.push_back(std::move(predicate));
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::Reply(FakeAnswer answer) { return ReplyWith(Constant(std::move(answer))); }

FakeTransport::Rule& FakeTransport::Rule::ReplyWith(Responder responder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(std::move(responder));
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::Once() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_once = true;
    return *this;
}

// Called with the shared mutex held, so predicates must not call back into the transport or a
// rule, which would lock it again. A once-only rule stops matching when its answers are used up,
// letting older rules or the default take over; with no answers queued it never matches.
bool FakeTransport::Rule::Matches(const FakeRequestStruct& request) const {
    if (m_once && m_next >= m_answers.size()) {
        return false;
    }
    if (!m_match(request) || (m_body.has_value() && !SameJson(*m_body, request.body))) {
        return false;
    }
    for (const Predicate& condition : m_conditions) {
        if (!condition(request)) {
            return false;
        }
    }
    return true;
}

FakeTransport::Responder FakeTransport::Rule::Next() {
    if (m_answers.empty()) {
        return nullptr;
    }
    // The last answer repeats: with A and B queued, successive calls give A, B, B and so on. The
    // counter keeps rising past the end, which is how a once-only rule knows it is finished.
    const std::size_t index = m_next < m_answers.size() ? m_next : m_answers.size() - 1;
    ++m_next;
    return m_answers[index];
}

// ---- Transport ----------------------------------------------------------------

FakeTransport::FakeTransport() : m_default(FakeAnswer::Failure(Keystone::TransportError::kNoConnection)) {
    m_default.error.SetDetail("description", "no scripted answer");
}

FakeTransport::~FakeTransport() = default;

FakeTransport::Rule& FakeTransport::On(unsigned int site, const std::string& method, const std::string& path) {
    // Site, method and path are copied into the predicate because it outlives this call.
    return On([site, method, path](const FakeRequestStruct& request) {
        return request.site == site && request.method == method && request.path == path;
    });
}

FakeTransport::Rule& FakeTransport::On(Predicate predicate) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each rule is held by pointer, so the reference returned here stays valid as more rules are
    // added, until Reset or the transport's end.
    m_rules.push_back(std::unique_ptr<Rule>(new Rule(m_mutex, std::move(predicate))));
    return *m_rules.back();
}

void FakeTransport::SetDefaultAnswer(FakeAnswer answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = std::move(answer);
}

std::vector<FakeRequestStruct> FakeTransport::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

std::vector<FakeRequestStruct> FakeTransport::RequestsTo(const std::string& path) const {
    std::vector<FakeRequestStruct> matching;
    // Works on a copy of the journal, so the lock is not held while filtering.
    for (const FakeRequestStruct& request : Requests()) {
        if (request.path == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

std::size_t FakeTransport::UnmatchedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unmatched;
}

// The default answer is not reset; one set earlier stays in force.
void FakeTransport::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.clear();
    m_journal.clear();
    m_unmatched = 0;
}

bool FakeTransport::Exchange(const Keystone::NetRequestStruct& request, Wirelink::CClientRecvInfo& recv) {
    const FakeRequestStruct record = Record(request);
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_journal.push_back(record);
        // Searched from the newest rule back, so a test can override a general rule by adding a
        // narrower one later.
        for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule) {
            if ((*rule)->Matches(record)) {
                responder = (*rule)->Next();
                if (!responder) {
                    // A rule without answers gives the default but still counts as matched, so the
                    // unmatched count does not rise.
                    responder = Constant(m_default);
                }
                break;
            }
        }
        if (!responder) {
            ++m_unmatched;
            responder = Constant(m_default);
        }
    }
    // Called after the lock is released, so a responder may block, inspect the requests or add
    // rules without a deadlock.
    const FakeAnswer answer = responder(record);
    recv.SetVal_Receive_Data(answer.body);
    if (!answer.answered) {
        recv.SetVal_Error_code(answer.error);
        return false;
    }
    recv.SetVal_Http_Status(answer.httpStatus);
    return true;
}

// Compares values, not text: {"a":1,"b":2} equals {"b":2,"a":1}, while the order of array elements
// still counts. If either side does not parse, as with an empty body, the texts must be identical.
bool FakeTransport::SameJson(const std::string& a, const std::string& b) {
    rapidjson::Document left;
    rapidjson::Document right;
    left.Parse(a.data(), a.size());
    right.Parse(b.data(), b.size());
    if (left.HasParseError() || right.HasParseError()) {
        return a == b;
    }
    return left == right;
}

// ---- Installation ---------------------------------------------------------------

ScopedFakeTransport::ScopedFakeTransport()
    : m_fake(std::make_shared<FakeTransport>()),
      m_previous(Keystone::CNetCommManager::Instance().InstallTransport(m_fake)) {}

// Nested fakes must end in reverse order of creation, since each puts back the transport it found.
ScopedFakeTransport::~ScopedFakeTransport() { Keystone::CNetCommManager::Instance().InstallTransport(m_previous); }

}  // namespace InventoryTest
