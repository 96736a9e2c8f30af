#pragma once
// One site's request processing, independent of the connection it came on:
// journal, session check, faults, routing and the answer. The HTTP sessions
// call Process and carry out the outcome.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "AnswerCache.h"
#include "central_sim/Faults.h"
#include "central_sim/Journal.h"
#include "central_sim/Model.h"
#include "central_sim/Push.h"
#include "central_sim/Router.h"
#include "central_sim/Sessions.h"

namespace CentralSim {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

// What the connection does with a request.
struct HttpOutcomeStruct {
    bool refuse = false;   // close without an answer
    int delayMs = 0;       // wait this long before answering (or refusing)
    unsigned status = 200;
    std::string body;
    bool keepAlive = true;
};

// The parts of the server every site shares.
struct SharedPartsStruct {
    std::shared_ptr<CRouter> router;
    std::shared_ptr<CFaultPlan> faults;
    std::shared_ptr<CRequestJournal> journal;
    std::shared_ptr<CPushQueue> push;
    std::shared_ptr<CAnswerCache> answers;  // null: every answer is built afresh
};

class CSiteService {
public:
    CSiteService(std::uint32_t siteId, const std::vector<UserStruct>& users, SharedPartsStruct shared);

    std::uint32_t SiteId() const { return siteId_; }
    CInventoryModel& Model() { return model_; }
    CSessionStore& Sessions() { return sessions_; }

    HttpOutcomeStruct Process(const HttpRequest& request);

    // An answer for a request that could not be read (too large, malformed);
    // it is journaled like any other.
    HttpOutcomeStruct Reject(const HttpRequest& partial, unsigned status, int errorCode, const std::string& info);

private:
    // The key of the request's kept answer; none when answers are not kept
    // or this request must be answered afresh.
    std::optional<AnswerKeyStruct> KeptAnswerKey(const JournalEntryStruct& entry, const SessionStruct& session) const;
    AnswerStateStruct AnswerState() const;

    const std::uint32_t siteId_;
    CInventoryModel model_;
    CSessionStore sessions_;
    SharedPartsStruct shared_;
};

}  // namespace CentralSim
