#include "central_sim/Sessions.h"

#include <algorithm>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace CentralSim {
namespace details {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kTokenBytes = 16;
constexpr std::size_t kEncryptKeyBytes = 32;

std::string SaltedHash(const std::string& salt, const std::string& password) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(ctx, salt.data(), salt.size()) == 1 &&
              EVP_DigestUpdate(ctx, password.data(), password.size()) == 1 &&
              EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? std::string(reinterpret_cast<const char*>(digest), length) : std::string();
}

std::string RandomText(std::size_t size) {
    std::string bytes(size, '\0');
    if (!RandomBytes(reinterpret_cast<unsigned char*>(bytes.data()), size)) {
        return {};
    }
    return bytes;
}

}  // namespace
}  // namespace details

bool RandomBytes(unsigned char* out, std::size_t size) {
    return RAND_bytes(out, static_cast<int>(size)) == 1;
}

std::string HexText(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 0x0F]);
    }
    return text;
}

std::string Base64Text(const unsigned char* data, std::size_t size) {
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, static_cast<int>(size));
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return text;
}

bool SessionStruct::HasPermission(const std::string& item) const {
    return std::find(permissionItems.begin(), permissionItems.end(), item) != permissionItems.end();
}

CSessionStore::CSessionStore(const std::vector<UserStruct>& users, std::size_t maxSessions)
    : maxSessions_(std::max<std::size_t>(maxSessions, 1)), dummySalt_(details::RandomText(details::kSaltBytes)) {
    for (const UserStruct& user : users) {
        AccountStruct account;
        account.user = user;
        account.user.password.clear();
        account.salt = details::RandomText(details::kSaltBytes);
        // Without randomness the account cannot be hashed safely: it stays
        // unusable (an empty hash never matches) rather than unsalted.
        if (!account.salt.empty()) {
            account.hash = details::SaltedHash(account.salt, user.password);
        }
        accounts_[user.name] = std::move(account);
    }
}

CSessionStore::LoginResult CSessionStore::Login(const std::string& userName, const std::string& password,
                                                SessionStruct& session) {
    std::lock_guard lock(mutex_);
    const auto account = accounts_.find(userName);
    const bool known = account != accounts_.end();
    const std::string hash = details::SaltedHash(known ? account->second.salt : dummySalt_, password);
    if (!known || hash.empty() || account->second.hash.size() != hash.size() ||
        CRYPTO_memcmp(hash.data(), account->second.hash.data(), hash.size()) != 0) {
        return LoginResult::kWrongCredentials;
    }
    unsigned char token[details::kTokenBytes];
    unsigned char key[details::kEncryptKeyBytes];
    if (!RandomBytes(token, sizeof token) || !RandomBytes(key, sizeof key)) {
        return LoginResult::kNoRandomness;
    }
    SessionStruct created;
    created.token = HexText(token, sizeof token);
    created.userName = account->second.user.name;
    created.userId = account->second.user.id;
    created.permissionItems = account->second.user.permissionItems;
    created.encryptKey = Base64Text(key, sizeof key);
    OPENSSL_cleanse(key, sizeof key);
    while (sessions_.size() >= maxSessions_ && !order_.empty()) {
        sessions_.erase(order_.front());
        order_.pop_front();
    }
    order_.push_back(created.token);
    sessions_[created.token] = created;
    session = std::move(created);
    return LoginResult::kOk;
}

bool CSessionStore::Find(const std::string& token, SessionStruct& session) const {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(token);
    if (token.empty() || it == sessions_.end()) {
        return false;
    }
    session = it->second;
    return true;
}

bool CSessionStore::Revoke(const std::string& token) {
    std::lock_guard lock(mutex_);
    if (sessions_.erase(token) == 0) {
        return false;
    }
    order_.erase(std::remove(order_.begin(), order_.end(), token), order_.end());
    return true;
}

void CSessionStore::RevokeAll() {
    std::lock_guard lock(mutex_);
    sessions_.clear();
    order_.clear();
}

std::size_t CSessionStore::Count() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

}  // namespace CentralSim
