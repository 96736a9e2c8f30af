#pragma once
// Answers rewritten after the normal handler built them, so that tests can
// send the client any body at all on a real route: wrong field types, absurd
// totals, deep nesting, bytes that are not UTF-8.
//
//   CentralSim::CAnswerRewrites rewrites(server.Router());
//   rewrites.Rewrite("POST", elementsPath, [](const std::string& body) { return body + "junk"; });
//   ...                     // every answer of the route is rewritten
//   rewrites.Restore();     // (or the destructor) puts the normal handlers back
//
// The rewrite sees the normal answer's text and returns the text to send;
// the HTTP status stays the handler's. Routes must be rewritten while no
// request is on its way to them.

#include <functional>
#include <string>
#include <vector>

#include "central_sim/Router.h"

namespace CentralSim {

using AnswerRewriteFn = std::function<std::string(const std::string& body)>;

class CAnswerRewrites {
public:
    explicit CAnswerRewrites(CRouter& router) : router_(router) {}
    ~CAnswerRewrites() { Restore(); }
    CAnswerRewrites(const CAnswerRewrites&) = delete;
    CAnswerRewrites& operator=(const CAnswerRewrites&) = delete;

    // Rewrites every answer of the route serving (method, path); false when
    // no route serves it.
    bool Rewrite(const std::string& method, const std::string& path, AnswerRewriteFn rewrite);
    void Restore();

private:
    struct SavedStruct {
        std::string method;
        std::string path;
        HandlerFn handler;
    };
    CRouter& router_;
    std::vector<SavedStruct> saved_;
};

}  // namespace CentralSim
