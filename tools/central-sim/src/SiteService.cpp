#include "SiteService.h"

#include <exception>
#include <optional>

#include "central_sim/Endpoints.h"
#include "central_sim/Envelope.h"
#include "central_sim/Paging.h"

namespace CentralSim {
namespace details {
namespace {

// A body that looks like the start of an answer and then breaks off.
constexpr const char* kMalformedBody = "{\"ResponseStatus\":{\"ErrorModule\":0,\"ErrorCode\":0,\"Data\":{\"List\":[{\"ID\":";

std::optional<std::string> Header(const HttpRequest& request, const char* name) {
    const auto it = request.find(name);
    if (it == request.end()) {
        return std::nullopt;
    }
    return std::string(it->value());
}

JournalEntryStruct StartEntry(const HttpRequest& request, std::uint32_t siteId) {
    JournalEntryStruct entry;
    entry.arrived = std::chrono::steady_clock::now();
    entry.listenerSiteId = siteId;
    entry.method = std::string(request.method_string());
    entry.target = std::string(request.target());
    entry.path = entry.target.substr(0, entry.target.find('?'));
    entry.siteIdHeader = Header(request, "X-Site-Id");
    entry.module = Header(request, "X-Module");
    entry.pattern = Header(request, "X-Request-Pattern");
    entry.timeoutMs = Header(request, "X-Request-Timeout-Ms");
    entry.bodySetter = Header(request, "X-Body-Setter");
    entry.contentType = Header(request, "Content-Type");
    entry.rawBody = request.body();
    return entry;
}

// The faults that fired, folded into what they change.
struct AppliedFaultsStruct {
    bool refuse = false;
    bool emptyBody = false;
    bool malformed = false;
    bool missingErrorCode = false;
    int delayMs = 0;
    std::optional<FaultStruct> errorEnvelope;
    std::optional<unsigned> httpStatus;
    PageFaultsStruct page;
};

AppliedFaultsStruct Fold(const std::vector<FaultStruct>& faults, JournalEntryStruct& entry) {
    AppliedFaultsStruct applied;
    for (const FaultStruct& f : faults) {
        entry.faults.push_back(f.kind);
        switch (f.kind) {
        case FaultKind::kRefuse: applied.refuse = true; break;
        case FaultKind::kDelay: applied.delayMs += std::max(f.delayMs, 0); break;
        case FaultKind::kEmptyBody: applied.emptyBody = true; break;
        case FaultKind::kMalformedJson: applied.malformed = true; break;
        case FaultKind::kErrorEnvelope: applied.errorEnvelope = f; break;
        case FaultKind::kMissingErrorCode: applied.missingErrorCode = true; break;
        case FaultKind::kHttpStatus: applied.httpStatus = f.httpStatus; break;
        case FaultKind::kMissingTotalNum: applied.page.missingTotalNum = true; break;
        case FaultKind::kShortPage: applied.page.shortBy += std::max(f.shortBy, 0); break;
        case FaultKind::kDuplicateIds: applied.page.duplicateIds = true; break;
        case FaultKind::kIgnorePageIndex: applied.page.ignorePageIndex = true; break;
        case FaultKind::kEndlessPages:
            applied.page.endless = true;
            applied.page.endlessPageRecords = std::max(f.endlessPageRecords, 0);
            break;
        }
    }
    return applied;
}

// The journal keeps no password: the login body's password is masked in
// both the raw text and the parsed body.
void RedactLogin(JournalEntryStruct& entry) {
    constexpr const char* kMask = "<redacted>";
    if (entry.path != Paths::kLogin || entry.rawBody.empty()) {
        return;
    }
    entry.rawBody.clear();
    if (!entry.body || !FindPath(*entry.body, "/LoginRequest/Password")) {
        return;
    }
    auto copy = std::make_shared<rapidjson::Document>();
    copy->CopyFrom(*entry.body, copy->GetAllocator());
    SetString(*copy, "/LoginRequest/Password", kMask, copy->GetAllocator());
    entry.rawBody = ToJsonText(*copy);
    entry.body = std::move(copy);
}

}  // namespace
}  // namespace details

std::optional<AnswerKeyStruct> CSiteService::KeptAnswerKey(const JournalEntryStruct& entry,
                                                           const SessionStruct& session) const {
    // A request a fault fired on is answered afresh, as is every login (each
    // makes a session of its own).
    if (!shared_.answers || !entry.faults.empty() || !entry.tokenValid || entry.path == Paths::kLogin) {
        return std::nullopt;
    }
    return AnswerKeyStruct{siteId_, session.userName, entry.method, entry.target, entry.rawBody};
}

AnswerStateStruct CSiteService::AnswerState() const {
    return AnswerStateStruct{model_.Version(), model_.Status().Version()};
}

CSiteService::CSiteService(std::uint32_t siteId, const std::vector<UserStruct>& users, SharedPartsStruct shared)
    : siteId_(siteId), model_(siteId), sessions_(users), shared_(std::move(shared)) {}

HttpOutcomeStruct CSiteService::Process(const HttpRequest& request) {
    JournalEntryStruct entry = details::StartEntry(request, siteId_);
    HttpOutcomeStruct outcome;
    outcome.keepAlive = request.keep_alive();
    auto finish = [&](unsigned status, std::string body) {
        outcome.status = status;
        outcome.body = std::move(body);
        entry.httpStatus = outcome.refuse ? 0 : status;
        entry.answered = std::chrono::steady_clock::now();
        details::RedactLogin(entry);
        shared_.journal->Append(std::move(entry));
        return std::move(outcome);
    };

    // The body: a JSON object, or nothing.
    static const rapidjson::Value kEmptyObject(rapidjson::kObjectType);
    std::string bodyError;
    bool bodyUsable = true;
    if (!request.body().empty()) {
        auto doc = std::make_shared<rapidjson::Document>();
        if (ParseJson(request.body(), *doc, &bodyError)) {
            entry.body = doc;
            if (!doc->IsObject()) {
                bodyUsable = false;
                bodyError = "the body must be a JSON object";
            }
        } else {
            bodyUsable = false;
        }
    }
    const rapidjson::Value& body = entry.body && entry.body->IsObject() ? *entry.body : kEmptyObject;
    entry.page = DetectPageIndex(body);

    const std::optional<std::string> token = details::Header(request, "X-Session-Token");
    SessionStruct session;
    entry.hasToken = token && !token->empty();
    entry.tokenValid = entry.hasToken && sessions_.Find(*token, session);
    if (entry.path != Paths::kLogin && !entry.tokenValid) {
        return finish(401, ErrorEnvelopeText(ErrorValues::kModule, ErrorValues::kNoSession, "no valid session token"));
    }

    const details::AppliedFaultsStruct faults =
        details::Fold(shared_.faults->Take(FaultQueryStruct{entry.method, entry.path, entry.page, siteId_, &body}), entry);
    outcome.delayMs = faults.delayMs;
    if (faults.refuse) {
        outcome.refuse = true;
        return finish(0, {});
    }
    const unsigned forcedStatus = faults.httpStatus.value_or(0);
    if (faults.emptyBody || faults.malformed) {
        return finish(forcedStatus ? forcedStatus : 200, faults.emptyBody ? std::string() : details::kMalformedBody);
    }
    if (faults.errorEnvelope) {
        const FaultStruct& f = *faults.errorEnvelope;
        return finish(forcedStatus ? forcedStatus : 200, ErrorEnvelopeText(f.errorModule, f.errorCode, f.cascadingInfo));
    }

    std::map<std::string, std::string> params;
    const HandlerFn handler = shared_.router->Find(entry.method, entry.path, params);
    unsigned status = 0;
    std::string text;
    if (!handler) {
        status = 404;
        text = ErrorEnvelopeText(ErrorValues::kModule, ErrorValues::kNotFound, "no such path");
    } else if (!bodyUsable) {
        status = 400;
        text = ErrorEnvelopeText(ErrorValues::kModule, ErrorValues::kBadRequest, "bad body: " + bodyError);
    } else if (const std::optional<AnswerKeyStruct> key = KeptAnswerKey(entry, session);
               !key || !shared_.answers->Find(*key, AnswerState(), status, text)) {
        const AnswerStateStruct before = AnswerState();
        CCall call(entry.method, entry.path, body, entry.tokenValid ? &session : nullptr,
                   SiteContextStruct{siteId_, model_, sessions_, *shared_.push}, faults.page);
        call.SetPathParams(std::move(params));
        // The handlers return their errors in the envelope; this only keeps an
        // unexpected failure (memory) from taking the I/O thread down.
        try {
            handler(call);
        } catch (const std::exception& e) {
            call.Fail(500, ErrorValues::kModule, ErrorValues::kInternal, e.what());
        }
        if (faults.missingErrorCode) {
            call.Reply().RemoveErrorCode();
        }
        status = call.HttpStatus();
        text = call.BodyText();
        // Kept only when building it changed nothing the answer could read.
        if (key && status == 200 && AnswerState() == before) {
            shared_.answers->Keep(*key, before, status, text);
        }
    }
    return finish(forcedStatus ? forcedStatus : status, std::move(text));
}

HttpOutcomeStruct CSiteService::Reject(const HttpRequest& partial, unsigned status, int errorCode,
                                       const std::string& info) {
    JournalEntryStruct entry = details::StartEntry(partial, siteId_);
    entry.httpStatus = status;
    entry.answered = entry.arrived;
    entry.rawBody.clear();
    shared_.journal->Append(std::move(entry));
    HttpOutcomeStruct outcome;
    outcome.status = status;
    outcome.keepAlive = false;
    outcome.body = ErrorEnvelopeText(ErrorValues::kModule, errorCode, info);
    return outcome;
}

}  // namespace CentralSim
