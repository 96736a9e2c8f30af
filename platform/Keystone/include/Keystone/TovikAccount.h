#pragma once
// CTovikAccount: the client's cloud-platform account (token, authorisation
// address, platform), as the business library downloads it.

#include <string>
#include <utility>

namespace Keystone {

struct TovikAccountStruct {
    std::string str_tovik_token;
    std::string str_auth_addr;
    std::string str_platform;
};

class CTovikAccount {
public:
    CTovikAccount() = default;
    explicit CTovikAccount(TovikAccountStruct account) : m_account(std::move(account)) {}
    virtual ~CTovikAccount() = default;

    const TovikAccountStruct& GetData() const { return m_account; }

    std::string GetVal_str_tovik_token() const { return m_account.str_tovik_token; }
    std::string GetVal_str_auth_addr() const { return m_account.str_auth_addr; }
    std::string GetVal_str_platform() const { return m_account.str_platform; }

    void SetVal_str_tovik_token(const std::string& value) { m_account.str_tovik_token = value; }
    void SetVal_str_auth_addr(const std::string& value) { m_account.str_auth_addr = value; }
    void SetVal_str_platform(const std::string& value) { m_account.str_platform = value; }

private:
    TovikAccountStruct m_account;
};

}  // namespace Keystone
