/*
 * Runs a central-sim server inside the host's own process, reachable on loopback only, with a
 * single user whose random password reaches the client through a temporary file. Start prepares
 * the password file and the certificate before the server, and sets m_server last, so a non-null
 * m_server means a server that has started. The accessors test that pointer and answer with empty
 * or zero values without it. Stop undoes everything and also runs from the destructor.
 */
#include "InventoryHost/EmbeddedServer.h"

#include "HostDeckBackend/WebSocketSource.h"
#include "central_sim/Json.h"
#include "central_sim/Push.h"
#include "central_sim/Server.h"
#include "central_sim/Sessions.h"

namespace InventoryHost {
namespace {

// Permission items of the embedded user: those the client's requests need.
const char* const kPermissionItems[] = {"10"};
constexpr const char* kLoopback = "127.0.0.1";

// Hex digits contain no line end, which the one-line password file requires of its secret.
bool RandomPassword(std::string& password) {
    unsigned char bytes[18];
    if (!CentralSim::RandomBytes(bytes, sizeof bytes)) {
        return false;
    }
    password = CentralSim::HexText(bytes, sizeof bytes);
    return true;
}

}  // namespace

CEmbeddedServer::CEmbeddedServer() = default;

CEmbeddedServer::~CEmbeddedServer() {
    Stop();
}

bool CEmbeddedServer::Start(const CentralSim::GeneratorOptionsStruct& generator, const std::string& userName,
                            std::string& error) {
    if (m_server) {
        error = "the embedded server runs already";
        return false;
    }
    std::string validation;
    if (!CentralSim::ValidateGeneratorOptions(generator, &validation)) {
        error = "bad inventory size: " + validation;
        return false;
    }
    CentralSim::UserStruct user;
    user.name = userName;
    user.id = 1;
    user.permissionItems.assign(std::begin(kPermissionItems), std::end(kPermissionItems));
    if (!RandomPassword(user.password)) {
        error = "no randomness for the embedded server's password";
        return false;
    }
    if (!m_passwordFile.Create(user.password, error)) {
        return false;
    }
    // The password file exists by now, so each failure from here on removes it before returning.
    if (!m_certificate.Create(kLoopback, error)) {
        m_passwordFile.Remove();
        return false;
    }

    CentralSim::ServerOptionsStruct options;
    options.bindAddress = kLoopback;
    options.certFile = m_certificate.CertificateFile();
    options.keyFile = m_certificate.KeyFile();
    // Port 0 lets the system pick a free port; the real number is known only once the server has
    // started, through Port().
    options.port = 0;
    options.generator = generator;
    options.users.push_back(std::move(user));
    auto server = std::make_unique<CentralSim::CServer>(std::move(options));
    std::string reason;
    if (!server->Start(&reason)) {
        error = "the embedded central-sim did not start: " + reason;
        m_passwordFile.Remove();
        m_certificate.Remove();
        return false;
    }
    // What the server pushes goes over the framework's websocket channel to
    // whichever plug-in listens there.
    server->Push().SetSink([](const CentralSim::PushedMessageStruct& message) {
        // The lambda captures nothing, so it holds no reference to this object or to the server.
        WrenHostDeck::CWebSocketSource::Instance().PushMessage(message.text, message.messageType,
                                                               message.websocketMessageType);
    });
    m_server = std::move(server);
    m_userName = userName;
    return true;
}

void CEmbeddedServer::Stop() {
    if (m_server) {
        // The sink is detached first, so that nothing pushed while the server winds down reaches
        // the websocket channel.
        m_server->Push().SetSink(nullptr);
        m_server->Stop();
        m_server.reset();
    }
    m_passwordFile.Remove();
    m_certificate.Remove();
}

std::string CEmbeddedServer::Url() const {
    return "https://" + Host() + ":" + std::to_string(Port());
}

std::string CEmbeddedServer::Host() const {
    return m_server ? m_server->Address() : std::string();
}

int CEmbeddedServer::Port() const {
    return m_server ? m_server->Port() : 0;
}

std::size_t CEmbeddedServer::RecordCount(int type) const {
    CentralSim::CInventoryModel* model = m_server ? m_server->Model(0) : nullptr;
    return model != nullptr ? model->Count(type) : 0;
}

// An entry with SiteID 3 raises only total, one with SiteID 0 raises both counts, and an entry
// with a null record counts in total alone.
CEmbeddedServer::ServedCountStruct CEmbeddedServer::ServedCount(int type) const {
    ServedCountStruct count;
    CentralSim::CInventoryModel* model = m_server ? m_server->Model(0) : nullptr;
    if (model == nullptr) {
        return count;
    }
    for (const CentralSim::RecordEntryStruct& entry : model->List(type)) {
        ++count.total;
        // A record without a site is the central site's (servers, icons).
        count.centralSite += entry.record && CentralSim::GetInt(*entry.record, "SiteID", 0) == 0 ? 1 : 0;
    }
    return count;
}

std::size_t CEmbeddedServer::RemoteSiteCount() const {
    // Four listeners give 3 remote sites; the test for zero keeps the unsigned subtraction from
    // wrapping.
    const std::size_t listeners = m_server ? m_server->Sites().size() : 0;
    return listeners > 0 ? listeners - 1 : 0;  // the first is the central site's
}

}  // namespace InventoryHost
