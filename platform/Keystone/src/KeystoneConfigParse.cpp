// Reads the configuration text key by key. Every key is optional; a key that
// is present but unusable is reported by name and keeps its default, so one
// bad value never costs the rest of the configuration.

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "HeaderText.h"
#include "Keystone/KeystoneConfig.h"

namespace Keystone {
namespace {

using Json = rapidjson::Value;

constexpr std::uint64_t kMaxTimeoutMs = 24ull * 60 * 60 * 1000;

bool IsPlainHttp(const std::string& scheme) {
    const auto sameLetter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    return scheme.size() == 4 && std::equal(scheme.begin(), scheme.end(), "http", sameLetter);
}

class CConfigReader {
public:
    explicit CConfigReader(std::vector<std::string>& problems) : m_problems(problems) {}

    void Problem(const std::string& key, const std::string& what) { m_problems.push_back(key + ": " + what); }

    void String(const Json& object, const char* key, const std::string& name, std::string& out) {
        const Json* value = Find(object, key);
        if (value == nullptr) {
            return;
        }
        if (!value->IsString()) {
            Problem(name, "not a text");
            return;
        }
        out.assign(value->GetString(), value->GetStringLength());
    }

    void Bool(const Json& object, const char* key, bool& out) {
        const Json* value = Find(object, key);
        if (value == nullptr) {
            return;
        }
        if (!value->IsBool()) {
            Problem(key, "not true or false");
            return;
        }
        out = value->GetBool();
    }

    // An integer in [low, high]; true when one was read.
    bool Unsigned(const Json& object, const char* key, const std::string& name, std::uint64_t low,
                  std::uint64_t high, std::uint64_t& out) {
        const Json* value = Find(object, key);
        if (value == nullptr) {
            return false;
        }
        if (!value->IsUint64() || value->GetUint64() < low || value->GetUint64() > high) {
            Problem(name, "not an integer in " + std::to_string(low) + ".." + std::to_string(high));
            return false;
        }
        out = value->GetUint64();
        return true;
    }

    // An endpoint object: "Scheme", "Host", "Port". False (problem noted)
    // when it is unusable.
    bool Endpoint(const Json& object, const std::string& name, SiteEndpointStruct& endpoint) {
        String(object, "Scheme", name + ".Scheme", endpoint.scheme);
        String(object, "Host", name + ".Host", endpoint.host);
        std::uint64_t port = 0;
        if (Unsigned(object, "Port", name + ".Port", 1, 65535, port)) {
            endpoint.port = static_cast<int>(port);
        } else if (Find(object, "Port") == nullptr) {
            endpoint.port = IsPlainHttp(endpoint.scheme) ? 80 : 443;
        }
        std::string reason;
        if (endpoint.host.empty()) {
            Problem(name + ".Host", "missing");
            return false;
        }
        if (!CSiteRouting::ValidateEndpoint(endpoint, &reason)) {
            Problem(name, reason);
            return false;
        }
        return true;
    }

    static const Json* Find(const Json& object, const char* key) {
        auto member = object.FindMember(key);
        return member == object.MemberEnd() ? nullptr : &member->value;
    }

private:
    std::vector<std::string>& m_problems;
};

void ReadServer(CConfigReader& reader, const Json& root, CKeystoneConfig& config) {
    const Json* server = CConfigReader::Find(root, "Server");
    if (server == nullptr) {
        reader.Problem("Server", "missing (no central server)");
        return;
    }
    if (!server->IsObject()) {
        reader.Problem("Server", "not an object");
        return;
    }
    SiteEndpointStruct endpoint;
    if (reader.Endpoint(*server, "Server", endpoint)) {
        config.server = endpoint;
    }
}

void ReadSites(CConfigReader& reader, const Json& root, CKeystoneConfig& config) {
    const Json* sites = CConfigReader::Find(root, "Sites");
    if (sites == nullptr) {
        return;
    }
    if (!sites->IsArray()) {
        reader.Problem("Sites", "not an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < sites->Size(); ++i) {
        const std::string name = "Sites[" + std::to_string(i) + "]";
        const Json& entry = (*sites)[i];
        if (!entry.IsObject()) {
            reader.Problem(name, "not an object");
            continue;
        }
        std::uint64_t site = 0;
        if (!reader.Unsigned(entry, "SiteID", name + ".SiteID", 1, std::numeric_limits<unsigned int>::max(),
                             site)) {
            if (CConfigReader::Find(entry, "SiteID") == nullptr) {
                reader.Problem(name + ".SiteID", "missing");
            }
            continue;
        }
        SiteRouteStruct route;
        route.site = static_cast<unsigned int>(site);
        if (reader.Endpoint(entry, name, route.endpoint)) {
            config.sites.push_back(route);
        }
    }
}

void ReadCredentials(CConfigReader& reader, const Json& root, CKeystoneConfig& config) {
    reader.String(root, "UserName", "UserName", config.userName);
    reader.String(root, "PasswordFile", "PasswordFile", config.passwordFile);
    reader.String(root, "Password", "Password", config.password);
    reader.String(root, "Token", "Token", config.token);
    if (!details::IsHeaderSafeToken(config.token)) {
        reader.Problem("Token", "holds characters a header cannot carry");
        config.token.clear();
    }
    reader.String(root, "EncryptKey", "EncryptKey", config.encryptKey);

    std::string cipher;
    reader.String(root, "FieldCipher", "FieldCipher", cipher);
    if (cipher == "VisibleFake") {
        config.fieldCipher = CKeystoneConfig::FieldCipher::kVisibleFake;
    } else if (!cipher.empty() && cipher != "Session") {
        reader.Problem("FieldCipher", "not \"Session\" or \"VisibleFake\"");
    }
}

void ReadTransport(CConfigReader& reader, const Json& root, CKeystoneConfig& config) {
    reader.String(root, "CaFile", "CaFile", config.caFile);
    reader.Bool(root, "InsecureSkipTlsVerify", config.insecureSkipTlsVerify);
    std::uint64_t value = 0;
    if (reader.Unsigned(root, "DefaultTimeoutMs", "DefaultTimeoutMs", 1, kMaxTimeoutMs, value)) {
        config.defaultTimeoutMs = static_cast<unsigned int>(value);
    }
    if (reader.Unsigned(root, "MaxResponseBytes", "MaxResponseBytes", 1, std::numeric_limits<std::int64_t>::max(),
                        value)) {
        config.maxResponseBytes = value;
    }
}

void ReadLocal(CConfigReader& reader, const Json& root, CKeystoneConfig& config) {
    reader.String(root, "ClientDataFolder", "ClientDataFolder", config.clientDataFolder);
    reader.String(root, "LogConfigFile", "LogConfigFile", config.logConfigFile);
    std::uint64_t delay = 0;
    if (reader.Unsigned(root, "DestroyEntityDelayMs", "DestroyEntityDelayMs", 0,
                        std::numeric_limits<std::uint32_t>::max(), delay)) {
        config.destroyEntityDelayMs = static_cast<std::uint32_t>(delay);
    }
}

}  // namespace

bool ParseKeystoneConfig(const std::string& text, CKeystoneConfig& config, std::vector<std::string>& problems) {
    config = CKeystoneConfig();
    problems.clear();
    CConfigReader reader(problems);

    rapidjson::Document document;
    // Iterative parsing: a deeply nested text cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        reader.Problem("text", std::string("not JSON (") + rapidjson::GetParseError_En(document.GetParseError()) +
                                            " at offset " + std::to_string(document.GetErrorOffset()) + ")");
        return false;
    }
    if (!document.IsObject()) {
        reader.Problem("text", "not a JSON object");
        return false;
    }
    ReadServer(reader, document, config);
    ReadSites(reader, document, config);
    ReadCredentials(reader, document, config);
    ReadTransport(reader, document, config);
    ReadLocal(reader, document, config);
    return problems.empty();
}

}  // namespace Keystone
