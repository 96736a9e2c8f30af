// The SDK's C entry points. Each runs one operation of the simulator state,
// turns its failure into the calling thread's last error, and lets nothing
// thrown leave the library.

#include <string>
#include <thread>
#include <utility>

#include "DevLinkSDK/DevLinkSDK.h"
#include "DevLinkSDK/Simulator.h"
#include "FixedText.h"
#include "LastError.h"
#include "SimulatorState.h"
#include "WrenBase/CallJournal.h"

namespace {

using DevLinkSim::details::CSimulatorState;

CSimulatorState& State() { return DevLinkSim::CSimulator::Instance().State(); }

// Runs `operation`, which returns an error code; true when it succeeded.
template <typename Operation>
bool Run(Operation&& operation) noexcept {
    uint32_t error = DLK_DEV_INTERNAL_ERROR;
    try {
        error = operation();
    } catch (...) {
        error = DLK_DEV_INTERNAL_ERROR;
    }
    if (error != DLK_DEV_NOERROR) {
        DevLinkSim::details::SetLastError(error);
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

int DLK_DEV_Login_V40(const DLK_DEV_LoginInfoStruct* loginInfo, DLK_DEV_DeviceInfoStruct* deviceInfo) {
    int userId = -1;
    const bool ok = Run([&]() -> uint32_t {
        if (loginInfo == nullptr || deviceInfo == nullptr) {
            return DLK_DEV_PARAMETER_ERROR;
        }
        return State().Login(*loginInfo, *deviceInfo, userId);
    });
    return ok ? userId : -1;
}

int DLK_DEV_Logout_V30(int userId) {
    return Run([&] { return State().Logout(userId); });
}

uint32_t DLK_DEV_GetLastError(void) { return DevLinkSim::details::LastError(); }

int DLK_DEV_GetDeviceAbility(int userId, uint32_t abilityType, const void* /*inBuffer*/, uint32_t /*inLength*/,
                             void* outBuffer, uint32_t outLength) {
    return Run([&] { return State().GetAbility(userId, abilityType, outBuffer, outLength); });
}

int DLK_DEV_RemoteControl(int userId, uint32_t command, const void* inBuffer, uint32_t inLength) {
    return Run([&] { return State().RemoteControl(userId, command, inBuffer, inLength); });
}

int DLK_DEV_GetDVRConfig(int userId, uint32_t command, int32_t group, void* outBuffer, uint32_t outBufferSize,
                         uint32_t* bytesReturned) {
    return Run([&] { return State().GetConfig(userId, command, group, outBuffer, outBufferSize, bytesReturned); });
}

int DLK_DEV_GetDVRIPByResolveSvr_EX(const char* serverAddress, uint16_t serverPort, const char* name,
                                    uint16_t nameLength, const char* serial, uint16_t serialLength,
                                    char* addressOut, uint32_t* portOut) {
    return Run([&]() -> uint32_t {
        if (serverAddress == nullptr) {
            return DLK_DEV_PARAMETER_ERROR;
        }
        DevLinkSim::ResolveQueryStruct query;
        query.serverAddress = serverAddress;
        query.serverPort = serverPort;
        query.name = DevLinkSim::details::ReadBoundedText(name, nameLength);
        query.serial = DevLinkSim::details::ReadBoundedText(serial, serialLength);
        query.thread = std::this_thread::get_id();
        return State().Resolve(std::move(query), addressOut, portOut);
    });
}

int DLK_DEV_SetExceptionCallBack_V30(uint32_t /*reserved1*/, void* /*reserved2*/, DLK_DEV_ExceptionCallBack callback,
                                     void* user) {
    return Run([&]() -> uint32_t {
        Wren::Base::CCallJournal::Instance().Record(callback != nullptr ? "DLK_DEV_SetExceptionCallBack_V30 set"
                                                                        : "DLK_DEV_SetExceptionCallBack_V30 clear");
        State().ExceptionCallback().Set(callback, user);
        return DLK_DEV_NOERROR;
    });
}

}  // extern "C"
