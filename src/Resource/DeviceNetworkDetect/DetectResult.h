#pragma once
// The records of device network detection: one finding per device (how the
// client reached it), a device with its login parameters, and the stream
// switch error record offered to the other plug-ins.

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

struct DetectResultStates {
    enum AccsessWay : std::int32_t {
        ACCESS_ALREADY_LOGGED_IN = 1,  // detection found the device logged in
        ACCESS_LOGIN_SUCCEEDED = 2,    // set by the device login
        ACCESS_LOGIN_FAILED = 3,       // set by the device login, with the SDK error
    };
};

struct DetectResult : DetectResultStates {
    ID device_id = INVALID_ID;
    std::string ip;
    AccsessWay accsess_way = ACCESS_ALREADY_LOGGED_IN;
    std::int32_t error_code = 0;
};

class CDetectResult : public CWrapperRecord<DetectResult>, public DetectResultStates {
public:
    using AccsessWay = DetectResultStates::AccsessWay;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(device_id)
    INVENTORY_RECORD_FIELD(ip)
    INVENTORY_RECORD_FIELD(accsess_way)
    INVENTORY_RECORD_FIELD(error_code)
};

struct DeviceInfor {
    ID id_device = INVALID_ID;
    LoginParam login_param;  // holds the password: never log it
};

class CDeviceInfor : public CWrapperRecord<DeviceInfor> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id_device)
    INVENTORY_RECORD_WRAPPED_FIELD(CLoginParam, login_param)
};

namespace SwitchStream {

enum ErrorType : std::int32_t {
    ERROR_TYPE_NONE = 0,
};

struct SwitchStreamTypeError {
    std::string str_name;
    std::string ip_address;
    ErrorType error_type = ERROR_TYPE_NONE;
};

class CSwitchStreamTypeError : public CWrapperRecord<SwitchStreamTypeError> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(str_name)
    INVENTORY_RECORD_FIELD(ip_address)
    INVENTORY_RECORD_FIELD(error_type)
};

}  // namespace SwitchStream
}  // namespace Inventory
