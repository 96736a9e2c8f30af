// The SDK login of one encoding device (DeviceLoginData::RequestLoginData).

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/Entity/Physical/Login/DeviceLoginData.h"
#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"
#include "Resource/Entity/Physical/Login/SDKLoginRecord.h"
#include "WrenBase/Log.h"
#include "WrenBase/NetDriveUtil.h"

// Every line of the login carries the operation's name, whichever helper
// writes it.
#define DEVICE_LOGIN_LOG(format, ...)                                                                     \
    WREN_LOG_AS(Error, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryError, \
                "RequestLoginData", format, ##__VA_ARGS__)

namespace Inventory {
namespace details {
namespace {

// The failure of a login step: the SDK's code, or the library's own when the
// SDK left none (a failure must never read as success).
bool Fail(DeviceLoginData& out, std::uint32_t flag, std::uint32_t code) {
    out.error_flag = code != 0 ? flag : static_cast<std::uint32_t>(LoginError::kOwnMain);
    out.error_code = code != 0 ? code : static_cast<std::uint32_t>(LoginError::kNotSupported);
    out.user_id = -1;
    return false;
}

// One login attempt at (address, port) with the parameter's credentials.
std::int64_t LoginAt(const std::string& address, std::uint16_t port, const LoginParam& param, int protocolMode,
                     DLK_DEV_DeviceInfoStruct& info, std::uint32_t& sdkError) {
    CSDKLoginRecord record;
    if (!record.SetAddress(address)) {
        sdkError = DLK_DEV_PARAMETER_ERROR;
        return -1;
    }
    record.SetCredentials(param.strUserName, param.strUserPwd);  // checked to fit before
    record.SetPort(port);
    record.SetTls(param.enable_tls);
    record.SetProtocolMode(protocolMode);
    return SdkLogin(record, info, sdkError);
}

// The address to log in at, or ask the resolution server at: the text
// itself when numeric, else the first address the name resolves to.
bool ResolveAddress(const std::string& address, std::string& resolved) {
    if (IsNumericAddress(address)) {
        resolved = address;
        return true;
    }
    const std::vector<std::string> found = Wren::Base::NetDriveUtil::GetAddressByName(address);
    if (found.empty()) {
        return false;
    }
    resolved = found.front();
    return true;
}

// The ability probe: its answer selects a remote-control value. Failures
// are logged and do not stop the login.
void ProbeAbility(std::int64_t userId, const std::string& address) {
    const int user = static_cast<int>(userId);
    std::uint8_t ability[DLK_DEV_ABILITY_OUT_SIZE] = {};
    if (DLK_DEV_GetDeviceAbility(user, DLK_DEV_ABILITY_REMOTE_CONTROL, nullptr, 0, ability, sizeof(ability)) == 0) {
        DEVICE_LOGIN_LOG("Failed to DLK_DEV_GetDeviceAbility, error code: %d, address: %s",
                         static_cast<int>(DLK_DEV_GetLastError()), address.c_str());
        return;
    }
    if (ability[0] != 1 && ability[0] != 2) {
        return;
    }
    DLK_DEV_RemoteControlStruct control{};
    control.value = ability[0] == 1 ? 2 : 1;
    if (DLK_DEV_RemoteControl(user, DLK_DEV_REMOTE_CONTROL_SET, &control, sizeof(control)) == 0) {
        if (control.value == 2) {
            DEVICE_LOGIN_LOG("Failed to DLK_DEV_RemoteControl:2, error code: %d, address: %s",
                             static_cast<int>(DLK_DEV_GetLastError()), address.c_str());
        } else {
            DEVICE_LOGIN_LOG("Failed to DLK_DEV_RemoteControl:1, error code: %d, address: %s",
                             static_cast<int>(DLK_DEV_GetLastError()), address.c_str());
        }
    }
}

void CopyDeviceInfo(const DLK_DEV_DeviceInfoStruct& info, DeviceLoginData& out) {
    out.serial_number = FieldText(info.serialNumber);
    out.alarm_in_count = info.alarmInputCount;
    out.alarm_out_count = info.alarmOutputCount;
    out.achan_count = info.analogChannelCount;
    out.start_achan_no = info.firstAnalogChannel;
    out.audio_channel_num = info.audioChannelCount;
    out.dchan_count = info.digitalChannelCountLow + 256 * info.digitalChannelCountHigh;
    out.capabilities = {info.capability1, info.capability2, info.capability3, info.capability4};
    out.device_type = info.deviceType;
    out.talk_start_dchan_no = info.firstTalkChannel;
}

// One configuration query per group of 64 digital channels; the first
// group's start channel is the device's first digital channel.
bool ReadDigitalChannels(std::int64_t userId, DeviceLoginData& out, std::uint32_t& sdkError) {
    const std::int32_t groups = (out.dchan_count + static_cast<std::int32_t>(DLK_DEV_CHANNELS_PER_IP_GROUP) - 1) /
                                static_cast<std::int32_t>(DLK_DEV_CHANNELS_PER_IP_GROUP);
    // Too large for a thread's stack to carry comfortably.
    auto config = std::make_unique<DLK_DEV_IpParaCfgV40Struct>();
    for (std::int32_t group = 0; group < groups; ++group) {
        std::memset(config.get(), 0, sizeof(*config));
        std::uint32_t returned = 0;
        if (DLK_DEV_GetDVRConfig(static_cast<int>(userId), DLK_DEV_GET_IPPARACFG_V40, group, config.get(),
                                 sizeof(*config), &returned) == 0) {
            sdkError = DLK_DEV_GetLastError();
            return false;
        }
        if (group == 0) {
            out.start_dchan_no = config->firstDigitalChannel;
        }
    }
    return true;
}

}  // namespace
}  // namespace details

bool DeviceLoginData::RequestLoginData(DeviceLoginData& out, const LoginParam& param, int protocolMode) {
    using namespace details;
    DEVICE_LOGIN_LOG("Try login device address: %s", param.strLoginAddress.c_str());
    CPhysicalResourceLoginManager::Instance().PrepareLoginDevice();
    out.start_flag = false;

    if (!CredentialsFit(param.strUserName, param.strUserPwd)) {
        DEVICE_LOGIN_LOG("Failed to login device, user name or password too long, address: %s",
                         param.strLoginAddress.c_str());
        return Fail(out, LoginError::kOwnMain, LoginError::kCredentialTooLong);
    }

    DLK_DEV_DeviceInfoStruct info;
    std::uint32_t sdkError = 0;
    std::int64_t userId = -1;
    for (const auto& lan : param.lan_ip_port) {
        const auto port = static_cast<std::uint16_t>(lan.second);
        userId = LoginAt(lan.first, port, param, protocolMode, info, sdkError);
        if (userId != -1) {
            out.used_address = lan.first;
            out.used_port = port;
            break;
        }
    }

    if (userId == -1) {
        std::string address;
        if (!ResolveAddress(param.strLoginAddress, address)) {
            DEVICE_LOGIN_LOG("Failed to GetAddressByName, error code: %d, address: %s", LoginError::kNoAddress,
                             param.strLoginAddress.c_str());
            return Fail(out, LoginError::kSdkMain, LoginError::kNoAddress);
        }
        std::uint16_t port = param.uLoginPort;
        bool attempt = true;
        switch (param.enumLoginMode) {
            case LOGIN_MODE_ADDRESS:
                break;
            case LOGIN_MODE_RESOLUTION_SERVER:
            case LOGIN_MODE_DYNAMIC_DOMAIN: {
                if (!ResolveThroughLoginServer(param, address, port, sdkError)) {
                    if (param.enumLoginMode == LOGIN_MODE_RESOLUTION_SERVER) {
                        DEVICE_LOGIN_LOG(
                            "[DeviceLoginData::RequestLoginData]Failed to DLK_DEV_GetDVRIPByResolveSvr_EX, error "
                            "code: %d, ip server domain: %s",
                            static_cast<int>(sdkError), param.strLoginAddress.c_str());
                    } else {
                        DEVICE_LOGIN_LOG(
                            "[DeviceLoginData::RequestLoginData]Failed to DLK_DEV_GetDVRIPByResolveSvr_EX, error "
                            "code: %d, nexdyn domain: %s",
                            static_cast<int>(sdkError), param.strLoginAddress.c_str());
                    }
                    return Fail(out, LoginError::kSdkMain, sdkError);
                }
                break;
            }
            default:
                attempt = false;  // no login for an unknown mode
                break;
        }
        if (attempt) {
            out.used_address = address;
            out.used_port = port;
            userId = LoginAt(address, port, param, protocolMode, info, sdkError);
        }
        if (userId == -1) {
            DEVICE_LOGIN_LOG("Failed to DLK_DEV_Login_V40, error code: %d, address: %s", static_cast<int>(sdkError),
                             param.strLoginAddress.c_str());
            return Fail(out, LoginError::kSdkMain, sdkError);
        }
    }

    out.sdk_code_format = info.charEncodeType;
    DEVICE_LOGIN_LOG("Success login device address: %s", param.strLoginAddress.c_str());
    ProbeAbility(userId, param.strLoginAddress);
    CopyDeviceInfo(info, out);
    if (!ReadDigitalChannels(userId, out, sdkError)) {
        DEVICE_LOGIN_LOG("Failed to DLK_DEV_GetDVRConfig(DLK_DEV_GET_IPPARACFG_V40), error code: %d, address: %s",
                         static_cast<int>(sdkError), param.strLoginAddress.c_str());
        DLK_DEV_Logout_V30(static_cast<int>(userId));
        return Fail(out, LoginError::kSdkMain, sdkError);
    }
    out.user_id = userId;
    out.error_code = 0;
    return true;
}

}  // namespace Inventory
