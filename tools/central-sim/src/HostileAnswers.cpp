#include "central_sim/HostileAnswers.h"

#include <map>
#include <utility>

namespace CentralSim {

bool CAnswerRewrites::Rewrite(const std::string& method, const std::string& path, AnswerRewriteFn rewrite) {
    std::map<std::string, std::string> params;
    HandlerFn normal = router_.Find(method, path, params);
    if (!normal) {
        return false;
    }
    // The exact path has the most literal segments, so it wins over the
    // pattern that served it until now.
    router_.Add(method, path, [normal, rewrite = std::move(rewrite)](CCall& call) {
        normal(call);
        call.SetRawBody(rewrite(call.BodyText()));
    });
    saved_.push_back({method, path, std::move(normal)});
    return true;
}

void CAnswerRewrites::Restore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        router_.Add(it->method, it->path, it->handler);
    }
    saved_.clear();
}

}  // namespace CentralSim
