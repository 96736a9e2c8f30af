/*
 * Builds the JSON configuration that the libraries receive as text. Load takes the --config file,
 * if any, and lays the command line's options over it; UseEmbeddedServer then fills in the
 * connection when no server was named. Validate parses the resulting text into m_parsed, so it
 * belongs after both. All of them work on m_document, which stays a JSON object throughout.
 */
#include "InventoryHost/HostConfiguration.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>

#include "central_sim/Config.h"
#include "central_sim/Json.h"

namespace InventoryHost {
namespace {

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The five-digit limit keeps std::stoi from overflowing: "99999" still converts and then fails the
// range test. As port is written before that test, its value counts only when the result is true.
bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return std::isdigit(c) != 0;
        })) {
        return false;
    }
    port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

}  // namespace

bool ParseServerUrl(const std::string& url, Keystone::SiteEndpointStruct& endpoint, std::string& error) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        error = "the server URL needs a scheme, e.g. https://host:port";
        return false;
    }
    Keystone::SiteEndpointStruct parsed;
    parsed.scheme = Lower(url.substr(0, schemeEnd));
    if (parsed.scheme != "http" && parsed.scheme != "https") {
        error = "the server URL's scheme must be http or https";
        return false;
    }
    std::string rest = url.substr(schemeEnd + 3);
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    if (rest.find_first_of("/?#@") != std::string::npos) {
        error = "the server URL must be scheme://host[:port], without user, path or query";
        return false;
    }
    std::string portText;
    bool hasPort = false;
    // An IPv6 address has colons of its own, so brackets must mark where it ends. For
    // "[::1]:8443", close is 4, the host becomes the three characters "::1", and ":8443" is left
    // for the port.
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string::npos) {
            error = "the server URL has an unclosed [IPv6] address";
            return false;
        }
        parsed.host = rest.substr(1, close - 1);
        const std::string after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "the server URL has text after its [IPv6] address";
                return false;
            }
            portText = after.substr(1);
            hasPort = true;
        }
    } else {
        // Splits at the first colon, so an unbracketed "fe80::1" leaves ":1" as port text, which
        // ParsePort refuses.
        const auto colon = rest.find(':');
        parsed.host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            portText = rest.substr(colon + 1);
            hasPort = true;
        }
    }
    parsed.port = parsed.scheme == "http" ? 80 : 443;
    if (hasPort) {
        if (!ParsePort(portText, parsed.port)) {
            error = "the server URL's port must be 1..65535";
            return false;
        }
    }
    std::string reason;
    // An empty host is refused before ValidateEndpoint runs, so reason stays empty and the message
    // ends without a suffix.
    if (parsed.host.empty() || !Keystone::CSiteRouting::ValidateEndpoint(parsed, &reason)) {
        error = "the server URL's host is not usable" + (reason.empty() ? std::string() : ": " + reason);
        return false;
    }
    endpoint = parsed;
    return true;
}

// A new RapidJSON document is null, and AddMember and HasMember need an object.
CHostConfiguration::CHostConfiguration() {
    m_document.SetObject();
}

bool CHostConfiguration::Load(const HostOptionsStruct& options, std::string& error) {
    if (!options.configFile.empty()) {
        std::string text;
        std::string reason;
        if (!CentralSim::ReadTextFile(options.configFile, kMaxFileBytes, text, &reason)) {
            error = "cannot read --config " + options.configFile + ": " + reason;
            return false;
        }
        // Parsed into a local document and swapped in only once it proves to be an object, so a
        // bad file leaves m_document as it was.
        rapidjson::Document document;
        if (!CentralSim::ParseJson(text, document, &reason) || !document.IsObject()) {
            error = "--config " + options.configFile + " is not a JSON object" +
                    (reason.empty() ? std::string() : ": " + reason);
            return false;
        }
        m_document.Swap(document);
    }
    // Fetched after the swap, because Swap exchanges the allocators too: a reference taken earlier
    // would belong to the local document, which is gone by now.
    auto& alloc = m_document.GetAllocator();
    if (!options.serverUrl.empty()) {
        Keystone::SiteEndpointStruct endpoint;
        if (!ParseServerUrl(options.serverUrl, endpoint, error)) {
            return false;
        }
        rapidjson::Value server(rapidjson::kObjectType);
        server.AddMember("Scheme", CentralSim::MakeString(endpoint.scheme, alloc), alloc);
        server.AddMember("Host", CentralSim::MakeString(endpoint.host, alloc), alloc);
        server.AddMember("Port", endpoint.port, alloc);
        // AddMember does not look for an existing key, so a "Server" from the file must go first
        // or the object would hold two.
        CentralSim::RemovePath(m_document, "Server");
        m_document.AddMember("Server", std::move(server), alloc);
    }
    // The option wins, then the file's own entry, then the default. Only the presence of the
    // file's entry is tested, so even an empty name there keeps the default out.
    if (!options.userName.empty()) {
        SetString("UserName", options.userName);
    } else if (!m_document.HasMember("UserName")) {
        SetString("UserName", kDefaultUserName);
    }
    if (!options.passwordFile.empty()) {
        // A password file given here wins over any credential of the file.
        CentralSim::RemovePath(m_document, "Password");
        CentralSim::RemovePath(m_document, "Token");
        SetString("PasswordFile", options.passwordFile);
    }
    if (!options.caFile.empty()) {
        SetString("CaFile", options.caFile);
    }
    // The option can only switch the check off; without it, the file's own setting stands.
    if (options.insecureSkipTlsVerify) {
        CentralSim::RemovePath(m_document, "InsecureSkipTlsVerify");
        m_document.AddMember("InsecureSkipTlsVerify", true, alloc);
    }
    if (!options.logConfigFile.empty()) {
        SetString("LogConfigFile", options.logConfigFile);
    }
    if (!options.dataDir.empty()) {
        SetString("ClientDataFolder", options.dataDir);
    }
    if (options.timeoutMs) {
        CentralSim::SetInt(m_document, "DefaultTimeoutMs", *options.timeoutMs, alloc);
    }
    return true;
}

// Tests presence alone: a "Server" entry with unusable content still counts as naming a server,
// and it is left to Validate to judge.
bool CHostConfiguration::NeedsEmbeddedServer() const {
    return !m_document.HasMember("Server");
}

void CHostConfiguration::UseEmbeddedServer(const std::string& host, int port, const std::string& passwordFile,
                                           const std::string& caFile) {
    auto& alloc = m_document.GetAllocator();
    rapidjson::Value server(rapidjson::kObjectType);
    server.AddMember("Scheme", "https", alloc);
    server.AddMember("Host", CentralSim::MakeString(host, alloc), alloc);
    server.AddMember("Port", port, alloc);
    CentralSim::RemovePath(m_document, "Server");
    m_document.AddMember("Server", std::move(server), alloc);
    // The embedded server knows only its own random password.
    CentralSim::RemovePath(m_document, "Password");
    CentralSim::RemovePath(m_document, "Token");
    SetString("PasswordFile", passwordFile);
    // Its certificate was made for this run: trust it and nothing else.
    SetString("CaFile", caFile);
}

// m_parsed is a snapshot of the document at this call; a later change to the document shows there
// only after another Validate.
bool CHostConfiguration::Validate(std::vector<std::string>& problems) {
    return Keystone::ParseKeystoneConfig(Text(), m_parsed, problems);
}

std::string CHostConfiguration::Text() const {
    return CentralSim::ToJsonText(m_document);
}

// Load puts a "UserName" into the document when neither the options nor the file give one; the
// default here also covers a call before Load.
std::string CHostConfiguration::UserName() const {
    return CentralSim::GetString(m_document, "UserName", kDefaultUserName);
}

void CHostConfiguration::SetString(const char* key, const std::string& value) {
    CentralSim::SetString(m_document, key, value, m_document.GetAllocator());
}

}  // namespace InventoryHost
