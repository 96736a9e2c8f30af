#pragma once
// Wiping secrets (passwords, tokens, keys) from memory once they are no
// longer needed, so that they do not linger in freed heap blocks.

#include <openssl/crypto.h>

#include <string>

namespace Keystone {
namespace details {

inline void Wipe(std::string& secret) {
    if (!secret.empty()) {
        OPENSSL_cleanse(&secret[0], secret.size());
    }
    secret.clear();
}

}  // namespace details
}  // namespace Keystone
