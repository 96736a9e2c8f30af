#pragma once
// The results of storage-server logins through the device SDK, and the
// logins themselves: the main login (record servers), the file-transfer
// login (the same server at its file-transfer port), the NVR sub-system
// login (credentials from a token of the central server) and the cloud
// login, which this platform does not support.
//
// Logs go to "ClientInventoryError"; no password or token is ever logged.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"

namespace Inventory {

struct StorageServerLoginData {
    std::int64_t user_id = -1;                // the main SDK session
    std::int64_t file_transfer_user_id = -1;  // the file-transfer session
    std::string device_text;                  // the serial field of the SDK's device record
    std::uint32_t device_value_a = 0xFFFFFFFF;  // the device type of that record
    std::uint32_t device_value_b = 0;           // its audio channel count
    std::string address;                      // what was logged in to
    std::uint16_t port = 0;
    std::uint32_t error_main = 1;  // 1 the SDK's error, 20 the library's, else the server's module
    std::uint32_t error_sub = 0;   // 0: success

    bool Succeeded() const { return error_sub == 0; }

    // The main login at the parameters' address (resolved when a host
    // name; through a resolution server in modes 1 and 2) and port.
    static bool RequestLoginData(StorageServerLoginData& data, const LoginParam& param);
    // The same at the file-transfer port; the session lands in
    // file_transfer_user_id.
    static bool RequestLoginFileTransferData(StorageServerLoginData& data, const LoginParam& param);
    // An NVR sub-system: fetches the server's token, deciphers it into the
    // password (a token that does not decipher is never sent: error
    // (20, 2121)), takes the token's session (or the client's own user name)
    // as user name, and logs in; a refused password or user fetches a fresh
    // token once.
    static bool RequestNVRSubSystemLoginData(ID server, StorageServerLoginData& data, const LoginParam& param);
};

struct CloudStorageLoginData {
    static constexpr std::uint64_t kNoCloudSession = std::numeric_limits<std::uint64_t>::max();

    std::uint64_t cloud_user_id = kNoCloudSession;
    std::uint32_t error_main = 8;
    std::uint32_t error_sub = 0;

    bool Succeeded() const { return error_sub == 0; }

    // Not supported on this platform: false with error (20, 5), so that the
    // failure never reads as a login.
    static bool RequestLoginData(CloudStorageLoginData& data, const LoginParam& param);
};

namespace details {

// The addresses of a host name through the runtime's resolver: IPv4 as
// "a.b.c.d", IPv6 as eight full lower-case "%02x%02x" groups joined by ":";
// other families are skipped. Empty for an empty name, and on a resolver
// failure (last error (2, 27, the runtime's code)).
std::vector<std::string> GetAddressByName(const std::string& name);

}  // namespace details
}  // namespace Inventory
