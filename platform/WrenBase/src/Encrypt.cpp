#include "WrenBase/Encrypt.h"

#include <cstdint>

namespace Wren {
namespace Base {
namespace Encrypt {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 character, or -1.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(const void* data, size_t size) {
    std::string text;
    if (data == nullptr || size == 0) {
        return text;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    text.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(kAlphabet[(group >> 6) & 0x3F]);
        text.push_back(kAlphabet[group & 0x3F]);
    }
    const size_t rest = size - i;
    if (rest != 0) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

std::string Base64Encode(const std::string& data) { return Base64Encode(data.data(), data.size()); }

std::string Base64Encode(const std::vector<unsigned char>& data) {
    return Base64Encode(data.data(), data.size());
}

bool Base64Decode(const std::string& text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) {
        return false;
    }
    std::string decoded;
    decoded.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t padding = !last ? 0 : text[i + 3] != '=' ? 0 : text[i + 2] == '=' ? 2 : 1;
        uint32_t group = 0;
        for (size_t k = 0; k < 4 - padding; ++k) {
            const int value = ValueOf(text[i + k]);
            if (value < 0) {
                return false;  // also catches '=' anywhere but the end
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        group <<= 6 * padding;
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
            return false;  // bits beyond the data must be zero in canonical text
        }
        decoded.push_back(static_cast<char>((group >> 16) & 0xFF));
        if (padding < 2) decoded.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (padding < 1) decoded.push_back(static_cast<char>(group & 0xFF));
    }
    out.swap(decoded);
    return true;
}

}  // namespace Encrypt
}  // namespace Base
}  // namespace Wren
