#pragma once
// CUserCommonManager: who the client is logged in as, and what kind of
// client it is. CLoginManager fills the login info; tests may set both.
// Thread safe.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "WrenBase/Singleton.h"

namespace Keystone {

// The client's own login, without any secret.
struct LoginInfoStruct {
    std::string user_name;
    std::int64_t user_id = 0;
};

class CUserCommonManager : public Wren::Base::CSingleton<CUserCommonManager> {
public:
    LoginInfoStruct GetLoginInfo() const;
    // Whether the client is logged in as that user, without a copy of the
    // login info.
    bool IsLoggedInAs(const std::string& userName, std::int64_t userId) const;
    void SetLoginInfo(const LoginInfoStruct& info);
    // A count that moves on before every change of the login info (every
    // SetLoginInfo and Reset): while it reads the same, a login found
    // before is the login still, which a caller asking per element need
    // not compare again.
    std::uint64_t LoginChanges() const { return m_loginChanges.load(std::memory_order_acquire); }

    // 0 for the standard client; callers only tell 0 from other values.
    int GetClientType() const;
    void SetClientType(int type);

    // Empty login info, client type 0.
    void Reset();

private:
    friend class Wren::Base::CSingleton<CUserCommonManager>;
    CUserCommonManager() = default;
    virtual ~CUserCommonManager() = default;

    mutable std::mutex m_mutex;
    LoginInfoStruct m_loginInfo;
    std::atomic<std::uint64_t> m_loginChanges{0};  // moved on under m_mutex, before the info changes
    int m_clientType = 0;
};

}  // namespace Keystone
