/*
 * Derives a key for each site from the session key with HKDF-SHA256, and seals and opens text with
 * AES-256-GCM under such a key. Sealed text is the base64 form of nonce, ciphertext and tag in
 * that order, so OpenText can split it by fixed sizes alone. The tag makes opening fail when the
 * text was altered or sealed under another key. Failures return false, and partial output is
 * cleansed.
 */
#include "SessionCipher.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "SecretText.h"
#include "WrenBase/Encrypt.h"

namespace Keystone {
namespace details {
namespace {

constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr const char* kInfoPrefix = "Keystone field cipher, site ";

struct KdfCtxDeleter {
    void operator()(EVP_KDF_CTX* ctx) const { EVP_KDF_CTX_free(ctx); }
};
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// On an empty string &text[0] still yields a valid pointer, which OpenText relies on when the
// plain text has no bytes.
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(&text[0]); }
const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool Failed(std::string& out) {
    Wipe(out);
    return false;
}

}  // namespace

bool DeriveSiteKey(const SessionKey& sessionKey, unsigned int site, SessionKey& siteKey) {
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    if (kdf == nullptr) {
        return false;
    }
    std::unique_ptr<EVP_KDF_CTX, KdfCtxDeleter> ctx(EVP_KDF_CTX_new(kdf));
    // The context holds its own reference to the algorithm, so this one can be released at once,
    // before any return path.
    EVP_KDF_free(kdf);
    if (!ctx) {
        return false;
    }
    // The site number is part of the HKDF info, so sites 3 and 4 get unrelated keys from one
    // session key. Changing the prefix or the number format changes the derived keys, and text
    // sealed before could no longer be opened.
    std::string info = std::string(kInfoPrefix) + std::to_string(site);
    char digest[] = "SHA256";
    SessionKey key = sessionKey;  // the parameter API takes non-const buffers
    // The length 0 given for the digest name tells OpenSSL to measure the string itself. The array
    // must end with the end marker.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, key.data(), key.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, &info[0], info.size()),
        OSSL_PARAM_construct_end(),
    };
    const bool ok = EVP_KDF_derive(ctx.get(), siteKey.data(), siteKey.size(), params) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        OPENSSL_cleanse(siteKey.data(), siteKey.size());
    }
    return ok;
}

// `out` is cleared before `plain` is read, so the two must be different strings.
bool SealText(const SessionKey& siteKey, const std::string& plain, std::string& out) {
    out.clear();
    // OpenSSL takes lengths as int, so the limit keeps the cast below and the total size within
    // range.
    if (plain.size() > static_cast<std::size_t>(INT_MAX - kNonceBytes - kTagBytes)) {
        return false;
    }
    // Five bytes of text give 12 + 5 + 16 = 33 bytes: the ciphertext starts at offset 12 and the
    // tag at 17.
    std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
    unsigned char* nonce = Bytes(sealed);
    unsigned char* cipherText = nonce + kNonceBytes;
    // Each call draws a new nonce, because GCM loses its protection when a nonce repeats under one
    // key. Sealing the same text twice therefore gives different results.
    if (RAND_bytes(nonce, kNonceBytes) != 1) {
        return Failed(sealed);
    }
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The order matters: the cipher is chosen first, then the nonce length, then key and nonce are
    // set, and the tag can be fetched only after the final step. The chain stops at the first call
    // that fails.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                    EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, siteKey.data(), nonce) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), cipherText, &length, Bytes(plain),
                                      static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx.get(), cipherText + length, &finalLength) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, cipherText + plain.size()) == 1;
    if (!ok) {
        return Failed(sealed);
    }
    out = Wren::Base::Encrypt::Base64Encode(sealed);
    Wipe(sealed);
    return true;
}

bool OpenText(const SessionKey& siteKey, const std::string& text, std::string& out) {
    out.clear();
    std::string sealed;
    // The shortest valid input is 28 bytes, nonce and tag alone, which opens to an empty string.
    // The lower limit also keeps the subtraction below from wrapping around.
    if (!Wren::Base::Encrypt::Base64Decode(text, sealed) ||
        sealed.size() < static_cast<std::size_t>(kNonceBytes + kTagBytes) ||
        sealed.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const std::size_t plainSize = sealed.size() - kNonceBytes - kTagBytes;
    const unsigned char* nonce = Bytes(sealed);
    const unsigned char* cipherText = nonce + kNonceBytes;
    std::string tag(sealed, kNonceBytes + plainSize, kTagBytes);
    std::string plain(plainSize, '\0');
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The update step writes text that is not yet authenticated, and only the final step checks it
    // against the tag, which must be set before. For that reason the text stays in `plain` and
    // reaches `out` only after the whole chain has succeeded.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                    EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, siteKey.data(), nonce) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, cipherText, static_cast<int>(plainSize)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, Bytes(tag)) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &finalLength) == 1;
    if (!ok) {
        return Failed(plain);  // the tag did not match: nothing of the text is kept
    }
    out = std::move(plain);
    return true;
}

}  // namespace details
}  // namespace Keystone
