// The device-SDK logins of storage servers (StorageServerLoginData,
// CloudStorageLoginData).

#include <cstdio>
#include <string>
#include <vector>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Download/WebServiceComm/CmsNvrServerLoginParam.h"
#include "Keystone/PrivateEncrypt.h"
#include "Keystone/UserCommonManager.h"
#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"
#include "Resource/Entity/Physical/Login/SDKLoginRecord.h"
#include "Resource/Entity/Physical/Login/StorageServerLoginData.h"
#include "WrenBase/Error.h"
#include "WrenBase/Log.h"
#include "krt/Network.h"
#include "krt/Runtime.h"

#define STORAGE_LOGIN_LOG(function, format, ...)                                                          \
    WREN_LOG_AS(Error, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryError, \
                function, format, ##__VA_ARGS__)

namespace Inventory {

namespace details {
namespace {

constexpr int kResolverFailureMain = 27;
// The user or password the NVR sub-system refused: a fresh token may help.
bool TokenMayBeStale(std::uint32_t sdkCode) {
    return sdkCode == LoginError::kSdkPasswordError || sdkCode == LoginError::kSdkUserRefused;
}

bool Fail(StorageServerLoginData& data, std::uint32_t main, std::uint32_t sub) {
    data.error_main = sub != 0 ? main : static_cast<std::uint32_t>(LoginError::kOwnMain);
    data.error_sub = sub != 0 ? sub : static_cast<std::uint32_t>(LoginError::kNotSupported);
    data.user_id = -1;
    return false;
}

std::string FormatAddress(const KRT_AddressInfo& entry) {
    char text[64] = {};
    if (entry.family == KRT_AF_INET && entry.addressLength >= 4) {
        std::snprintf(text, sizeof(text), "%d.%d.%d.%d", entry.address[0], entry.address[1], entry.address[2],
                      entry.address[3]);
        return text;
    }
    std::string out;
    for (int group = 0; group < 8; ++group) {
        std::snprintf(text, sizeof(text), "%02x%02x", entry.address[2 * group], entry.address[2 * group + 1]);
        if (group != 0) {
            out += ':';
        }
        out += text;
    }
    return out;
}

}  // namespace

std::vector<std::string> GetAddressByName(const std::string& name) {
    std::vector<std::string> addresses;
    if (name.empty()) {
        return addresses;
    }
    KRT_AddressInfo* list = nullptr;
    if (KRT_GetAddressInfo(name.c_str(), &list) != 0) {
        Wren::Base::Error::SetLastError(
            Wren::Base::Error::ErrorCode(LoginError::kSubSystem, kResolverFailureMain, KRT_GetLastError()));
        return addresses;
    }
    for (const KRT_AddressInfo* entry = list; entry != nullptr; entry = entry->next) {
        if (entry->family == KRT_AF_INET || (entry->family == KRT_AF_INET6 && entry->addressLength >= 16)) {
            addresses.push_back(FormatAddress(*entry));
        }
    }
    KRT_FreeAddressInfo(list);
    return addresses;
}

}  // namespace details

bool StorageServerLoginData::RequestLoginData(StorageServerLoginData& data, const LoginParam& param) {
    using namespace details;
    const char* const function = "RequestLoginData";
    STORAGE_LOGIN_LOG(function, "Try login recorde server address: %s", param.strLoginAddress.c_str());
    CPhysicalResourceLoginManager::Instance().PrepareLoginDevice();

    std::string address;
    if (IsNumericAddress(param.strLoginAddress)) {
        address = param.strLoginAddress;
    } else {
        const std::vector<std::string> found = details::GetAddressByName(param.strLoginAddress);
        if (found.empty()) {
            STORAGE_LOGIN_LOG(function,
                              "[StorageServerLoginData::RequestLoginData]Failed to GetAddressByName, error code: %d, "
                              "address: %s",
                              LoginError::kNoAddress, param.strLoginAddress.c_str());
            return Fail(data, LoginError::kOwnMain, LoginError::kNoAddress);
        }
        address = found.front();
    }

    CSDKLoginRecord record;
    if (!record.SetCredentials(param.strUserName, param.strUserPwd)) {
        STORAGE_LOGIN_LOG(function, "Failed to login record server, user name or password too long, address: %s",
                          param.strLoginAddress.c_str());
        return Fail(data, LoginError::kOwnMain, LoginError::kCredentialTooLong);
    }
    std::uint16_t port = param.uLoginPort;
    std::uint32_t sdkError = 0;
    switch (param.enumLoginMode) {
        case LOGIN_MODE_ADDRESS:
            break;
        case LOGIN_MODE_RESOLUTION_SERVER:
        case LOGIN_MODE_DYNAMIC_DOMAIN: {
            if (!ResolveThroughLoginServer(param, address, port, sdkError)) {
                STORAGE_LOGIN_LOG(function,
                                  "[StorageServerLoginData::RequestLoginData]Failed to DLK_DEV_GetDVRIPByResolveSvr_EX, "
                                  "error code: %d, domain: %s",
                                  static_cast<int>(sdkError), param.strLoginAddress.c_str());
                return Fail(data, LoginError::kSdkMain, sdkError);
            }
            break;
        }
        default:
            STORAGE_LOGIN_LOG(function,
                              "[StorageServerLoginData::RequestLoginData]Failed to DLK_DEV_Login_V40, error code: %d, "
                              "address: %s",
                              LoginError::kNotSupported, param.strLoginAddress.c_str());
            return Fail(data, LoginError::kOwnMain, LoginError::kNotSupported);
    }
    if (!record.SetAddress(address)) {
        STORAGE_LOGIN_LOG(function, "Failed to login record server, address too long: %s",
                          param.strLoginAddress.c_str());
        return Fail(data, LoginError::kOwnMain, LoginError::kCredentialTooLong);
    }
    record.SetPort(port);
    data.address = address;
    data.port = port;

    DLK_DEV_DeviceInfoStruct info;
    const std::int64_t userId = SdkLogin(record, info, sdkError);
    if (userId == -1) {
        STORAGE_LOGIN_LOG(function,
                          "[StorageServerLoginData::RequestLoginData]Failed to DLK_DEV_Login_V40, error code: %d, "
                          "address: %s",
                          static_cast<int>(sdkError), param.strLoginAddress.c_str());
        return Fail(data, LoginError::kSdkMain, sdkError);
    }
    STORAGE_LOGIN_LOG(function, "Success login record server address: %s", param.strLoginAddress.c_str());
    data.user_id = userId;
    data.device_text = FieldText(info.serialNumber);
    data.device_value_a = info.deviceType;
    data.device_value_b = info.audioChannelCount;
    data.error_sub = 0;
    return true;
}

bool StorageServerLoginData::RequestLoginFileTransferData(StorageServerLoginData& data, const LoginParam& param) {
    LoginParam atFileTransferPort(param);  // wipes its password when it goes
    atFileTransferPort.uLoginPort = param.file_transfer_port;
    const bool ok = RequestLoginData(data, atFileTransferPort);
    data.file_transfer_user_id = data.user_id;
    data.user_id = -1;
    return ok;
}

bool StorageServerLoginData::RequestNVRSubSystemLoginData(ID server, StorageServerLoginData& data,
                                                          const LoginParam& param) {
    using namespace details;
    const char* const function = "RequestNVRSubSystemLoginData";
    constexpr int kAttempts = 2;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        CmsNvrServerLoginParam token;
        token.server_id = server;
        if (!CmsNvrServerLoginParam::GetCmsNvrServerLoginParam(token)) {
            // An empty answer leaves no error behind: it must not read as a login.
            const bool hasError = token.error.GetSubError() != 0;
            data.error_main = static_cast<std::uint32_t>(hasError ? token.error.GetMainError() : LoginError::kOwnMain);
            data.error_sub = static_cast<std::uint32_t>(hasError ? token.error.GetSubError() : LoginError::kNotFound);
            data.user_id = -1;
            STORAGE_LOGIN_LOG(function, "Failed to login nvr subsystem, get token failed, error code: %d, address: %s",
                              static_cast<int>(data.error_sub), param.strLoginAddress.c_str());
            return false;
        }
        LoginParam login(param);  // wipes its password when it goes
        if (!Keystone::PrivateEncrypt::PrivateAESDecryptUseSHA(login.strUserPwd, token.login.strUserPwd, 0, false)) {
            // The cipher text is never sent as a password.
            WREN_LOG_AS(Warn, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kWarningAndMore, function,
                        "Password AES Decrypt failed. device ip:%s", param.strLoginAddress.c_str());
            return Fail(data, LoginError::kOwnMain, LoginError::kTokenNotDecrypted);
        }
        login.strUserName = !token.login.strUserName.empty()
                                ? token.login.strUserName
                                : Keystone::CUserCommonManager::Instance().GetLoginInfo().user_name;
        if (RequestLoginData(data, login)) {
            return true;
        }
        if (!TokenMayBeStale(data.error_sub)) {
            return false;
        }
        STORAGE_LOGIN_LOG(function, "Failed to login nvr subsystem, error code: %d, address: %s",
                          static_cast<int>(data.error_sub), param.strLoginAddress.c_str());
    }
    return false;
}

bool CloudStorageLoginData::RequestLoginData(CloudStorageLoginData& data, const LoginParam& /*param*/) {
    STORAGE_LOGIN_LOG("RequestLoginData", "[CloudStorageLoginData::RequestLoginData] Feature not support yet on Mac");
    data.error_main = static_cast<std::uint32_t>(LoginError::kOwnMain);
    data.error_sub = static_cast<std::uint32_t>(LoginError::kNotSupported);
    return false;
}

}  // namespace Inventory
