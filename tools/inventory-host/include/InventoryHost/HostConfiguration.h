#pragma once
// CHostConfiguration: the configuration text handed to the library's Init.
//
// It starts from the --config file (the JSON of docs/configuration.md) and
// writes the command-line options over its keys: --server over "Server",
// --user over "UserName", and so on. When no server is named, the embedded
// server's HTTPS address, temporary password file and certificate are
// filled in.
//
// The text may hold secrets ("Password", "Token" in test configurations): it
// is handed to the library only, never printed or logged by the host.

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "InventoryHost/HostOptions.h"
#include "Keystone/KeystoneConfig.h"

namespace InventoryHost {

// scheme://host[:port][/], host a name, an IPv4 address or [IPv6]. The port
// defaults to the scheme's. False with a reason (the URL is not echoed).
bool ParseServerUrl(const std::string& url, Keystone::SiteEndpointStruct& endpoint, std::string& error);

class CHostConfiguration {
public:
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr const char* kDefaultUserName = "admin";

    CHostConfiguration();

    // Reads the file of --config, if any, and applies the options.
    bool Load(const HostOptionsStruct& options, std::string& error);

    // True when neither --server nor the file names a server.
    bool NeedsEmbeddedServer() const;
    void UseEmbeddedServer(const std::string& host, int port, const std::string& passwordFile,
                           const std::string& caFile);

    // Checks the text with the business library's own reader, so that a bad
    // key is reported before the library starts. Fills Parsed().
    bool Validate(std::vector<std::string>& problems);

    std::string Text() const;
    std::string UserName() const;
    // After Validate: the settings as the library reads them.
    const Keystone::CKeystoneConfig& Parsed() const { return m_parsed; }

private:
    void SetString(const char* key, const std::string& value);

    rapidjson::Document m_document;
    Keystone::CKeystoneConfig m_parsed;
};

}  // namespace InventoryHost
