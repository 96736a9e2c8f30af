#pragma once
// DeviceLoginData: what one device login through the SDK learned, and the
// login itself (RequestLoginData). CDevice::SetLoginData stores it.
//
// Every login starts from the default record; an untouched one reads as a
// successful login without an SDK session (user id -1), which is how devices
// that get no SDK login are stored.

#include <array>
#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/LoginParam.h"

namespace Inventory {

struct DeviceLoginData {
    std::int64_t user_id = -1;  // the SDK session; -1: none
    std::string serial_number;  // at most 48 bytes
    std::uint32_t device_type = 0xFFFFFFFF;
    std::int32_t audio_channel_num = 0;
    std::array<std::uint8_t, 4> capabilities{};
    std::int32_t sdk_code_format = 0;  // character encoding of the device's texts
    std::int32_t start_achan_no = -1;
    std::int32_t start_dchan_no = -1;
    std::int32_t talk_start_dchan_no = -1;
    std::int32_t achan_count = 0;
    std::int32_t dchan_count = 0;
    std::int32_t zchan_count = 0;
    std::uint32_t alarm_in_count = 0;
    std::uint32_t alarm_in_spare = 0;
    std::uint32_t alarm_out_count = 0;
    std::uint32_t alarm_out_spare = 0;
    // The address and port the login was made at ("" when none was tried):
    // a LAN address, the resolved address of a host name or of a resolution
    // server's answer, or the configured numeric address.
    std::string used_address;
    std::uint16_t used_port = 0;
    std::uint32_t error_flag = 1;  // main error of a failure: 1 for the SDK's, 20 for the library's
    std::uint32_t error_code = 0;  // 0: success; else the sub error
    bool start_flag = true;        // cleared when a login starts

    bool Succeeded() const { return error_code == 0; }

    // Logs the device in through the SDK with `param`; `protocolMode` -1
    // leaves the record's protocol byte alone (2 for access controllers).
    // LAN addresses are tried first, then the configured address (resolved
    // when it is a host name, or through the resolution server of modes 1
    // and 2). Then the ability probe and the IP-channel configuration. False
    // with error_flag and error_code set; the session is never left open on
    // failure. Logs on "ClientInventoryError", never a password.
    static bool RequestLoginData(DeviceLoginData& out, const LoginParam& param, int protocolMode);
};

// The name the device tests and older callers know the record by.
using DeviceLoginDataStruct = DeviceLoginData;

}  // namespace Inventory
