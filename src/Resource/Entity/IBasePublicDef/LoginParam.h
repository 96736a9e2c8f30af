#pragma once
// How to log in to a device or a server.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

enum LoginMode : std::int32_t {
    LOGIN_MODE_ADDRESS = 0,            // log in at the address
    LOGIN_MODE_RESOLUTION_SERVER = 1,  // ask a resolution server for the address
    LOGIN_MODE_DYNAMIC_DOMAIN = 2,     // ask a dynamic-domain server
};

struct LoginParam {
    // LAN addresses tried first, in order: (address, port).
    using LanAddressList = std::vector<std::pair<std::string, std::uint32_t>>;

    LoginMode enumLoginMode = LOGIN_MODE_ADDRESS;
    std::string strLoginAddress;  // in the resolving modes: the resolution server
    std::uint16_t uLoginPort = 0;
    std::uint16_t file_transfer_port = 0;
    std::string strUserName;
    std::string strUserPwd;        // held decrypted: never log it
    std::string strLoginServerID;  // the device's identifier at the resolution server
    LanAddressList lan_ip_port;
    bool enable_tls = false;

    LoginParam() = default;
    LoginParam(const LoginParam&) = default;
    LoginParam(LoginParam&&) = default;
    LoginParam& operator=(const LoginParam&) = default;
    LoginParam& operator=(LoginParam&&) = default;
    // Wipes the password, so that no released copy leaves it in the heap.
    ~LoginParam();

    // True when `other` differs in what an open session depends on: address,
    // port, user name or password. Mode, file-transfer port, server id, LAN
    // list and TLS flag never force a logout.
    bool IsNeedLogout(const LoginParam& other) const;
    static bool IsNeedLogout(const LoginParam& held, const LoginParam& next) {
        return held.IsNeedLogout(next);
    }
};

class CLoginParam : public CWrapperRecord<LoginParam> {
public:
    using LoginMode = Inventory::LoginMode;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumLoginMode)
    INVENTORY_RECORD_FIELD(strLoginAddress)
    INVENTORY_RECORD_FIELD(uLoginPort)
    INVENTORY_RECORD_FIELD(file_transfer_port)
    INVENTORY_RECORD_FIELD(strUserName)
    INVENTORY_RECORD_FIELD(strUserPwd)
    INVENTORY_RECORD_FIELD(strLoginServerID)
    INVENTORY_RECORD_OUT_FIELD(lan_ip_port)
    INVENTORY_RECORD_FIELD(enable_tls)
};

}  // namespace Inventory
