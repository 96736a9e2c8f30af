#pragma once
// What the device and storage-server logins share around the device SDK:
// the login record with bounded text fields, the numeric-address test, the
// resolution-server request and the login call itself.

#include <cstdint>
#include <string>

#include "DevLinkSDK/DevLinkSDK.h"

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

// Asks the resolution server for a device's address, by serial when `serial`
// is not empty, else by name. The output buffer has the 65 bytes the SDK
// writes, of which at most 64 characters are read. False with `sdkError`.
bool ResolveThroughServer(const std::string& server, std::uint16_t serverPort, const std::string& name,
                          const std::string& serial, std::string& address, std::uint16_t& port,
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
