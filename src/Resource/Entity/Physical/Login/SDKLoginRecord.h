#pragma once
// What the device and storage-server logins share around the device SDK:
// the login record with bounded text fields, the numeric-address test, the
// resolution-server request and the login call itself.

#include <cstdint>
#include <string>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"

namespace Inventory {
namespace details {

// A zeroed SDK login record. Texts are refused, not cut, when they do not
// fit their field (a credential cut short would be sent as a wrong one); a
// text as long as its field fills it without a terminator, which the SDK
// reads within the field. The record is wiped when it goes, password and all.
class CSDKLoginRecord {
public:
    CSDKLoginRecord();
    ~CSDKLoginRecord();
    CSDKLoginRecord(const CSDKLoginRecord&) = delete;
    CSDKLoginRecord& operator=(const CSDKLoginRecord&) = delete;

    // False, leaving the field as it was, when the text does not fit.
    bool SetAddress(const std::string& address);
    bool SetCredentials(const std::string& userName, const std::string& password);
    void SetPort(std::uint16_t port) { m_record.port = port; }
    // Byte 286: set only for a mode other than -1.
    void SetProtocolMode(int mode);
    void SetTls(bool enabled) { m_record.enableTls = enabled ? 1 : 0; }

    const DLK_DEV_LoginInfoStruct& Record() const { return m_record; }

private:
    DLK_DEV_LoginInfoStruct m_record;
};

// True when the credentials fit the SDK record's fields.
bool CredentialsFit(const std::string& userName, const std::string& password);

// The runtime's numeric IPv4 test: false for host names, "" and IPv6 texts.
bool IsNumericAddress(const std::string& address);

// Logs in with the record, zeroing `info` first. The SDK user id, or -1 with
// `sdkError` set from the SDK's last error.
std::int64_t SdkLogin(const CSDKLoginRecord& record, DLK_DEV_DeviceInfoStruct& info, std::uint32_t& sdkError);

// Asks the resolution server at `address` (the login port of `param`) for
// the address and port of the device `param` names by its login server id:
// in login mode 1 as a serial number first, then as a name; in mode 2 as a
// name. On success `address` and `port` are the device's; on failure they
// stay as they were and `sdkError` holds the SDK's last error. At most 64
// characters of the answer are taken.
bool ResolveThroughLoginServer(const LoginParam& param, std::string& address, std::uint16_t& port,
                               std::uint32_t& sdkError);

// The text of a fixed-size SDK field, up to its first NUL.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    std::size_t length = 0;
    while (length < N && field[length] != '\0') {
        ++length;
    }
    return std::string(field, length);
}

}  // namespace details
}  // namespace Inventory
