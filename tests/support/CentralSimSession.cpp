/*
 * Runs a simulated central server inside the test process and points the client at it. Start
 * brings the server up first, because the ports written into the client's JSON configuration are
 * read from the running server, then configures the client and logs in. Stop goes the other way:
 * logout, configuration cleared, server stopped. The client's managers are process-wide, so two
 * sessions alive at once would overwrite each other's configuration.
 */
#include "support/CentralSimSession.h"

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "WrenBase/Error.h"

namespace InventoryTest {
namespace {

// The name and password are pasted in without escaping, so they must not contain quotes or
// backslashes. Without `withSites` the Sites array stays empty and the client knows the central
// address only.
std::string ClientConfig(const CentralSim::CServer& server, const std::string& user, const std::string& password,
                         bool withSites) {
    std::string sites;
    for (const CentralSim::SiteAddressStruct& site : server.Sites()) {
        if (site.siteId == 0 || !withSites) {
            continue;
        }
        sites += std::string(sites.empty() ? "" : ",") + R"({"SiteID":)" + std::to_string(site.siteId) +
                 R"(,"Scheme":"http","Host":"127.0.0.1","Port":)" + std::to_string(site.port) + "}";
    }
    return R"({"Server":{"Scheme":"http","Host":"127.0.0.1","Port":)" + std::to_string(server.Port()) +
           R"(},"UserName":")" + user + R"(","Password":")" + password + R"(","Sites":[)" + sites + "]}";
}

}  // namespace

CentralSim::ServerOptionsStruct CCentralSimSession::BareOptions() {
    CentralSim::ServerOptionsStruct options;
    options.users = {{kUser, kPassword, 7, {"10"}}};
    options.generator.rootAreas = 1;
    options.generator.areaDepth = 1;
    options.generator.camerasPerArea = 0;
    options.generator.doorsPerArea = 0;
    options.generator.alarmInputsPerArea = 0;
    options.generator.areaCustomFields = 0;
    return options;
}

CentralSim::ServerOptionsStruct CCentralSimSession::EveryKindOptions(int otherElementType) {
    CentralSim::ServerOptionsStruct options = BareOptions();
    options.generator.remoteSites = 2;
    options.generator.areaDepth = 2;
    options.generator.areaFanOut = 2;
    options.generator.camerasPerArea = 2;
    options.generator.doorsPerArea = 1;
    options.generator.alarmInputsPerArea = 1;
    options.generator.elevatorsPerArea = 1;
    options.generator.radarsPerArea = 1;
    options.generator.othersPerArea = 1;
    options.generator.otherElementType = otherElementType;
    options.generator.thirdPartyPerArea = 1;
    return options;
}

CCentralSimSession::~CCentralSimSession() { Stop(); }

bool CCentralSimSession::Start(const CentralSim::ServerOptionsStruct& options, bool login, SiteRoutes routes) {
    // Starting again replaces a running session instead of leaving its server and login behind.
    Stop();
    m_error.clear();
    m_server = std::make_unique<CentralSim::CServer>(options);
    if (!m_server->Start(&m_error)) {
        m_error = "central-sim did not start: " + m_error;
        return false;
    }
    // The client logs in as the first account in the options; with no accounts it uses the
    // session's default name and password.
    const CentralSim::UserStruct* account = options.users.empty() ? nullptr : &options.users.front();
    m_config = ClientConfig(*m_server, account ? account->name : kUser, account ? account->password : kPassword,
                            routes == SiteRoutes::kConfigured);
    if (!Keystone::InitKeystone(nullptr, m_config)) {
        m_error = "the client refused the configuration";
        return false;
    }
    if (login) {
        Wren::Base::Error::ErrorCode error;
        if (!Keystone::CLoginManager::Instance().Login(error)) {
            m_error = "login failed: " + error.ToString();
            return false;
        }
    }
    // Drops the login's own requests, so a test's journal holds only what happens after Start.
    m_server->Journal().Clear();
    return true;
}

void CCentralSimSession::Stop() {
    if (!m_server) {
        return;
    }
    // Has to come before the server stops, while there is still something to answer a logout.
    Keystone::CLoginManager::Instance().Logout();
    Keystone::SetKeystoneConfig(nullptr);
    Keystone::CNetCommManager::Instance().Configure(Keystone::CKeystoneConfig());
    m_server->Stop();
    m_server.reset();
}

}  // namespace InventoryTest
