// Queries on an open session: ability, remote control, IP-channel
// configuration. Each is answered from the session's device as programmed at
// the time of the query, and recorded with its outcome.

#include <algorithm>
#include <cstring>
#include <thread>

#include "SimulatorState.h"

namespace DevLinkSim {
namespace details {

namespace {

// The outcome of one configuration group; `firstChannel` is set on success.
uint32_t IpChannelGroupOutcome(const DeviceStruct& device, int32_t group, int32_t& firstChannel) {
    const auto programmed = device.ipChannelGroups.find(group);
    if (programmed != device.ipChannelGroups.end()) {
        firstChannel = programmed->second.firstDigitalChannel;
        return programmed->second.error;
    }
    const int64_t firstIndex = static_cast<int64_t>(group) * DLK_DEV_CHANNELS_PER_IP_GROUP;
    if (group < 0 || firstIndex >= device.info.digitalChannelCount) {
        return DLK_DEV_PARAMETER_ERROR;
    }
    firstChannel = static_cast<int32_t>(device.firstDigitalChannel + firstIndex);
    return DLK_DEV_NOERROR;
}

}  // namespace

uint32_t CSimulatorState::DeviceOfSession(int userId, DeviceStruct& device) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto session = m_sessions.find(userId);
    if (session == m_sessions.end()) {
        return DLK_DEV_INVALID_USER_ID;
    }
    const auto found = m_devices.find(EndpointStruct{session->second.address, session->second.port});
    if (found == m_devices.end()) {
        return DLK_DEV_NETWORK_CONNECT_FAILED;  // the device went away
    }
    device = found->second;
    return DLK_DEV_NOERROR;
}

void CSimulatorState::RecordQuery(QueryKind kind, int userId, uint32_t command, int32_t argument,
                                  uint32_t bufferSize, uint32_t error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queryCalls.push_back(
        QueryCallStruct{kind, userId, command, argument, bufferSize, std::this_thread::get_id(), error});
}

uint32_t CSimulatorState::GetAbility(int userId, uint32_t ability, void* out, uint32_t outLength) {
    DeviceStruct device;
    uint32_t error = DeviceOfSession(userId, device);
    if (error == DLK_DEV_NOERROR && ability != DLK_DEV_ABILITY_REMOTE_CONTROL) {
        error = DLK_DEV_NOT_SUPPORTED;
    }
    if (error == DLK_DEV_NOERROR && (out == nullptr || outLength == 0)) {
        error = DLK_DEV_PARAMETER_ERROR;
    }
    if (error == DLK_DEV_NOERROR) {
        error = device.ability.error;
    }
    if (error == DLK_DEV_NOERROR) {
        std::memset(out, 0, outLength);
        static_cast<uint8_t*>(out)[0] = device.ability.firstByte;
    }
    RecordQuery(QueryKind::Ability, userId, ability, 0, outLength, error);
    return error;
}

uint32_t CSimulatorState::RemoteControl(int userId, uint32_t command, const void* in, uint32_t inLength) {
    DLK_DEV_RemoteControlStruct control{};
    const bool readable = in != nullptr && inLength >= sizeof(control.value);
    if (readable) {
        std::memcpy(&control, in, std::min<std::size_t>(inLength, sizeof(control)));
    }
    DeviceStruct device;
    uint32_t error = DeviceOfSession(userId, device);
    if (error == DLK_DEV_NOERROR && command != DLK_DEV_REMOTE_CONTROL_SET) {
        error = DLK_DEV_NOT_SUPPORTED;
    }
    if (error == DLK_DEV_NOERROR && !readable) {
        error = DLK_DEV_PARAMETER_ERROR;
    }
    if (error == DLK_DEV_NOERROR) {
        error = device.remoteControlError;
    }
    RecordQuery(QueryKind::RemoteControl, userId, command, control.value, inLength, error);
    return error;
}

uint32_t CSimulatorState::GetConfig(int userId, uint32_t command, int32_t group, void* out, uint32_t outSize,
                                    uint32_t* bytesReturned) {
    DeviceStruct device;
    uint32_t error = DeviceOfSession(userId, device);
    if (error == DLK_DEV_NOERROR && command != DLK_DEV_GET_IPPARACFG_V40) {
        error = DLK_DEV_NOT_SUPPORTED;
    }
    if (error == DLK_DEV_NOERROR && (out == nullptr || outSize < sizeof(DLK_DEV_IpParaCfgV40Struct))) {
        error = DLK_DEV_PARAMETER_ERROR;
    }
    int32_t firstChannel = 0;
    if (error == DLK_DEV_NOERROR) {
        error = IpChannelGroupOutcome(device, group, firstChannel);
    }
    if (error == DLK_DEV_NOERROR) {
        // Built in place: the record is too large for a thread's stack to
        // carry comfortably.
        auto* config = static_cast<DLK_DEV_IpParaCfgV40Struct*>(out);
        std::memset(config, 0, sizeof(*config));
        config->firstDigitalChannel = firstChannel;
        if (bytesReturned != nullptr) {
            *bytesReturned = sizeof(*config);
        }
    }
    RecordQuery(QueryKind::Config, userId, command, group, outSize, error);
    return error;
}

}  // namespace details
}  // namespace DevLinkSim
