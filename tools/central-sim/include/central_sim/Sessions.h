#pragma once
// Users and login sessions of one listener. Passwords are kept only as salted
// hashes; tokens are 128 random bits in hex; each session has its own 32-byte
// key for the personal-field cipher. Thread safe.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace CentralSim {

struct UserStruct {
    std::string name;
    std::string password;
    std::int64_t id = 1;
    std::vector<std::string> permissionItems;  // e.g. "10" for control permission item 10
};

struct SessionStruct {
    std::string token;
    std::string userName;
    std::int64_t userId = 0;
    std::vector<std::string> permissionItems;
    std::string encryptKey;  // base64 of 32 random bytes

    bool HasPermission(const std::string& item) const;
};

class CSessionStore {
public:
    // At most `maxSessions` sessions are kept; a new login beyond that ends
    // the oldest session.
    explicit CSessionStore(const std::vector<UserStruct>& users, std::size_t maxSessions = 4096);
    CSessionStore(const CSessionStore&) = delete;
    CSessionStore& operator=(const CSessionStore&) = delete;

    enum class LoginResult { kOk, kWrongCredentials, kNoRandomness };
    LoginResult Login(const std::string& userName, const std::string& password, SessionStruct& session);

    // The session of `token`; false when there is none.
    bool Find(const std::string& token, SessionStruct& session) const;
    bool Revoke(const std::string& token);
    void RevokeAll();
    std::size_t Count() const;

private:
    struct AccountStruct {
        UserStruct user;  // password cleared
        std::string salt;
        std::string hash;
    };
    mutable std::mutex mutex_;
    const std::size_t maxSessions_;
    std::map<std::string, AccountStruct> accounts_;
    std::map<std::string, SessionStruct> sessions_;
    std::deque<std::string> order_;  // tokens, oldest first
    std::string dummySalt_;          // hashed against for unknown users, so both paths cost the same
};

// Random bytes from the system's generator; false when it failed.
bool RandomBytes(unsigned char* out, std::size_t size);
std::string HexText(const unsigned char* data, std::size_t size);
std::string Base64Text(const unsigned char* data, std::size_t size);

}  // namespace CentralSim
