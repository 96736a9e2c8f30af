#pragma once
// The simulated central management server: one HTTP/1.1 listener on
// 127.0.0.1 for the central site and one per remote site, each with its own
// inventory model, users and session tokens, served by a few I/O threads.
//
//   CentralSim::ServerOptionsStruct options;
//   options.users = {{"operator", "secret", 1, {"10"}}};
//   CentralSim::CServer server(options);
//   std::string error;
//   if (!server.Start(&error)) { ... }
//   ... requests to 127.0.0.1:server.Port() ...
//   server.Stop();
//
// The route table, fault plan, request journal and push queue are shared by
// every listener of the server; journal entries and faults name the site.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "central_sim/Faults.h"
#include "central_sim/Generator.h"
#include "central_sim/Journal.h"
#include "central_sim/Model.h"
#include "central_sim/Push.h"
#include "central_sim/Router.h"
#include "central_sim/Sessions.h"

namespace CentralSim {

struct ServerOptionsStruct {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0;           // the central listener; 0: ephemeral. Remote sites always take ephemeral ports.
    int ioThreads = 2;
    std::string certFile;             // PEM; with keyFile, every listener speaks TLS only
    std::string keyFile;
    std::size_t maxBodyBytes = 8 * 1024 * 1024;  // larger bodies get HTTP 413
    std::size_t maxHeaderBytes = 16 * 1024;      // larger headers get HTTP 431
    int idleTimeoutMs = 30000;        // an idle keep-alive connection is closed after this
    std::vector<UserStruct> users;    // the same accounts on every site, each site with its own tokens
    GeneratorOptionsStruct generator; // used when fixtureFile is empty
    std::string fixtureFile;          // a fixture (CInventoryModel::Load format) instead of generated data
    std::size_t journalCapacity = 100000;
    // Keeps each successful answer and serves it again, unchanged, to the
    // same request (site, user, method, target, body) while the site's model
    // and status do not change: the server's own work is then done
    // once, for benchmarks of the client. Requests a fault fires on are
    // always answered afresh.
    bool keepAnswers = false;
};

// How the kept answers were used: answered from them, and looked for but
// built afresh (none kept yet, or the model changed since).
struct KeptAnswerCountsStruct {
    std::uint64_t served = 0;
    std::uint64_t built = 0;
};

struct SiteAddressStruct {
    std::uint32_t siteId = 0;
    std::string address;
    std::uint16_t port = 0;
};

class CServer {
public:
    explicit CServer(ServerOptionsStruct options);
    ~CServer();  // stops the server
    CServer(const CServer&) = delete;
    CServer& operator=(const CServer&) = delete;

    // Builds the models, opens every listener and starts the I/O threads.
    // False with a reason when the options are bad, the fixture does not
    // load, a port cannot be bound or the certificate does not load.
    bool Start(std::string* error = nullptr);
    // Closes every listener and connection and joins the I/O threads. Safe to
    // call twice and from the destructor; a stopped server does not restart.
    void Stop();
    bool Running() const;

    bool Tls() const;
    const std::string& Address() const;
    std::uint16_t Port() const;  // the central listener's port, once started
    // Every listener, the central site first, then the remote sites by id.
    std::vector<SiteAddressStruct> Sites() const;

    // The model and sessions of a site's listener; null for an unknown site
    // or before Start.
    CInventoryModel* Model(std::uint32_t siteId = 0);
    CSessionStore* Sessions(std::uint32_t siteId = 0);

    CRouter& Router();
    CFaultPlan& Faults();
    CRequestJournal& Journal();
    CPushQueue& Push();
    // All zero unless the options keep answers.
    KeptAnswerCountsStruct KeptAnswerCounts() const;

private:
    struct CImpl;
    std::unique_ptr<CImpl> impl_;
};

}  // namespace CentralSim
