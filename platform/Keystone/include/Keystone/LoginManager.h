#pragma once
// CLoginManager: the client's sessions with the central server and the
// remote sites.
//
// The host calls Login() once the configuration is in (InitKeystone) and
// before UpdateFrame. Login() posts the configured user name and password
// to the login exchange of docs/standin-protocol.md on site 0 and keeps what
// the answer brings: the session token (sent as "X-Session-Token" on every
// later request), the user id, the permission items and the session's field
// cipher key. It also fills CUserCommonManager::GetLoginInfo (user name and
// id) and CKeystoneAuthManager's permission items. A configured "Token" is
// adopted instead, without an exchange (the user id is then 0 and no
// permission item is held).
//
// Remote sites: the first request to a remote site logs in there with the
// same credentials, and the token is kept for that site until the session
// ends (Logout, a new Login, UninitKeystone). A refused or failed remote
// login is not remembered: the request goes out without a token and the
// site's own refusal comes back to the caller; the next request tries again.
//
// The password is read from the configured password file (its first line,
// without the line end) at each login and is wiped from memory afterwards.
// No token, password or key reaches a log line.
//
// Thread safe.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "WrenBase/Error.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

// Errors of a login that could not be tried, or whose answer cannot be used
// (sub-system 2, main error 20). A refusal by the server comes back as the
// server's envelope instead (sub-system 1).
namespace LoginError {
inline constexpr int kNoCredentials = 3007;  // no user name, or no readable password
inline constexpr int kBadAnswer = 3008;      // success without a usable token, or not JSON
}  // namespace LoginError

class CLoginManager : public Wren::Base::CSingleton<CLoginManager> {
public:
    // Logs in to the central server. On failure the previous session is
    // gone as well, and `error` holds the transport's error, the server's
    // envelope (sub-system 1, ErrorModule, ErrorCode) or a LoginError.
    bool Login(Wren::Base::Error::ErrorCode& error);

    // Forgets every session, the cipher key, the login info and the
    // permission items.
    void Logout();

    bool IsLoggedIn() const;
    std::int64_t GetUserID() const;
    std::vector<std::string> GetPermissionItems() const;

    // The token requests to `site` carry; for a remote site without one, a
    // login there is tried first. Empty when there is none.
    std::string SessionTokenForSite(unsigned int site);
    // The token held for `site`, without logging in (tests, diagnostics).
    std::string GetHeldToken(unsigned int site) const;

private:
    friend class Wren::Base::CSingleton<CLoginManager>;
    CLoginManager() = default;
    virtual ~CLoginManager() = default;

    void ForgetLocked();

    std::mutex m_loginMutex;        // one central login at a time
    std::mutex m_remoteLoginMutex;  // one remote login at a time
    mutable std::mutex m_mutex;     // the session state below; never held while sending
    std::uint64_t m_generation = 0;  // bumped whenever the session is replaced or dropped
    bool m_loggedIn = false;
    std::string m_token;
    std::int64_t m_userId = 0;
    std::vector<std::string> m_permissionItems;
    std::map<unsigned int, std::string> m_remoteTokens;
};

}  // namespace Keystone
