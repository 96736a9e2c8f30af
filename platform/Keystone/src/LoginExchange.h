#pragma once
// The login exchange of docs/standin-protocol.md, shared by the central
// login and the lazy logins to remote sites.

#include <cstdint>
#include <string>
#include <vector>

#include "Keystone/KeystoneConfig.h"
#include "WrenBase/Error.h"

namespace Keystone {
namespace details {

struct CredentialsStruct {
    std::string userName;
    std::string password;

    CredentialsStruct() = default;
    CredentialsStruct(const CredentialsStruct&) = delete;
    CredentialsStruct& operator=(const CredentialsStruct&) = delete;
    ~CredentialsStruct();
};

// The configured user name and password: "Password" when given, else the
// first line of "PasswordFile" (without its line end). False with
// LoginError::kNoCredentials when either is missing or the file unreadable.
bool LoadCredentials(const CKeystoneConfig& config, CredentialsStruct& credentials,
                     Wren::Base::Error::ErrorCode& error);

struct LoginAnswerStruct {
    std::string token;
    std::int64_t userId = 0;
    std::vector<std::string> permissionItems;
    std::string encryptKey;  // base64, possibly empty

    LoginAnswerStruct() = default;
    LoginAnswerStruct(const LoginAnswerStruct&) = delete;
    LoginAnswerStruct& operator=(const LoginAnswerStruct&) = delete;
    ~LoginAnswerStruct();
};

// Posts the credentials to the login path of `site` through
// CNetCommManager. False with the transport's error, the server's envelope
// (sub-system 1) or LoginError::kBadAnswer.
bool LoginExchange(unsigned int site, const CredentialsStruct& credentials, LoginAnswerStruct& answer,
                   Wren::Base::Error::ErrorCode& error);

}  // namespace details
}  // namespace Keystone
