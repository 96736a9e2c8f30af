#pragma once
// CKeystoneConfig: the business library's settings, read from the JSON text
// handed to InitKeystone. docs/configuration.md describes the text.
//
// Parsing never fails as a whole: a text that is not a JSON object gives the
// defaults, and a key that is missing, of the wrong type or out of range
// keeps its default. Each such problem is reported by name (never with the
// value, which may be a secret) so that InitKeystone can log it.
//
// The record may hold secrets (a test password, a ready token, a test cipher
// key): it is never logged.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Keystone/SiteRouting.h"

namespace Keystone {

struct SiteRouteStruct {
    unsigned int site = 0;
    SiteEndpointStruct endpoint;
};

class CKeystoneConfig {
public:
    static constexpr unsigned int kDefaultTimeoutMs = 30000;
    static constexpr std::uint64_t kDefaultMaxResponseBytes = 512ull * 1024 * 1024;

    enum class FieldCipher { kSession, kVisibleFake };

    // The central server (site 0); no host means no central server.
    SiteEndpointStruct server;
    // PEM bundle of trusted certificate authorities; empty: the system's.
    std::string caFile;
    // Turns certificate and host-name checks off (test servers only); the
    // transport logs a warning for every host it talks to this way.
    bool insecureSkipTlsVerify = false;
    unsigned int defaultTimeoutMs = kDefaultTimeoutMs;
    std::uint64_t maxResponseBytes = kDefaultMaxResponseBytes;

    std::string userName;
    std::string passwordFile;  // preferred: the password stays out of the text
    std::string password;      // tests only
    std::string token;         // a ready session token instead of a login
    std::string encryptKey;    // base64 of 32 bytes; tests only (a login brings its own)
    FieldCipher fieldCipher = FieldCipher::kSession;

    std::vector<SiteRouteStruct> sites;
    std::string clientDataFolder;
    std::string logConfigFile;
    std::optional<std::uint32_t> destroyEntityDelayMs;
};

// Reads `text` into `config` (starting from the defaults). Returns true when
// the text was a JSON object and every key present was usable; `problems`
// then lists nothing. Otherwise it names each problem ("Server.Port: not an
// integer in 1..65535").
bool ParseKeystoneConfig(const std::string& text, CKeystoneConfig& config, std::vector<std::string>& problems);

// The configuration in force (the defaults before the first InitKeystone).
std::shared_ptr<const CKeystoneConfig> GetKeystoneConfig();
void SetKeystoneConfig(std::shared_ptr<const CKeystoneConfig> config);

}  // namespace Keystone
