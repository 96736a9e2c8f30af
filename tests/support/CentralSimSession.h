#pragma once
// The simulated central server on loopback with the client configured for it
// and logged in: what every end-to-end fixture starts from.
//
//   InventoryTest::CCentralSimSession session;
//   auto options = InventoryTest::CCentralSimSession::BareOptions();
//   options.generator.camerasPerArea = 3;
//   ASSERT_TRUE(session.Start(options)) << session.LastError();
//   ... session.Server().Model(0) ...
//   // Stop (or the destructor) logs out, clears the client's configuration
//   // and stops the server.

#include <memory>
#include <string>

#include "central_sim/Server.h"

namespace InventoryTest {

class CCentralSimSession {
public:
    static constexpr const char* kUser = "operator";
    static constexpr const char* kPassword = "central-sim-session-pw";

    // One root area and nothing else generated; the session's user is the
    // only account, with permission item "10".
    static CentralSim::ServerOptionsStruct BareOptions();
    // Two remote sites, a tree of depth 2 and fan-out 2 on each, and per
    // area two cameras and one element of every other kind (the "other"
    // ones of `otherElementType`).
    static CentralSim::ServerOptionsStruct EveryKindOptions(int otherElementType);

    CCentralSimSession() = default;
    ~CCentralSimSession();
    CCentralSimSession(const CCentralSimSession&) = delete;
    CCentralSimSession& operator=(const CCentralSimSession&) = delete;

    // Where the client learns the remote sites' listeners: from its
    // configuration, or only from the downloaded site list.
    enum class SiteRoutes { kConfigured, kFromSiteList };

    // Starts the server (every listener of its sites), hands the client a
    // configuration naming the central listener (and, with kConfigured, each
    // remote site's), and logs in. `login` false stops before the login.
    // False with LastError() set when any step fails; Stop() then cleans up.
    bool Start(const CentralSim::ServerOptionsStruct& options, bool login = true,
               SiteRoutes routes = SiteRoutes::kConfigured);
    void Stop();

    CentralSim::CServer& Server() { return *m_server; }
    bool Running() const { return m_server != nullptr; }
    // The configuration text handed to the client (it holds the password).
    const std::string& ConfigText() const { return m_config; }
    const std::string& LastError() const { return m_error; }

private:
    std::unique_ptr<CentralSim::CServer> m_server;
    std::string m_config;
    std::string m_error;
};

}  // namespace InventoryTest
