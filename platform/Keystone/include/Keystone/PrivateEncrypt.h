#pragma once
// PrivateEncrypt: the cipher of personal and sensitive fields (device
// passwords, stream keys, personal texts) between client and server.
//
// Two ciphers, one selected process-wide:
//   kSession      (default) AES-256-GCM. The key of site s is
//                 HKDF-SHA256(session key, no salt,
//                             info "Keystone field cipher, site <s>"), 32 bytes,
//                 where the session key is the 32-byte "EncryptKey" of the
//                 central login (or a key set by a test or the configuration).
//                 Text form: base64(nonce[12] | ciphertext | tag[16]).
//                 No key is built in: without a session key every call fails.
//   kVisibleFake  for tests and the simulated server: "ENC[<site>]:<text>".
//                 Decryption checks the site, and SetFakeDecryptFailure makes
//                 every decryption fail.
//
// Rules for all three calls:
//   - they return false on failure, so that a caller can tell; `out` is then
//     empty (never the cipher text, never a partial plain text);
//   - decrypting an empty text gives an empty text and true (an empty
//     field stays empty); encrypting an empty text gives a real cipher text;
//   - the bool argument is accepted for the callers' sake and ignored;
//   - nothing they handle is logged.
// Thread safe.

#include <string>

namespace Keystone {
namespace PrivateEncrypt {

// Deciphers a field the server marked as sensitive ("SecureEncryptType" 1).
bool AESDecryptForSensitiveInfor(std::string& out, const std::string& in, unsigned int site, bool reserved);
// Deciphers every other protected field, with the answering site's id.
bool PrivateAESDecryptUseSHA(std::string& out, const std::string& in, unsigned int site, bool reserved);
// Enciphers a field for upload to the central server (site 0).
bool PrivateAESEncryptUseSHA(std::string& out, const std::string& in);

// The project form for any site (the simulated server and tests).
bool EncryptForSite(std::string& out, const std::string& in, unsigned int site);

// ---- Key and cipher selection ------------------------------------------------
enum class CipherKind { kSession, kVisibleFake };
void SelectCipher(CipherKind kind);
CipherKind GetSelectedCipher();

// The 32 raw key bytes; false (key unchanged) for another length.
bool SetSessionKey(const std::string& keyBytes);
// The same from base64 text ("EncryptKey" of the login answer).
bool SetSessionKeyBase64(const std::string& keyText);
// Wipes the key; the session cipher fails until a new one is set.
void ClearSessionKey();
bool HasSessionKey();

// The visible fake: its text form, and the switch that makes it refuse.
std::string FakeCipherText(const std::string& plain, unsigned int site);
void SetFakeDecryptFailure(bool fail);

}  // namespace PrivateEncrypt
}  // namespace Keystone
