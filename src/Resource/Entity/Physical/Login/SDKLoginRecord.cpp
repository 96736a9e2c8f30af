#include "Resource/Entity/Physical/Login/SDKLoginRecord.h"

#include <array>
#include <cstring>

#include "krt/BoundsKit.h"
#include "krt/Network.h"

namespace Inventory {
namespace details {

namespace {

template <std::size_t N>
bool Fits(const char (&)[N], const std::string& text) {
    return text.size() <= N && text.find('\0') == std::string::npos;
}

template <std::size_t N>
void Write(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
}

}  // namespace

CSDKLoginRecord::CSDKLoginRecord() { std::memset(&m_record, 0, sizeof(m_record)); }

CSDKLoginRecord::~CSDKLoginRecord() { KRT_Memset_s(&m_record, sizeof(m_record), 0, sizeof(m_record)); }

bool CSDKLoginRecord::SetAddress(const std::string& address) {
    if (!Fits(m_record.deviceAddress, address)) {
        return false;
    }
    Write(m_record.deviceAddress, address);
    return true;
}

bool CSDKLoginRecord::SetCredentials(const std::string& userName, const std::string& password) {
    if (!Fits(m_record.userName, userName) || !Fits(m_record.password, password)) {
        return false;
    }
    Write(m_record.userName, userName);
    Write(m_record.password, password);
    m_record.loginOption = 0;
    return true;
}

void CSDKLoginRecord::SetProtocolMode(int mode) {
    if (mode != -1) {
        m_record.protocolMode = static_cast<std::uint8_t>(mode);
    }
}

bool CredentialsFit(const std::string& userName, const std::string& password) {
    CSDKLoginRecord probe;
    return probe.SetCredentials(userName, password);
}

bool IsNumericAddress(const std::string& address) {
    unsigned char out[4] = {};
    return KRT_InetPton(address.c_str(), out) != -1;
}

std::int64_t SdkLogin(const CSDKLoginRecord& record, DLK_DEV_DeviceInfoStruct& info, std::uint32_t& sdkError) {
    std::memset(&info, 0, sizeof(info));
    const int userId = DLK_DEV_Login_V40(&record.Record(), &info);
    if (userId == -1) {
        sdkError = DLK_DEV_GetLastError();
        return -1;
    }
    return userId;
}

namespace {

// One question to the resolution server, by serial when `serial` is not
// empty, else by name. The output buffer has the 65 bytes the SDK writes.
bool ResolveThroughServer(const std::string& server, std::uint16_t serverPort, const std::string& name,
                          const std::string& serial, std::string& address, std::uint16_t& port,
                          std::uint32_t& sdkError) {
    std::array<char, DLK_DEV_RESOLVED_ADDRESS_SIZE> resolved{};
    std::uint32_t resolvedPort = 0;
    const int ok = DLK_DEV_GetDVRIPByResolveSvr_EX(server.c_str(), serverPort, name.c_str(),
                                                   static_cast<std::uint16_t>(name.size()), serial.c_str(),
                                                   static_cast<std::uint16_t>(serial.size()), resolved.data(),
                                                   &resolvedPort);
    if (ok == 0) {
        sdkError = DLK_DEV_GetLastError();
        return false;
    }
    resolved.back() = '\0';  // at most 64 characters are taken
    address = resolved.data();
    port = static_cast<std::uint16_t>(resolvedPort);
    return true;
}

}  // namespace

bool ResolveThroughLoginServer(const LoginParam& param, std::string& address, std::uint16_t& port,
                               std::uint32_t& sdkError) {
    const std::string server = address;
    const std::string& id = param.strLoginServerID;
    return (param.enumLoginMode == LOGIN_MODE_RESOLUTION_SERVER &&
            ResolveThroughServer(server, param.uLoginPort, "", id, address, port, sdkError)) ||
           ResolveThroughServer(server, param.uLoginPort, id, "", address, port, sdkError);
}

}  // namespace details
}  // namespace Inventory
