// The field cipher: round trips per site, refusals of the wrong site, of
// altered texts and of a missing key; the documented construction; the
// visible fake.

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <string>

#include "Keystone/PrivateEncrypt.h"
#include "NetFixture.h"
#include "WrenBase/Encrypt.h"

namespace KeystoneNetTest {
namespace {

namespace PE = Keystone::PrivateEncrypt;
using Wren::Base::Encrypt::Base64Decode;
using Wren::Base::Encrypt::Base64Encode;

const std::string kKey = std::string("0123456789abcdef0123456789ABCDEF");  // 32 bytes, test only

class PrivateEncryptTest : public NetTest {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs its checks with the
    // session key unset. Tests that need no key clear it themselves.
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(PE::SetSessionKey(kKey));
    }
};

// Both decryption entry points, which the callers pick by the server's
// encryption type.
bool DecryptBoth(std::string& out, const std::string& in, unsigned int site) {
    // Starts empty, so the comparison of both outputs below also demands that a failing call clear
    // what the caller had left in out.
    std::string other;
    const bool sha = PE::PrivateAESDecryptUseSHA(out, in, site, false);
    const bool sensitive = PE::AESDecryptForSensitiveInfor(other, in, site, false);
    EXPECT_EQ(sha, sensitive);
    EXPECT_EQ(out, other);
    return sha;
}

TEST_F(PrivateEncryptTest, RoundTripPerSite) {
    for (unsigned int site : {0u, 1u, 7u, 4294967295u}) {
        // The last text needs its explicit length: built from the literal alone it would stop at
        // the NUL after three bytes, and neither the NUL nor the 0xff byte would be tested.
        for (const std::string& plain : {std::string("s3cret"), std::string(""), std::string(5000, 'z'),
                                         std::string("bin\0ary\xff", 8)}) {
            SCOPED_TRACE("site " + std::to_string(site) + ", " + std::to_string(plain.size()) + " bytes");
            std::string sealed;
            ASSERT_TRUE(PE::EncryptForSite(sealed, plain, site));
            EXPECT_FALSE(sealed.empty());
            // find reports an empty string at position 0, so this check would fail for the empty
            // text although nothing leaks.
            if (!plain.empty()) {
                EXPECT_EQ(sealed.find(plain), std::string::npos);
            }
            std::string opened;
            ASSERT_TRUE(DecryptBoth(opened, sealed, site));
            EXPECT_EQ(opened, plain);
        }
    }
}

TEST_F(PrivateEncryptTest, UploadCipherIsTheCentralSitesAndFreshEachTime) {
    std::string first;
    std::string second;
    ASSERT_TRUE(PE::PrivateAESEncryptUseSHA(first, "name"));
    ASSERT_TRUE(PE::PrivateAESEncryptUseSHA(second, "name"));
    EXPECT_NE(first, second);  // a new nonce per text
    std::string opened;
    // The upload call takes no site; that its text opens under 0 and fails under 1 shows which
    // site's key it used.
    EXPECT_TRUE(DecryptBoth(opened, first, 0));
    EXPECT_EQ(opened, "name");
    EXPECT_FALSE(DecryptBoth(opened, first, 1));
}

TEST_F(PrivateEncryptTest, WrongSiteAlteredOrMalformedTextsFailWithAnEmptyResult) {
    std::string sealed;
    ASSERT_TRUE(PE::EncryptForSite(sealed, "s3cret", 1));
    std::string raw;
    ASSERT_TRUE(Base64Decode(sealed, raw));

    // Flips the lowest bit of one raw byte in a copy and encodes it again. The text stays valid
    // base64, so a refusal must come from the authentication and not from the decoder.
    auto flipped = [&raw](std::size_t at) {
        std::string copy = raw;
        copy[at] = static_cast<char>(copy[at] ^ 0x01);
        return Base64Encode(copy);
    };
    struct Row {
        const char* name;
        std::string text;
        unsigned int site;
    };
    // The raw text is a 12-byte nonce, the cipher text and a 16-byte tag, here 12 + 6 + 16 = 34
    // bytes. Offset 0 thus hits the nonce, 12 the first cipher byte and 33 the tag. The 27-byte
    // row is one short of the 28 that nonce and tag alone take up.
    const Row rows[] = {
        {"wrong site", sealed, 2},
        {"nonce altered", flipped(0), 1},
        {"cipher text altered", flipped(12), 1},
        {"tag altered", flipped(raw.size() - 1), 1},
        {"truncated", Base64Encode(raw.substr(0, raw.size() - 1)), 1},
        {"shorter than nonce and tag", Base64Encode(raw.substr(0, 27)), 1},
        {"not base64", "not base64!", 1},
        {"plain text", "s3cret", 1},
        {"the visible fake's form", "ENC[1]:s3cret", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Filled beforehand, so that the check for an empty result proves the call cleared it and
        // did not just leave it alone.
        std::string out = "left over";
        EXPECT_FALSE(DecryptBoth(out, row.text, row.site));
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(PrivateEncryptTest, WithoutAKeyNothingIsEncipheredOrDeciphered) {
    std::string sealed;
    // Sealed while the key is still set, so the later refusal to open it can only be due to the
    // missing key.
    ASSERT_TRUE(PE::EncryptForSite(sealed, "s3cret", 0));
    PE::ClearSessionKey();
    EXPECT_FALSE(PE::HasSessionKey());
    std::string out = "left over";
    EXPECT_FALSE(PE::PrivateAESEncryptUseSHA(out, "s3cret"));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(DecryptBoth(out, sealed, 0));
    EXPECT_TRUE(DecryptBoth(out, "", 0));  // an empty field stays empty, key or not

    // Nine bytes, and three once the base64 is decoded: neither is a 32-byte key. A refused key
    // must not count as set.
    EXPECT_FALSE(PE::SetSessionKey("too short"));
    EXPECT_FALSE(PE::SetSessionKeyBase64("AAAA"));
    EXPECT_FALSE(PE::HasSessionKey());
}

// Passes one string as both input and output, so a cipher that cleared its output before reading
// the input would lose the text.
TEST_F(PrivateEncryptTest, OutputMayBeTheInput) {
    std::string text = "in place";
    ASSERT_TRUE(PE::PrivateAESEncryptUseSHA(text, text));
    ASSERT_TRUE(PE::PrivateAESDecryptUseSHA(text, text, 0, false));
    EXPECT_EQ(text, "in place");
}

// The construction docs/standin-protocol.md gives, rebuilt here with OpenSSL
// directly, so that a server written from the document interoperates.
std::string SealAsDocumented(const std::string& sessionKey, unsigned int site, const std::string& plain) {
    std::string info = "Keystone field cipher, site " + std::to_string(site);
    std::string key = sessionKey;
    // The OSSL_PARAM constructors take non-const pointers, hence this array and the local copy of
    // the key. They store only the addresses, so all three buffers must outlive the derive call.
    char digest[] = "SHA256";
    unsigned char siteKey[32];
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX* kctx = EVP_KDF_CTX_new(kdf);
    // No salt and no mode are given, so OpenSSL runs both HKDF steps with its default salt. The
    // site enters through the info text alone, in decimal, which is what gives each site a key of
    // its own.
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, &key[0], key.size()),
                                 OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, &info[0], info.size()),
                                 OSSL_PARAM_construct_end()};
    const bool derived = EVP_KDF_derive(kctx, siteKey, sizeof siteKey, params) == 1;
    EVP_KDF_CTX_free(kctx);
    EVP_KDF_free(kdf);
    if (!derived) {
        return "";
    }
    // Fixed so that the sealed text is the same in each run. Repeating a nonce under one key
    // breaks GCM, so this must not be copied outside a test. Twelve bytes is the default GCM
    // length, so no call to set it is needed.
    const unsigned char nonce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::string out(reinterpret_cast<const char*>(nonce), 12);
    std::string cipherText(plain.size(), '\0');
    unsigned char tag[16];
    int length = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, siteKey, nonce);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(&cipherText[0]), &length,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    // GCM adds no padding and has nothing left to write here, so a null output will do. The call
    // still has to come before the tag is read, since it completes the tag.
    EVP_EncryptFinal_ex(ctx, nullptr, &length);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag);
    EVP_CIPHER_CTX_free(ctx);
    // Nonce, cipher text, tag: the 15 bytes of "from the server" become 12 + 15 + 16 = 43 raw
    // bytes, or 60 base64 characters.
    return Base64Encode(out + cipherText + std::string(reinterpret_cast<const char*>(tag), 16));
}

TEST_F(PrivateEncryptTest, TextsSealedAsDocumentedAreOpened) {
    for (unsigned int site : {0u, 12u}) {
        const std::string sealed = SealAsDocumented(kKey, site, "from the server");
        ASSERT_FALSE(sealed.empty());
        std::string opened;
        EXPECT_TRUE(DecryptBoth(opened, sealed, site));
        EXPECT_EQ(opened, "from the server");
    }
}

TEST_F(PrivateEncryptTest, VisibleFakeIsKeyedBySiteAndCanBeMadeToFail) {
    PE::SelectCipher(PE::CipherKind::kVisibleFake);
    PE::ClearSessionKey();  // the fake needs none
    std::string out;
    ASSERT_TRUE(PE::PrivateAESEncryptUseSHA(out, "pw"));
    EXPECT_EQ(out, "ENC[0]:pw");
    EXPECT_EQ(PE::FakeCipherText("pw", 3), "ENC[3]:pw");

    EXPECT_TRUE(DecryptBoth(out, "ENC[3]:pw", 3));
    EXPECT_EQ(out, "pw");
    // The prefix alone is a sealed empty text and opens as one, unlike "pw" below, which has no
    // prefix and is refused.
    EXPECT_TRUE(DecryptBoth(out, "ENC[3]:", 3));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(DecryptBoth(out, "ENC[3]:pw", 4));
    EXPECT_FALSE(DecryptBoth(out, "pw", 3));
    EXPECT_TRUE(out.empty());

    PE::SetFakeDecryptFailure(true);
    EXPECT_FALSE(DecryptBoth(out, "ENC[3]:pw", 3));
    // The switch outranks the rule that an empty field opens as empty, which the real cipher keeps
    // even without a key.
    EXPECT_FALSE(DecryptBoth(out, "", 3));
    EXPECT_TRUE(out.empty());
    PE::SetFakeDecryptFailure(false);
    EXPECT_TRUE(DecryptBoth(out, "ENC[3]:pw", 3));
}

}  // namespace
}  // namespace KeystoneNetTest
