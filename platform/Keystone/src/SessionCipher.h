#pragma once
// The project's field cipher: AES-256-GCM under a per-site key derived from
// the session key with HKDF-SHA256. Text form: base64(nonce | ciphertext |
// tag), a fresh random 12-byte nonce per text and a 16-byte tag.

#include <array>
#include <string>

namespace Keystone {
namespace details {

inline constexpr std::size_t kSessionKeyBytes = 32;
using SessionKey = std::array<unsigned char, kSessionKeyBytes>;

// The key of `site`: HKDF-SHA256(sessionKey, no salt, "Keystone field cipher, site <site>").
bool DeriveSiteKey(const SessionKey& sessionKey, unsigned int site, SessionKey& siteKey);

// Both false on any failure (for OpenText also: not base64, too short,
// wrong key, altered text); `out` is then empty.
bool SealText(const SessionKey& siteKey, const std::string& plain, std::string& out);
bool OpenText(const SessionKey& siteKey, const std::string& text, std::string& out);

}  // namespace details
}  // namespace Keystone
