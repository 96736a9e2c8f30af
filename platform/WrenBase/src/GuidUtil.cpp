#include "WrenBase/GuidUtil.h"

#include <openssl/rand.h>

#include <cstdint>
#include <random>

namespace Wren {
namespace Base {
namespace GuidUtil {
namespace {

void FillRandom(unsigned char (&bytes)[16]) {
    if (RAND_bytes(bytes, sizeof bytes) == 1) {
        return;
    }
    // The system generator is the fallback when OpenSSL has no entropy.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(generator());
    }
}

}  // namespace

std::string CreateGuid() {
    unsigned char bytes[16];
    FillRandom(bytes);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace GuidUtil
}  // namespace Base
}  // namespace Wren
