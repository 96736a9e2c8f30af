/*
 * Keeps the login session: the central token, user id, permission items, and one token for each
 * remote site logged in to. Login always ends the previous session first, then takes the token
 * from the configuration or runs the login exchange for site 0, and passes the results on to the
 * user, permission and cipher modules. Remote sites are logged in to on first demand by
 * SessionTokenForSite. m_mutex guards the session fields and is released during network calls,
 * while m_loginMutex and m_remoteLoginMutex make central and remote logins take turns.
 */
#include "Keystone/LoginManager.h"

#include <charconv>
#include <set>

#include "Keystone/KeystoneAuthManager.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/PrivateEncrypt.h"
#include "Keystone/UserCommonManager.h"
#include "LoginExchange.h"
#include "SecretText.h"
#include "WrenBase/Log.h"

namespace Keystone {
namespace {

using Wren::Base::LoggerName::kKeystone;

// Decimal item codes; anything else names no control-permission item.
std::set<int> ControlPermissionItems(const std::vector<std::string>& texts) {
    std::set<int> items;
    for (const std::string& text : texts) {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character that does not fit, so the end test rejects
        // "12a", and a value too large for int sets ec. "12" yields 12, and repeated codes
        // collapse in the set.
        if (!text.empty() && result.ec == std::errc() && result.ptr == end) {
            items.insert(value);
        }
    }
    return items;
}

// A key from the login answer wins over the configured one. If both are empty or the chosen key is
// refused, the cipher stays without a key, because Login has already cleared the previous one
// through Logout.
void ApplyCipherKey(const std::string& sessionKey, const std::string& configuredKey) {
    const std::string& key = sessionKey.empty() ? configuredKey : sessionKey;
    if (!key.empty() && !PrivateEncrypt::SetSessionKeyBase64(key)) {
        WREN_LOG(Warn, kKeystone, "session field cipher key is not base64 of 32 bytes; field cipher disabled");
    }
}

}  // namespace

bool CLoginManager::Login(Wren::Base::Error::ErrorCode& error) {
    std::lock_guard<std::mutex> loginLock(m_loginMutex);
    error.Clear();
    // Runs before m_mutex is taken here, since Logout locks that mutex itself. A login that fails
    // later therefore leaves the caller logged out, not in the old session.
    Logout();
    const std::shared_ptr<const CKeystoneConfig> config = GetKeystoneConfig();

    // A configured token replaces the exchange altogether, so the user id stays 0 and the
    // permission items stay empty, as Logout left them.
    if (!config->token.empty()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_loggedIn = true;
            m_token = config->token;
        }
        CUserCommonManager::Instance().SetLoginInfo(LoginInfoStruct{config->userName, 0});
        ApplyCipherKey("", config->encryptKey);
        WREN_LOG(Info, kKeystone, "session token taken from the configuration");
        return true;
    }

    details::CredentialsStruct credentials;
    details::LoginAnswerStruct answer;
    if (!details::LoadCredentials(*config, credentials, error) ||
        !details::LoginExchange(0, credentials, answer, error)) {
        WREN_LOG(Error, kKeystone, "Login failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                 error.GetSubError());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loggedIn = true;
        m_token = answer.token;
        m_userId = answer.userId;
        m_permissionItems = answer.permissionItems;
    }
    CUserCommonManager::Instance().SetLoginInfo(LoginInfoStruct{credentials.userName, answer.userId});
    CKeystoneAuthManager::Instance().SetControlPermissionItems(ControlPermissionItems(answer.permissionItems));
    ApplyCipherKey(answer.encryptKey, config->encryptKey);
    WREN_LOG(Info, kKeystone, "Login success, user id: %lld", static_cast<long long>(answer.userId));
    return true;
}

// The caller must hold m_mutex. Raising the generation tells a remote login still in progress that
// its session has ended.
void CLoginManager::ForgetLocked() {
    ++m_generation;
    m_loggedIn = false;
    details::Wipe(m_token);
    m_userId = 0;
    m_permissionItems.clear();
    for (auto& entry : m_remoteTokens) {
        details::Wipe(entry.second);
    }
    m_remoteTokens.clear();
}

void CLoginManager::Logout() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ForgetLocked();
    }
    CUserCommonManager::Instance().SetLoginInfo(LoginInfoStruct());
    CKeystoneAuthManager::Instance().Clear();
    PrivateEncrypt::ClearSessionKey();
}

bool CLoginManager::IsLoggedIn() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loggedIn;
}

std::int64_t CLoginManager::GetUserID() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userId;
}

std::vector<std::string> CLoginManager::GetPermissionItems() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_permissionItems;
}

std::string CLoginManager::GetHeldToken(unsigned int site) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (site == 0) {
        return m_token;
    }
    auto found = m_remoteTokens.find(site);
    return found == m_remoteTokens.end() ? std::string() : found->second;
}

// An empty result means there is no token. Site 0 only reports what Login stored and starts no
// login of its own.
std::string CLoginManager::SessionTokenForSite(unsigned int site) {
    if (site == 0) {
        return GetHeldToken(0);
    }
    std::string token = GetHeldToken(site);
    if (!token.empty()) {
        return token;
    }

    // Threads that need a remote login queue here, whichever site they want. The token is looked
    // up again after the wait, so threads asking for the same site share one login.
    std::lock_guard<std::mutex> remoteLock(m_remoteLoginMutex);
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_remoteTokens.find(site);
        if (found != m_remoteTokens.end()) {
            return found->second;  // another thread logged in meanwhile
        }
        generation = m_generation;
    }
    // Remote logins need the configured user name and password even when the central token came
    // straight from the configuration.
    details::CredentialsStruct credentials;
    details::LoginAnswerStruct answer;
    Wren::Base::Error::ErrorCode error;
    if (!details::LoadCredentials(*GetKeystoneConfig(), credentials, error) ||
        !details::LoginExchange(site, credentials, answer, error)) {
        WREN_LOG(Warn, kKeystone, "login to site %u failed, [MainError: %d],[SubError: %d]", site,
                 error.GetMainError(), error.GetSubError());
        return std::string();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // If the login began at generation 5 and a Logout raised it to 6, storing this token would
    // carry it into a session it does not belong to.
    if (generation != m_generation) {
        return std::string();  // the session ended while the login ran
    }
    m_remoteTokens[site] = answer.token;
    WREN_LOG(Info, kKeystone, "login to site %u success", site);
    return answer.token;
}

}  // namespace Keystone
