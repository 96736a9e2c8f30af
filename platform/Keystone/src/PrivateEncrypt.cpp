/*
 * Encrypts and decrypts text fields per site, using keys derived from one process-wide session
 * key. A selectable cipher kind switches between the real cipher in SessionCipher and a visible
 * fake that only puts a prefix before the plain text. The real cipher fails until SetSessionKey or
 * SetSessionKeyBase64 has stored a key, and again after ClearSessionKey; the fake needs no key.
 * The public functions share the state behind State(), where a mutex guards the key and atomics
 * hold the switches.
 */
#include "Keystone/PrivateEncrypt.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "SecretText.h"
#include "SessionCipher.h"
#include "WrenBase/Encrypt.h"

namespace Keystone {
namespace PrivateEncrypt {
namespace {

// The session key, wiped whenever it is replaced or dropped.
class CKeyHolder {
public:
    void Set(const details::SessionKey& key) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_key = key;
        m_present = true;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        OPENSSL_cleanse(m_key.data(), m_key.size());
        m_present = false;
    }
    bool Present() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_present;
    }
    // The key of `site`; false without a session key.
    bool SiteKey(unsigned int site, details::SessionKey& siteKey) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The derivation runs under the lock, so the session key cannot be replaced or cleansed
        // while it is being read.
        return m_present && details::DeriveSiteKey(m_key, site, siteKey);
    }

private:
    mutable std::mutex m_mutex;
    details::SessionKey m_key{};
    bool m_present = false;
};

struct CipherStateStruct {
    CKeyHolder key;
    std::atomic<CipherKind> kind{CipherKind::kSession};
    std::atomic<bool> fakeDecryptFails{false};
};

// Leaked on purpose, like the singletons: callers may run during exit.
CipherStateStruct& State() {
    static CipherStateStruct* state = new CipherStateStruct();
    return *state;
}

// Site 3 gives "ENC[3]:", so "abc" becomes "ENC[3]:abc". Decrypting that for site 4 fails because
// the prefix differs.
std::string FakePrefix(unsigned int site) { return "ENC[" + std::to_string(site) + "]:"; }

bool Decrypt(std::string& out, const std::string& in, unsigned int site) {
    const std::string input = in;  // `out` and `in` may be the same string
    out.clear();
    CipherStateStruct& state = State();
    const bool fake = state.kind.load() == CipherKind::kVisibleFake;
    // Tested before the empty input, so the forced failure applies to empty text as well. It has
    // no effect on the session cipher.
    if (fake && state.fakeDecryptFails.load()) {
        return false;
    }
    // Empty text decrypts to empty text even without a session key. EncryptForSite has no such
    // shortcut: with the session cipher it needs a key for empty input too.
    if (input.empty()) {
        return true;
    }
    if (fake) {
        const std::string prefix = FakePrefix(site);
        if (input.compare(0, prefix.size(), prefix) != 0) {
            return false;
        }
        out = input.substr(prefix.size());
        return true;
    }
    details::SessionKey siteKey{};
    const bool ok = state.key.SiteKey(site, siteKey) && details::OpenText(siteKey, input, out);
    OPENSSL_cleanse(siteKey.data(), siteKey.size());
    return ok;
}

}  // namespace

bool AESDecryptForSensitiveInfor(std::string& out, const std::string& in, unsigned int site, bool /*reserved*/) {
    return Decrypt(out, in, site);
}

bool PrivateAESDecryptUseSHA(std::string& out, const std::string& in, unsigned int site, bool /*reserved*/) {
    return Decrypt(out, in, site);
}

// Has no site parameter and encrypts for site 0, so the result must be decrypted with site 0.
bool PrivateAESEncryptUseSHA(std::string& out, const std::string& in) { return EncryptForSite(out, in, 0); }

bool EncryptForSite(std::string& out, const std::string& in, unsigned int site) {
    // The copy lets `out` and `in` be the same string, since clearing `out` would otherwise lose
    // the text.
    const std::string input = in;
    out.clear();
    CipherStateStruct& state = State();
    if (state.kind.load() == CipherKind::kVisibleFake) {
        out = FakeCipherText(input, site);
        return true;
    }
    details::SessionKey siteKey{};
    const bool ok = state.key.SiteKey(site, siteKey) && details::SealText(siteKey, input, out);
    OPENSSL_cleanse(siteKey.data(), siteKey.size());
    return ok;
}

void SelectCipher(CipherKind kind) { State().kind.store(kind); }

CipherKind GetSelectedCipher() { return State().kind.load(); }

// The length is checked first because the copy below fills a key of fixed size. A refused key
// leaves the one already held in force.
bool SetSessionKey(const std::string& keyBytes) {
    if (keyBytes.size() != details::kSessionKeyBytes) {
        return false;
    }
    details::SessionKey key{};
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    State().key.Set(key);
    OPENSSL_cleanse(key.data(), key.size());
    return true;
}

bool SetSessionKeyBase64(const std::string& keyText) {
    std::string bytes;
    const bool ok = Wren::Base::Encrypt::Base64Decode(keyText, bytes) && SetSessionKey(bytes);
    // Runs on failure too, as the decoded bytes may be key material of the wrong length.
    details::Wipe(bytes);
    return ok;
}

void ClearSessionKey() { State().key.Clear(); }

bool HasSessionKey() { return State().key.Present(); }

std::string FakeCipherText(const std::string& plain, unsigned int site) { return FakePrefix(site) + plain; }

void SetFakeDecryptFailure(bool fail) { State().fakeDecryptFails.store(fail); }

}  // namespace PrivateEncrypt
}  // namespace Keystone
